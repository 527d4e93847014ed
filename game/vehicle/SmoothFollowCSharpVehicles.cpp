/*
 * Starts on the first candidate and passes the current target to chaseFollow in lateUpdate, so a
 * switch made during a frame's updates already counts in that frame.
 */
#include "game/vehicle/SmoothFollowCSharpVehicles.h"

#include "engine/Engine.h"
#include "game/core/Numbering.h"
#include "game/vehicle/ChaseFollow.h"

namespace game {

void SmoothFollowCSharpVehicles::start() { SwitchCameraTarget(1); }

void SmoothFollowCSharpVehicles::lateUpdate() {
    if (!target) return;
    chaseFollow(transform(), *target, {distance, height, heightDamping, rotationDamping}, time().frameTime());
}

void SmoothFollowCSharpVehicles::SwitchCameraTarget(int id) {
    if (const auto i = indexOf(id, cameraTaget.size())) target = cameraTaget[*i];
}

}  // namespace game
