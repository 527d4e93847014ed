/*
 * Keeps a chosen target from a list and lets chaseFollow() move this object after it in
 * lateUpdate().
 */
#include "game/vehicle/SmoothFollowArrow.h"

#include "engine/Engine.h"
#include "game/core/Numbering.h"
#include "game/vehicle/ChaseFollow.h"

namespace game {

void SmoothFollowArrow::start() { SwitchTarget(1); }

void SmoothFollowArrow::lateUpdate() {
    if (!target) return;
    chaseFollow(transform(), *target, {distance, height, heightDamping, rotationDamping}, time().frameTime());
}

void SmoothFollowArrow::SwitchTarget(int id) {
    const auto i = indexOf(id, cameraTargets.size());
    // An id that gives no index leaves the current target in place, whereas an empty list entry
    // clears it and stops the following.
    if (!i) return;
    CameraTarget = cameraTargets[*i];
    target = CameraTarget ? &CameraTarget->transform() : nullptr;
}

}  // namespace game
