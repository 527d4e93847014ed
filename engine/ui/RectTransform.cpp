/*
 * Derives a widget's size from its parent's rectangle and writes the matching local position. rect
 * climbs through childSpaceOf until it meets a canvas or an object with neither component, and
 * caches nothing, so sizes are current as soon as a field changes. Positions lag until layoutSelf
 * runs, which is why each setter ends in refresh.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRect RectTransform::childSpaceOf(const Object& o) {
    if (const Canvas* c = o.getComponent<Canvas>()) {
        const Vec2 s = c->size();
        return {-s * 0.5f, s};
    }
    if (const RectTransform* r = o.getComponent<RectTransform>()) return r->rect();
    return {};
}

UiRect RectTransform::rect() const {
    if (object().getComponent<Canvas>()) return childSpaceOf(object());
    const Object* parent = object().parent();
    const UiRect p = parent ? childSpaceOf(*parent) : UiRect{};
    const Vec2 span = (anchorMax - anchorMin) * p.size;
    // With anchors 0 and 1 in a parent 800 wide, a sizeDelta of -40 gives 760. Insets larger than
    // the span stop at zero instead of turning the rectangle inside out.
    const Vec2 size = glm::max(span + sizeDelta, Vec2(0.f));
    return {-pivot * size, size};
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    const UiRect r = rect();
    const Transform& t = transform();
    return {t.transformPoint({r.min.x, r.min.y, 0.f}), t.transformPoint({r.min.x, r.max().y, 0.f}),
            t.transformPoint({r.max().x, r.max().y, 0.f}), t.transformPoint({r.max().x, r.min.y, 0.f})};
}

void RectTransform::layoutSelf() {
    if (object().getComponent<Canvas>()) return;  // the canvas's own transform is the scene's
    const Object* parent = object().parent();
    const UiRect p = parent ? childSpaceOf(*parent) : UiRect{};
    const Vec2 lo = p.min + anchorMin * p.size;
    const Vec2 hi = p.min + anchorMax * p.size;
    // In a canvas 800 wide, p.min.x is -400; anchors 0 and 1 give lo -400 and hi 400, so a pivot
    // of 0.5 with offset 10 lands at x = 10. sizeDelta plays no part, so resizing leaves the pivot
    // in place.
    const Vec2 at = lo + (hi - lo) * pivot + anchoredPosition;
    const Vec3 current = transform().localPosition();
    if (current.x != at.x || current.y != at.y) transform().setLocalPosition({at.x, at.y, current.z});
}

void RectTransform::layoutTree(Object& root) {
    root.forEachInSubtree([](Object& o) {
        if (auto* r = o.getComponent<RectTransform>()) r->layoutSelf();
    });
}

void RectTransform::refresh() { layoutTree(object()); }

void RectTransform::setAnchoredPosition(const Vec2& p) {
    anchoredPosition = p;
    refresh();
}

void RectTransform::setSizeDelta(const Vec2& s) {
    sizeDelta = s;
    refresh();
}

void RectTransform::setAnchors(const Vec2& min, const Vec2& max) {
    anchorMin = min;
    anchorMax = max;
    refresh();
}

void RectTransform::setPivot(const Vec2& p) {
    pivot = p;
    refresh();
}

}  // namespace engine
