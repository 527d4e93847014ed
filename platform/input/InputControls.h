#pragma once
// Components for playing with a pointer or a pad. Scenes put them on widgets;
// the desktop input reads them.
//
// AxisButton: a held on-screen control. While a touch or the mouse holds it
// down, its `axis` reads `value` (summed with the other inputs and clamped to
// -1..1); each finger holds its own control, so gas and steering work together.
//
// KeyShortcut: presses the button (or flips the toggle) on its own object when
// `key` goes down: the pause button on P, which a gamepad's Start button also
// sends. It does nothing while the key stays held, and a key already down when
// the shortcut is enabled counts only after it is released.

#include <string>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class TypeRegistry;
}

namespace platform::input {

class AxisButton : public engine::Component, public engine::PointerHandler {
public:
    std::string axis = engine::Input::kVertical;
    float value = 1.f;

    // Takes presses so nothing under it is tapped; the desktop input does the holding.
    bool handlesPointer(engine::PointerEventKind kind) const override {
        return kind == engine::PointerEventKind::PointerDown || kind == engine::PointerEventKind::PointerUp;
    }
    void onPointer(const engine::PointerEventData&) override {}
};

class KeyShortcut : public engine::Component {
public:
    engine::Key key = engine::Key::P;

    void onEnable() override;
    void update() override;

private:
    bool wasHeld_ = true;
};

// AxisButton and KeyShortcut, and the key names their fields take.
void registerInputTypes(engine::TypeRegistry& registry);

}  // namespace platform::input
