/*
 * Turns a drag in pixels into a new anchored position for the content. Content and viewport are
 * both measured as boxes on the screen, the move is limited there, and the result is carried
 * through world space into the content's parent space. Nothing moves when the content, a viewport
 * rectangle or an enclosing canvas is absent.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

struct ScreenBox {
    Vec2 lo{0.f}, hi{0.f};
};

bool screenBox(const Canvas& canvas, const RectTransform& r, ScreenBox& out) {
    // Starts inside out, so the first corner replaces both bounds.
    out.lo = Vec2(1e30f);
    out.hi = Vec2(-1e30f);
    for (const Vec3& w : r.worldCorners()) {
        auto p = canvas.worldToScreen(w);
        if (!p) return false;
        out.lo = glm::min(out.lo, *p);
        out.hi = glm::max(out.hi, *p);
    }
    return true;
}

// The allowed movement along one axis that keeps the content over the viewport.
float clampAxis(float want, float cLo, float cHi, float vLo, float vHi, bool pinHigh) {
    // Besides placing short content, this keeps the lower bound below from exceeding the upper
    // one, which std::clamp requires.
    if (cHi - cLo < vHi - vLo) return pinHigh ? vHi - cHi : vLo - cLo;
    // Content from -100 to 500 over a viewport from 0 to 400 may move between -100 and 100, so a
    // drag of 150 is cut to 100.
    return std::clamp(want, vHi - cHi, vLo - cLo);
}

}  // namespace

void ScrollView::onPointer(const PointerEventData& event) {
    if (event.kind == PointerEventKind::Drag && isActiveAndEnabled()) scrollBy(event.delta);
}

void ScrollView::scrollBy(const Vec2& pixels) {
    RectTransform* c = content.get();
    RectTransform* v = viewport ? viewport.get() : object().getComponent<RectTransform>();
    const Canvas* canvas = object().getComponentInParent<Canvas>();
    if (!c || !v || !canvas) return;
    ScreenBox cb, vb;
    if (!screenBox(*canvas, *c, cb) || !screenBox(*canvas, *v, vb)) return;

    Vec2 move{0.f};
    if (horizontal) move.x = clampAxis(pixels.x, cb.lo.x, cb.hi.x, vb.lo.x, vb.hi.x, false);
    // Short content stays at the top.
    if (vertical) move.y = clampAxis(pixels.y, cb.lo.y, cb.hi.y, vb.lo.y, vb.hi.y, true);
    if (move == Vec2(0.f)) return;

    // Screen movement -> world -> the content's parent space, where its anchored position lives.
    Vec3 delta = canvas->screenDeltaToWorld(move);
    if (const Object* parent = c->object().parent()) {
        const Mat4& m = parent->transform().localToWorld();
        if (std::fabs(glm::determinant(m)) < 1e-12f) return;
        // The w of 0 leaves out the parent's translation, since this is a movement and not a
        // point.
        delta = Vec3(glm::inverse(m) * Vec4(delta, 0.f));
    }
    c->setAnchoredPosition(c->anchoredPosition + Vec2(delta.x, delta.y));
}

}  // namespace engine
