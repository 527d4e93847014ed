#pragma once
// A wheel on a child object of a rigid body. The object's position is the top of
// the suspension: the wheel centre hangs below it, along the object's down axis,
// by up to `suspensionDistance`. Each physics step the wheel casts a ray down for
// the ground, pushes the body up with its spring and damper, and passes motor and
// brake torque and its grip to the ground at the contact. Steering turns the
// wheel about its object's up axis (degrees, positive to the right).

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Collider;
class PhysicsSystem;
class Rigidbody;

class WheelCollider : public Component {
public:
    float radius = 0.5f;              // m
    float suspensionDistance = 0.3f;  // m of travel
    float spring = 35000.f;           // N per m of compression
    float damper = 4500.f;            // N per m/s of compression speed
    float forwardGrip = 1.f;          // friction coefficient along the wheel
    float sidewaysGrip = 1.f;         // friction coefficient across it
    float mass = 20.f;                // kg, gives the wheel's spin inertia

    // Inputs, held until changed.
    float motorTorque = 0.f;  // N·m, positive drives forwards
    float brakeTorque = 0.f;  // N·m, never negative
    float steerAngle = 0.f;   // degrees

    void onEnable() override;
    void onDisable() override;

    // Revolutions per minute; negative while turning backwards.
    float rpm() const { return state_.angularVelocity * 60.f / (2.f * kPi); }
    bool isGrounded() const { return state_.grounded; }
    // How far the suspension is pushed in, in metres (0 when airborne).
    float compression() const { return state_.grounded ? state_.compression : 0.f; }
    // Where the wheel's visible model goes: its centre, turned by steering and spin.
    void worldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* attachedRigidbody() const { return state_.body; }

    struct GroundHit {
        Vec3 point{0.f};
        Vec3 normal{0.f, 1.f, 0.f};
        Collider* collider = nullptr;
        float force = 0.f;         // N pressing the wheel onto the ground
        float forwardSlip = 0.f;   // m/s, ground speed minus the tyre's along the wheel
        float sidewaysSlip = 0.f;  // m/s across the wheel
    };
    // The contact of the last step; false when the wheel was in the air.
    bool groundHit(GroundHit& out) const;

    // --- Backend side ---
    struct State {
        Rigidbody* body = nullptr;
        bool grounded = false;
        float compression = 0.f;
        float angularVelocity = 0.f;  // rad/s about the axle, positive rolling forwards
        float spinAngle = 0.f;        // degrees, for the visible model
        GroundHit hit;
    };
    State& state() { return state_; }
    const State& state() const { return state_; }

private:
    PhysicsSystem* system_ = nullptr;
    State state_;
};

}  // namespace engine
