/*
 * Splits the chase in two: fixedUpdate() smooths the horizontal velocity, and lateUpdate() turns
 * its direction into a place behind the target. Both read the body through targetVelocity(), and
 * prevVelocity carries the smoothing from one step to the next.
 */
#include "game/vehicle/CarCamera.h"

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace game {

using engine::Vec3;

void CarCamera::start() { raycastLayers = ~ignoreLayers; }

engine::Vec3 CarCamera::targetVelocity() {
    auto* body = target->root()->object().getComponent<engine::Rigidbody>();
    if (body) return body->velocity();
    // Called from both update steps, so the flag keeps the message to one per camera.
    if (!reportedNoBody_) {
        reportedNoBody_ = true;
        log().write("CarCamera on '" + object().name() + "': the target's root '" + target->root()->object().name() +
                    "' has no Rigidbody; the camera takes it as standing still");
    }
    return Vec3(0.f);
}

void CarCamera::fixedUpdate() {
    if (!target) return;
    const Vec3 v = targetVelocity();
    const float f = engine::clamp01(velocityDamping * time().frameTime());
    currentVelocity =
        Vec3(prevVelocity.x + (v.x - prevVelocity.x) * f, 0.f, prevVelocity.z + (v.z - prevVelocity.z) * f);
    prevVelocity = currentVelocity;
}

void CarCamera::lateUpdate() {
    if (!target) return;
    // At speed 35, s is 0.5, which gives a field of view of 63.5 and a trail of 7.
    const float s = engine::clamp01(glm::length(targetVelocity()) / kTopSpeed);
    if (engine::Camera* main = engine::Camera::main(world()))
        main->fieldOfView = kRestFieldOfView + (kTopFieldOfView - kRestFieldOfView) * s;
    const float d = kRestTrail + (kTopTrail - kRestTrail) * s;

    // Only the direction is needed here. The smoothing goes on from prevVelocity, which keeps its
    // full length.
    currentVelocity = engine::normalizeSafe(currentVelocity);
    const Vec3 aim = target->position() + Vec3(0.f, height, 0.f);
    Vec3 spot(aim.x - d * currentVelocity.x, aim.y, aim.z - d * currentVelocity.z);

    // With no direction of travel yet there is nothing to look along.
    if (spot != aim) {
        if (auto* caster = engine().system<engine::Raycaster>()) {
            if (auto found = caster->raycast(engine::Ray{aim, spot - aim}, d, raycastLayers)) {
                hit = *found;
                spot = hit.point;
            }
        }
    }
    transform().setPosition(spot);
    transform().lookAt(aim, engine::kUp);
}

}  // namespace game
