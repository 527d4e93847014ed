#pragma once
// The layout of a widget inside its parent's rectangle: anchors (fractions of the
// parent's rectangle), a pivot (a fraction of its own), the pivot's offset from
// the anchors and the size added to the anchors' span, all in canvas units.
// Layout writes the object's local x and y (z and scale stay the object's), so
// the widgets' world positions follow the layout.

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct UiRect {
    Vec2 min{0.f};
    Vec2 size{0.f};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};

    // Its rectangle in its own local space, the pivot at the origin.
    UiRect rect() const;
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> worldCorners() const;

    // Setters lay this widget and its descendants out again.
    void setAnchoredPosition(const Vec2& p);
    void setSizeDelta(const Vec2& s);
    void setAnchors(const Vec2& min, const Vec2& max);
    void setPivot(const Vec2& p);
    // After writing the fields directly.
    void refresh();

    // The rectangle that an object's children lay out in: a canvas's, a rect
    // transform's, or an empty one at the origin.
    static UiRect childSpaceOf(const Object& o);
    // Lays out every rect transform in the subtree, parents first.
    static void layoutTree(Object& root);

    void awake() override { layoutSelf(); }

private:
    void layoutSelf();
};

}  // namespace engine
