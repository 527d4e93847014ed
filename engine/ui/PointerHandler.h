#pragma once
// Pointer events as widgets receive them, and the interface of the components
// that take them (buttons, toggles, scroll views, event triggers). The UI system
// hands each event to the nearest active handler on the widget hit or its
// ancestors, so a label inside a button passes its taps on to the button.

#include "engine/Math.h"

namespace engine {

enum class PointerEventKind { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    PointerEventKind kind = PointerEventKind::PointerClick;
    Vec2 position{0.f};  // screen pixels, origin at the bottom left
    Vec2 delta{0.f};     // drags: movement since the previous drag event, pixels
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool handlesPointer(PointerEventKind kind) const = 0;
    virtual void onPointer(const PointerEventData& event) = 0;
};

}  // namespace engine
