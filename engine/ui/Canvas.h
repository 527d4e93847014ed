#pragma once
// The root of a screen layout. Its widgets are laid out in canvas units inside a
// rectangle centred on the canvas object's origin; the canvas scales with the
// screen from its reference resolution (matching the width, the height, or a
// logarithmic blend of both), so a layout made for 800 x 480 fills any screen.
// World positions of the widgets are the canvas object's transform applied to
// their canvas positions: with an unmoved canvas, world units are canvas units.

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas : public Component {
public:
    Vec2 referenceResolution{800.f, 480.f};
    float matchWidthOrHeight = 0.f;  // 0: follow the width, 1: the height
    int sortOrder = 0;               // canvases with higher orders are drawn on top

    // Pixels per canvas unit for a screen, a reference resolution and a match.
    static float scaleFor(Vec2 screen, Vec2 reference, float match);
    float scaleFactor() const;
    // The canvas rectangle in canvas units (the screen divided by the scale).
    Vec2 size() const;
    Vec2 screenSize() const;

    // A point of canvas space (the canvas object's local space) on the screen, in pixels.
    Vec2 canvasToScreen(const Vec2& local) const;
    // World to screen; nothing when the canvas transform cannot be inverted.
    std::optional<Vec2> worldToScreen(const Vec3& world) const;
    // A movement on the screen as a world-space vector.
    Vec3 screenDeltaToWorld(const Vec2& pixels) const;

    // Lays the widgets out again, after the fields or the hierarchy changed in code.
    void refreshLayout();

    void awake() override;
};

}  // namespace engine
