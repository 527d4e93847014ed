/*
 * Turns a key's held state into single presses by comparing it with the state kept from the
 * previous update, and gives the type registry both input components and the names of the keys.
 */
#include "platform/input/InputControls.h"

#include "engine/Engine.h"
#include "engine/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace platform::input {

void KeyShortcut::onEnable() {
    wasHeld_ = input().keyHeld(key);
}

void KeyShortcut::update() {
    const bool held = input().keyHeld(key);
    const bool pressed = held && !wasHeld_;
    // Stored before the early return so that a release is remembered and the next press counts.
    wasHeld_ = held;
    if (!pressed) return;
    if (auto* b = object().getComponent<engine::Button>(); b && b->isActiveAndEnabled()) {
        b->press();
    } else if (auto* t = object().getComponent<engine::Toggle>(); t && t->isActiveAndEnabled() && t->interactable) {
        t->toggle();
    }
}

void registerInputTypes(engine::TypeRegistry& r) {
    if (!r.findEnum(typeid(engine::Key))) {
        engine::EnumInfo& keys = r.addEnum("Key", typeid(engine::Key));
        // Relies on Key's values running without gaps from Escape to Num9; a key outside that run
        // gets no name.
        for (int k = static_cast<int>(engine::Key::Escape); k <= static_cast<int>(engine::Key::Num9); ++k)
            keys.values.emplace_back(engine::keyName(static_cast<engine::Key>(k)), k);
        keys.values.emplace_back("Back", static_cast<int>(engine::Key::Escape));
    }
    r.component<AxisButton>("AxisButton").field("axis", &AxisButton::axis).field("value", &AxisButton::value);
    r.component<KeyShortcut>("KeyShortcut").field("key", &KeyShortcut::key);
}

}  // namespace platform::input
