/*
 * Shared helpers that let menu screens tolerate missing scene objects.
 */
#include "game/frontend/MenuSupport.h"

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"

namespace game::menu {

void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->setActive(active);
}

void playOneShot(engine::Component& self, const engine::AudioClipRef& clip) {
    // Looked up on every call, so nothing is cached; a screen without an audio source logs a line
    // per sound and carries on silently.
    auto* source = self.object().getComponent<engine::AudioSource>();
    if (!source) {
        self.log().write(where(self) + ": no AudioSource on the object to play its sounds");
        return;
    }
    source->playOneShot(clip);
}

std::string where(const engine::Component& self) {
    return self.typeName() + " on '" + self.object().name() + "'";
}

}  // namespace game::menu
