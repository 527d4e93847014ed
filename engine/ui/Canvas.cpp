/*
 * Converts between canvas units, screen pixels and world space. The scale is worked out afresh
 * from the current screen on each call, and size, canvasToScreen and screenDeltaToWorld share it,
 * so they agree with one another right after a resize. Widget positions do not follow by
 * themselves: they change when a layout runs.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Canvas::scaleFor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    const float m = clamp01(match);
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // Blending logarithms makes the result a weighted geometric mean of the two ratios. A 1600 x
    // 480 screen on an 800 x 480 reference has logs 1 and 0, so a match of 0.5 gives 2^0.5, about
    // 1.41 pixels per unit.
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::screenSize() const {
    const Screen& s = Screen::of(engine());
    return {float(s.width()), float(s.height())};
}

float Canvas::scaleFactor() const { return scaleFor(screenSize(), referenceResolution, matchWidthOrHeight); }

Vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

Vec2 Canvas::canvasToScreen(const Vec2& local) const { return screenSize() * 0.5f + local * scaleFactor(); }

std::optional<Vec2> Canvas::worldToScreen(const Vec3& world) const {
    const Mat4& m = transform().localToWorld();
    if (std::fabs(glm::determinant(m)) < 1e-12f) return std::nullopt;
    const Vec3 local = Vec3(glm::inverse(m) * Vec4(world, 1.f));
    return canvasToScreen({local.x, local.y});
}

Vec3 Canvas::screenDeltaToWorld(const Vec2& pixels) const {
    const Vec2 local = pixels / scaleFactor();
    return transform().transformVector(Vec3(local, 0.f));
}

void Canvas::refreshLayout() { RectTransform::layoutTree(object()); }

void Canvas::awake() {
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) {
        log().warn("Canvas on '" + object().name() + "': referenceResolution must be positive; using 800 x 480");
        referenceResolution = {800.f, 480.f};
    }
}

}  // namespace engine
