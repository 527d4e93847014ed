/*
 * Registers the wheel while it is enabled and turns the state the physics step leaves in state_
 * into a model pose and a contact report.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void WheelCollider::onEnable() {
    system_ = findPhysics(engine());
    if (system_) system_->addWheel(*this);
}

void WheelCollider::onDisable() {
    if (system_) system_->removeWheel(*this);
    system_ = nullptr;
    state_.body = nullptr;
    // Clearing this is enough for compression() and groundHit() to report a wheel in the air.
    state_.grounded = false;
}

void WheelCollider::worldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const float drop = state_.grounded ? suspensionDistance - state_.compression : suspensionDistance;
    const Vec3 up = t.up();
    // Travel 0.3 with compression 0.1 hangs the centre 0.2 below the object; the clamp keeps it
    // from rising above when compression exceeds the travel.
    position = t.position() - up * glm::max(drop, 0.f);
    // Read right to left: spin about the axle, then steering, then the object's own rotation.
    rotation = t.rotation() * angleAxis(steerAngle, kUp) * angleAxis(state_.spinAngle, kRight);
}

bool WheelCollider::groundHit(GroundHit& out) const {
    if (!state_.grounded) return false;
    out = state_.hit;
    return true;
}

}  // namespace engine
