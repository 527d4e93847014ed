#pragma once
// A rigid body: its object (and the colliders on it and on its children, down to
// the next body) moves under forces, gravity and contacts. The fields are read by
// the physics system before every step, so changing one takes effect at the next
// step. Velocities read back as of the last step (or as last set). Angular
// velocities are in radians per second, world axes.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class PhysicsSystem;

enum class ForceMode {
    Force,           // newtons, continuous over the step: effect = force × dt / mass
    Acceleration,    // m/s², continuous, ignores the mass
    Impulse,         // newton seconds, at once: effect = impulse / mass
    VelocityChange,  // m/s, at once, ignores the mass
};

class Rigidbody : public Component {
public:
    float mass = 1.f;  // kg
    // Linear and angular damping: each step the velocity loses drag × dt of itself.
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Held still by the simulation; follows its transform and pushes what it meets.
    bool isKinematic = false;
    bool freezeRotation = false;
    Vec3 centerOfMass{0.f};  // in the object's local coordinates

    void onEnable() override;
    void onDisable() override;

    Vec3 velocity() const { return state_.velocity; }
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const { return state_.angularVelocity; }
    void setAngularVelocity(const Vec3& w);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // A push away from `centre`: full strength there, falling linearly to nothing at
    // `radius` (a radius of 0 or less reaches everywhere at full strength). The
    // upward modifier lowers the centre by that many metres for the direction, so
    // bodies are thrown upwards too.
    void addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    Vec3 worldCenterOfMass() const;
    // Velocity of the body's material at a world point.
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    // --- Backend side ---
    struct State {
        Vec3 velocity{0.f};
        Vec3 angularVelocity{0.f};
        Vec3 velocityBeforeStep{0.f};  // for the relative velocity of collisions
        bool velocitySet = false;
        bool angularVelocitySet = false;
        // Gathered since the last step.
        Vec3 force{0.f};
        Vec3 torque{0.f};
        Vec3 impulse{0.f};
        Vec3 angularImpulse{0.f};
        Vec3 angularAcceleration{0.f};
        Vec3 angularVelocityChange{0.f};
        bool simulated = false;  // a physics system holds this body
    };
    State& state() { return state_; }
    const State& state() const { return state_; }
    // Forgets the gathered forces (after a step has applied them).
    void clearForces();

private:
    bool finite(const Vec3& v, const char* what);
    PhysicsSystem* system_ = nullptr;
    State state_;
};

}  // namespace engine
