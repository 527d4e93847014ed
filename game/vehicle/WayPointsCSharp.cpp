/*
 * Moves a vehicle along its route by setting its transform directly, as a two-state machine held
 * in functionState. Each update casts the feelers first, which may change the state, then drives
 * or slows. Only at its end does it fetch the waypoint at WPindexPointer, so the first update
 * after a trigger still goes by the old waypoint.
 */
#include "game/vehicle/WayPointsCSharp.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/Tags.h"

namespace game {

namespace {

using engine::Vec3;

// Feeler origins, added to the position in world axes (not the vehicle's own).
const Vec3 kFeelerOffsets[] = {{0.6f, 0.5f, 0.f}, {0.f, 0.5f, 0.f}, {-0.6f, 0.5f, 0.f}};

}  // namespace

// With five waypoints and three children, the first three entries are replaced and the last two
// kept.
void WayPointsCSharp::loadTargets() {
    const int children = targetPoints ? targetPoints->childCount() : 0;
    const int wanted = static_cast<int>(waypoints.size());
    for (int i = 0; i < wanted && i < children; ++i) waypoints[i] = &targetPoints->child(i)->transform();
    if (children < wanted)
        log().warn("WayPointsCSharp on '" + object().name() + "': loadTargets needs " + std::to_string(wanted) +
                   " children of 'targetPoints' and " +
                   (targetPoints ? "'" + targetPoints->name() + "' has " + std::to_string(children)
                                 : std::string("it is not set")) +
                   "; the other waypoints are kept");
}

void WayPointsCSharp::start() { functionState = 0; }

void WayPointsCSharp::feel() {
    engine::PhysicsSystem* physics = engine::findPhysics(engine());
    const Vec3 position = transform().position();
    const Vec3 forward = transform().forward();
    // The order matters, as the last feeler can undo what the earlier ones set. If it hits
    // something with neither tag, the state stays as it is; without physics nothing is found and
    // the state becomes 0.
    for (int i = 0; i < 3; ++i) {
        std::optional<engine::RaycastHit> found;
        if (physics) found = physics->raycast({position + kFeelerOffsets[i], forward}, kFeelerReach);
        if (found) {
            hit = *found;
            if (found->object && (found->object->compareTag(tags::kHardle) || found->object->compareTag(tags::kTruck)))
                functionState = 1;
        } else if (i == 2) {
            // The third feeler alone decides that the road is clear.
            functionState = 0;
        }
    }
}

void WayPointsCSharp::update() {
    const float dt = time().frameTime();
    feel();
    if (functionState == 0) {
        if (waypoint && smoothRotation) {
            const engine::Quat look = engine::lookRotation(waypoint->position() - transform().position(), engine::kUp);
            transform().setRotation(engine::slerp(transform().rotation(), look, dt * rotationDamping));
        }
        // At the default 0.8 each update adds 0.64, so the limit of 10 is reached on the 16th
        // update from rest.
        currentSpeed += accel * accel;  // per frame, not per second
        transform().translate(Vec3(0.f, 0.f, currentSpeed * dt), engine::Space::Self);
        // Limited after the move: the frame that crosses the limit moves at the unlimited speed.
        if (currentSpeed >= speedLimit) currentSpeed = speedLimit;
    }
    if (functionState == 1) {
        // From 10, a factor of 0.9 brings the speed under 1 on the 22nd update. Driving then
        // resumes from zero, unless the next feel() sets the slowing state again.
        currentSpeed *= inertia;
        transform().translate(Vec3(0.f, 0.f, currentSpeed * dt), engine::Space::Self);
        if (currentSpeed <= minSpeed) {
            currentSpeed = 0.f;
            functionState = 0;
        }
    }
    if (WPindexPointer >= 0 && WPindexPointer < static_cast<int>(waypoints.size()))
        waypoint = waypoints[static_cast<std::size_t>(WPindexPointer)];
}

void WayPointsCSharp::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(tags::kSignal)) return;
    functionState = 1;
    ++WPindexPointer;
    if (WPindexPointer >= static_cast<int>(waypoints.size())) WPindexPointer = 0;
}

}  // namespace game
