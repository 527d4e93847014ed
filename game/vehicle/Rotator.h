#pragma once
// Turns its object about the world vertical axis by the curve's value at the time
// since it began, times `speed`, every frame. The object is kept level: any pitch
// or roll is dropped.

#include "engine/Component.h"
#include "engine/Types.h"

namespace game {

class Rotator : public engine::Component {
public:
    engine::Curve curve;  // seconds -> value
    float speed = 0.f;    // degrees per unit of curve value

    void update() override;

    float elapsed() const { return time_; }

private:
    float time_ = 0.f;  // seconds since the component began
};

}  // namespace game
