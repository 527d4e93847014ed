/*
 * Finds the first running listener in hierarchy order; visit has no early exit, so after a find
 * the remaining objects are passed over.
 */
#include "engine/audio/AudioListener.h"

#include "engine/World.h"

namespace engine {

AudioListener* AudioListener::active(const World& world) {
    AudioListener* found = nullptr;
    world.visit([&](Object& o) {
        if (found || !o.activeInHierarchy()) return;
        for (AudioListener* l : o.getComponents<AudioListener>())
            if (l->isActiveAndEnabled()) {
                found = l;
                return;
            }
    });
    return found;
}

}  // namespace engine
