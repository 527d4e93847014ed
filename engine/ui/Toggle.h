#pragma once
// An on/off switch. A tap flips it; every change, by tap or by code, runs the
// value-changed bindings with the new value and shows the check mark object
// while it is on.

#include <vector>

#include "engine/Component.h"
#include "engine/ui/Binding.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Toggle : public Component, public PointerHandler {
public:
    bool isOn = false;
    bool interactable = true;
    Ref<Object> graphic;  // the check mark; active while on
    std::vector<ValueBinding> onValueChanged;

    // Runs the bindings only when the value changes.
    void setIsOn(bool on);
    void toggle() { setIsOn(!isOn); }

    void awake() override { showGraphic(); }
    bool handlesPointer(PointerEventKind kind) const override { return kind == PointerEventKind::PointerClick; }
    void onPointer(const PointerEventData&) override;

private:
    void showGraphic();
};

}  // namespace engine
