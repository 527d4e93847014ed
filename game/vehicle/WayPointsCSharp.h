#pragma once
// A non-player vehicle that drives a looping route of waypoints without physics.
// Three feeler rays look ahead every frame: an obstacle tagged "Hardle" or "Truck"
// puts it into the slowing state, and the third (left) feeler finding the road
// clear puts it back to driving. "signal" volumes along the route advance it to
// the next waypoint and make it slow down.

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Raycast.h"
#include "engine/Transform.h"

namespace game {

class WayPointsCSharp : public engine::Component {
public:
    float accel = 0.8f;  // the speed grows by accel x accel per frame while driving
    float inertia = 0.9f;
    float speedLimit = 10.f;
    float minSpeed = 1.f;
    float rotationDamping = 6.f;
    bool smoothRotation = true;
    engine::Ref<engine::Object> targetPoints;  // parent of the waypoints, for loadTargets
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float currentSpeed = 0.f;
    int functionState = 0;  // 0 driving, 1 slowing
    engine::Ref<engine::Transform> waypoint;
    int WPindexPointer = 0;
    engine::Ray myRay;

    static constexpr float kFeelerReach = 8.f;

    // Fills `waypoints`, at the length the scene gave it, from targetPoints' children.
    void loadTargets();

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    const engine::RaycastHit& lastHit() const { return hit; }

private:
    void feel();
    engine::RaycastHit hit;
};

}  // namespace game
