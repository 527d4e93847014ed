#pragma once
// One step of the chase follow shared by the chase cameras: swing round behind
// the target's heading with damping (the short way round), settle at a height
// above it, stay `distance` behind it horizontally, and look at it.

namespace engine {
class Transform;
}

namespace game {

struct ChaseSettings {
    float distance = 6.f;
    float height = 1.5f;
    float heightDamping = 2.f;
    float rotationDamping = 3.f;
};

void chaseFollow(engine::Transform& camera, const engine::Transform& target, const ChaseSettings& s, float dt);

}  // namespace game
