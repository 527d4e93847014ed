#pragma once
// A speed-sensitive chase camera: it trails the target along the smoothed
// horizontal direction the vehicle moves in (not the way it faces), widens the
// main camera's field of view and closes in as the speed rises, and a ray cast
// from the aim point keeps it in front of obstacles.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Raycast.h"
#include "engine/Transform.h"
#include "engine/Types.h"

namespace engine {
class Rigidbody;
}

namespace game {

class CarCamera : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float height = 1.f;
    float positionDamping = 3.f;  // kept for the scenes; the placement does not damp
    float velocityDamping = 3.f;
    float distance = 4.f;  // kept for the scenes; the trail distance follows the speed
    engine::LayerMask ignoreLayers = engine::LayerMask::all();

    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    // The speed that gives the widest view and the closest trail.
    static constexpr float kTopSpeed = 70.f;
    static constexpr float kRestFieldOfView = 55.f;
    static constexpr float kTopFieldOfView = 72.f;
    static constexpr float kRestTrail = 7.5f;
    static constexpr float kTopTrail = 6.5f;

    engine::RaycastHit hit;
    engine::Vec3 prevVelocity{0.f};
    engine::LayerMask raycastLayers = engine::LayerMask::all();
    engine::Vec3 currentVelocity{0.f};

private:
    // The velocity of the body on the root of the target's hierarchy (zero without one).
    engine::Vec3 targetVelocity();
    bool reportedNoBody_ = false;
};

}  // namespace game
