/*
 * Moves the camera first, then aims it from the new place.
 */
#include "game/vehicle/SmoothCameraFollow.h"

namespace game {

void SmoothCameraFollow::fixedUpdate() {
    if (!target) return;
    const engine::Vec3 aim = target->position();
    const engine::Vec3 pos = transform().position();
    // The default 0.125 closes an eighth of the gap: 8 units become 7.
    transform().setPosition(pos + (aim + offset - pos) * engine::clamp01(smoothSpeed));
    transform().lookAt(aim, engine::kUp);
}

}  // namespace game
