#pragma once
// Small steps every menu screen shares: switching a panel that may have been
// destroyed, a click one-shot on the screen's own audio source, and reading an
// entry of a scene array that may be shorter than the code expects.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace game::menu {

// Does nothing for an empty reference (the object was destroyed).
void setActive(const engine::Ref<engine::Object>& object, bool active);

// Plays `clip` once, as a one-shot, on the audio source of `self`'s own object.
void playOneShot(engine::Component& self, const engine::AudioClipRef& clip);

// "Type on 'object'", the start of every line a screen logs about its scene.
std::string where(const engine::Component& self);

// Entry i of a scene array, or nullptr when the array is too short or the entry is empty.
template <class T>
T* entry(const std::vector<engine::Ref<T>>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}

}  // namespace game::menu
