/*
 * Stores the new state and updates the check mark before running the bindings, so an operation
 * that sets the same value again returns at once and does not loop.
 */
#include "engine/ui/Toggle.h"

#include "engine/Engine.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    showGraphic();
    const auto bindings = onValueChanged;  // an operation may change this toggle
    Log& l = log();
    for (const auto& b : bindings) b.run(l, on);
}

void Toggle::onPointer(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) toggle();
}

void Toggle::showGraphic() {
    if (Object* g = graphic.get(); g && g->activeSelf() != isOn) g->setActive(isOn);
}

}  // namespace engine
