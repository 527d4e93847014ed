/*
 * Picks the target once in start, from the stored vehicle number, and passes it to chaseFollow on
 * each update; ResetCar1 skips the damping and jumps straight to the target.
 */
#include "game/vehicle/SmoothFollowCSharp.h"

#include "engine/Engine.h"
#include "game/core/Keys.h"
#include "game/core/Numbering.h"
#include "game/vehicle/ChaseFollow.h"

namespace game {

engine::Ref<SmoothFollowCSharp> SmoothFollowCSharp::instance;

// With several cameras, the one that wakes last holds `instance`.
void SmoothFollowCSharp::awake() { instance = this; }

void SmoothFollowCSharp::start() {
    // A stored number outside the list keeps the target the scene set.
    if (auto i = indexOf(prefs().getInt(keys::kVehicle), vehicles.size())) target = vehicles[*i];
}

void SmoothFollowCSharp::update() {
    if (!target) return;
    chaseFollow(transform(), *target, {distance, height, heightDamping, rotationDamping}, time().frameTime());
}

void SmoothFollowCSharp::ResetCar1() {
    if (!target) return;
    transform().setPosition(target->position());
    transform().setPosition(transform().position() + engine::Vec3(0, 3, 0));
}

}  // namespace game
