#include "game/vehicle/Rotator.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

void Rotator::update() {
    time_ += time().frameTime();
    const float a = curve.evaluate(time_);
    // a x speed degrees each frame, whatever the frame time; pitch and roll are dropped.
    const float yaw = transform().eulerAngles().y + a * speed;
    transform().setRotation(engine::angleAxis(yaw, engine::kUp));
}

}  // namespace game
