#include "game/frontend/ScrollRectSnap.h"

#include "engine/Engine.h"

namespace game {

namespace {
constexpr float kFarRate = 15.f;
}  // namespace

void ScrollRectSnap::start() { distance.assign(btn.size(), 0.f); }

void ScrollRectSnap::fixedUpdate() { scaleRow(time().frameTime()); }

void ScrollRectSnap::scaleRow(float step) {
    if (!center) return;
    if (distance.size() != btn.size()) distance.resize(btn.size(), 0.f);  // the row was changed after start
    const float centerX = center->transform().position().x;
    for (std::size_t i = 0; i < btn.size(); ++i) {
        engine::Button* b = btn[i].get();
        if (!b) continue;
        engine::Transform& t = b->transform();
        oldSize = {t.localScale().x, t.localScale().y};
        userSize = {width, Height};
        const float d = centerX - t.position().x;
        distance[i] = d;

        // The bands are not symmetric about the marker: d is positive left of it.
        const bool focus = d >= -0.5f && d < 1.5f;
        const bool near = (d > -2.5f && d < -0.5f) || (d > 1.5f && d < 2.5f);
        engine::Vec2 scale;
        if (focus || near) {
            const engine::Vec2 target = focus ? userSize : userSize - engine::Vec2(0.5f);
            const float k = engine::clampf(step * speed, 0.f, 1.f);
            scale = oldSize + (target - oldSize) * k;
        } else {
            // From the focus size, not the current one: one fixed far scale for a constant step.
            const float k = engine::clampf(step * kFarRate, 0.f, 1.f);
            scale = userSize + (engine::Vec2(-1.f) - userSize) * k;
        }
        t.setLocalScale({scale.x, scale.y, 0.f});
    }
}

}  // namespace game
