/*
 * Stretches an object horizontally once, at start, through a free function that
 * MultiresolutionObject calls too.
 */
#include "game/vehicle/Multires.h"

#include "engine/Engine.h"
#include "engine/Screen.h"

namespace game {

void fitToLayoutWidth(engine::Transform& t, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // At 800 x 480 the factor is 1, so nothing changes; at 1920 x 1080 it is 0.6 x 1920 / 1080,
    // about 1.07. The height must not be zero.
    auto fit = [&](float value) { return ((value * 480.f) / 800.f * w) / h; };
    engine::Vec3 scale = t.localScale();
    scale.x = fit(scale.x);
    t.setLocalScale(scale);
    engine::Vec3 pos = t.localPosition();
    pos.x = fit(pos.x);
    t.setLocalPosition(pos);
}

void Multires::start() {
    x = 800.f;
    y = 480.f;
    render = object().getComponent<engine::SpriteRenderer>();
    engine::Screen& screen = engine::Screen::of(engine());
    const int w = screen.width(), h = screen.height();
    screen.setOrientation(engine::ScreenOrientation::LandscapeLeft);
    fitToLayoutWidth(transform(), w, h);
}

}  // namespace game
