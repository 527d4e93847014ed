/*
 * Computes one damped camera step: yaw and height each close part of their gap, and the position
 * is then rebuilt from both.
 */
#include "game/vehicle/ChaseFollow.h"

#include "engine/Transform.h"

namespace game {

void chaseFollow(engine::Transform& camera, const engine::Transform& target, const ChaseSettings& s, float dt) {
    using namespace engine;
    const Vec3 targetPos = target.position();
    const float wantedYaw = target.eulerAngles().y;
    const float wantedHeight = targetPos.y + s.height;
    const float currentYaw = camera.eulerAngles().y;
    const float currentHeight = camera.position().y;

    const float yaw = lerpAngle(currentYaw, wantedYaw, s.rotationDamping * dt);
    // With damping 2 and dt 0.02 this closes 4% of the gap; the clamp stops a long frame from
    // overshooting.
    const float height = currentHeight + (wantedHeight - currentHeight) * clamp01(s.heightDamping * dt);

    Vec3 pos = targetPos - (angleAxis(yaw, kUp) * kForward) * s.distance;
    pos.y = height;
    camera.setPosition(pos);
    camera.lookAt(targetPos, kUp);
}

}  // namespace game
