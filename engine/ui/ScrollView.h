#pragma once
// A scroll view: the pointer drags its content, which stays within the viewport
// (content larger than the viewport keeps it covered; smaller content stays at
// its left or top edge). Horizontal by default.

#include "engine/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollView : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's own rectangle
    bool horizontal = true;
    bool vertical = false;

    // Moves the content by a drag of `pixels` on the screen, kept within the viewport.
    void scrollBy(const Vec2& pixels);

    bool handlesPointer(PointerEventKind kind) const override {
        return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag ||
               kind == PointerEventKind::EndDrag;
    }
    void onPointer(const PointerEventData& event) override;
};

}  // namespace engine
