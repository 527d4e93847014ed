/*
 * Gathers what game code asks of a body between physics steps. Force and velocity calls only write
 * to state_, which the physics system reads and updates through state(); nothing moves here. The
 * position-based calls reduce to a push at the centre of mass plus a torque, and vectors are
 * checked for finite values before they are stored.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Rigidbody::onEnable() {
    system_ = findPhysics(engine());
    if (system_) system_->addBody(*this);
}

void Rigidbody::onDisable() {
    if (system_) system_->removeBody(*this);
    system_ = nullptr;
    // Out of the world it keeps nothing: enabled again, it starts at rest.
    state_ = State{};
}

bool Rigidbody::finite(const Vec3& v, const char* what) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    // One bad value would poison the whole simulation.
    log().warn("Rigidbody on '" + object().name() + "': ignored a " + what + " that is not a finite number");
    return false;
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (!finite(v, "velocity")) return;
    state_.velocity = v;
    // The flag marks a velocity set by a call, which the value alone could not show.
    state_.velocitySet = true;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!finite(w, "angular velocity")) return;
    state_.angularVelocity = w;
    state_.angularVelocitySet = true;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!finite(force, "force")) return;
    switch (mode) {
        case ForceMode::Force: state_.force += force; break;
        // Scaling by mass lets one sum serve both modes: 3 m/s² on a 2 kg body adds 6 N, and
        // dividing by the mass later gives 3 again.
        case ForceMode::Acceleration: state_.force += force * mass; break;
        case ForceMode::Impulse: state_.impulse += force; break;
        case ForceMode::VelocityChange: state_.impulse += force * mass; break;
    }
}

void Rigidbody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
    addForce(transform().transformDirection(localForce), mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!finite(torque, "torque")) return;
    switch (mode) {
        case ForceMode::Force: state_.torque += torque; break;
        // The mass-independent modes keep their own sums, because turning them into torque takes
        // the body's inertia, which is not held here.
        case ForceMode::Acceleration: state_.angularAcceleration += torque; break;
        case ForceMode::Impulse: state_.angularImpulse += torque; break;
        case ForceMode::VelocityChange: state_.angularVelocityChange += torque; break;
    }
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    // Both are checked before anything is added, so a bad position cannot leave the push applied
    // without its torque.
    if (!finite(force, "force") || !finite(worldPoint, "force position")) return;
    addForce(force, mode);
    // Uses the unscaled force, since addForce applied the mass to its own sum only.
    Vec3 torque = glm::cross(worldPoint - worldCenterOfMass(), force);
    // The angular part of a mass-independent mode still needs the mass to become a torque.
    if (mode == ForceMode::Acceleration) torque *= mass;
    if (mode == ForceMode::VelocityChange) torque *= mass;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        state_.torque += torque;
    else
        state_.angularImpulse += torque;
}

void Rigidbody::addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vec3 com = worldCenterOfMass();
    float falloff = 1.f;
    if (radius > 0.f) {
        const float distance = glm::length(com - centre);
        // Distance is measured from the true centre, not the lowered one. With force 100 and
        // radius 10, a body 4 m away gets 60.
        if (distance >= radius) return;
        falloff = 1.f - distance / radius;
    }
    // Body 3 m along x from the centre, modifier 4: the direction is (3, 4, 0) / 5 = (0.6, 0.8,
    // 0).
    Vec3 dir = com - (centre - kUp * upwardsModifier);
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : kUp;  // a body at the very centre goes straight up
    addForce(dir * (force * falloff), mode);
}

Vec3 Rigidbody::worldCenterOfMass() const { return transform().transformPoint(centerOfMass); }

Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
    // Spinning at 2 rad/s about +y, a point 1 m along +x from the centre of mass gains (0, 0, -2).
    return state_.velocity + glm::cross(state_.angularVelocity, worldPoint - worldCenterOfMass());
}

void Rigidbody::clearForces() {
    // Velocities and their set flags are left as they are.
    state_.force = state_.torque = state_.impulse = state_.angularImpulse = Vec3(0.f);
    state_.angularAcceleration = state_.angularVelocityChange = Vec3(0.f);
}

}  // namespace engine
