#pragma once
// A button: a tap on it (or on a widget inside it) runs its click bindings in
// order. A button that is not interactable still takes the tap, so nothing
// under it is pressed either.

#include <vector>

#include "engine/Component.h"
#include "engine/ui/Binding.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;

    // A click: runs every binding in order when the button is interactable and active.
    bool press();

    bool handlesPointer(PointerEventKind kind) const override { return kind == PointerEventKind::PointerClick; }
    void onPointer(const PointerEventData&) override { press(); }
};

}  // namespace engine
