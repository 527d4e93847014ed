#pragma once
// The drivable vehicle of the garage: turns the "Vertical" (throttle, brake,
// reverse) and "Horizontal" (steering) axes into wheel torques and steer angles.
// An engine with a torque curve and a power limit drives the wheels through an
// automatic gearbox; the steering lock narrows with speed; an anti-roll bar per
// axle and some downforce keep it flat, and in the air it rights itself a little
// so stunt ramps land on the wheels. Disabled, it lets go of everything and the
// vehicle rolls freely.
//
// The wheels are the WheelColliders under the vehicle (or those set in `wheels`);
// those ahead of the middle steer. Each wheel's visible model (set in
// `wheelModels`, or else the wheel object's first child) follows the wheel.
// The engine's sound, when set, rises in pitch with the engine's rpm.

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace engine {
class AudioSource;
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace game {

enum class DriveType { Rear, Front, All };

class VehicleController : public engine::Component {
public:
    // Per vehicle.
    float mass = 0.f;             // kg; 0 keeps the rigid body's own
    float power = 150.f;          // kW at the wheels' disposal
    float maxTorque = 350.f;      // N·m of the engine at its best
    float topSpeed = 180.f;       // km/h
    float maxReverseSpeed = 35.f; // km/h
    float grip = 1.f;             // multiplies every wheel's grip
    float brakeTorque = 2500.f;   // N·m per wheel at full brake
    // Steering lock: the most at a standstill, narrowing with speed to what the
    // tyres can hold (with a little slip to spare), never below the least.
    float maxSteerAngle = 35.f;   // degrees
    float minSteerAngle = 6.f;    // degrees
    float steerSpeed = 160.f;     // degrees per second the wheels turn
    float antiRoll = 8000.f;      // N per metre of compression difference across an axle
    float downforce = 1.5f;       // N per (m/s)²
    float airStability = 3.f;     // how hard it levels itself in the air
    int gears = 5;
    float idleRpm = 900.f;
    float maxRpm = 6500.f;
    DriveType drive = DriveType::All;
    std::vector<engine::Ref<engine::WheelCollider>> wheels;
    std::vector<engine::Ref<engine::Transform>> wheelModels;
    engine::Ref<engine::AudioSource> engineSound;  // optional
    float idlePitch = 0.7f;  // the sound's pitch at idle rpm
    float maxPitch = 1.8f;   // and at the highest

    // Read by the HUD.
    float speed = 0.f;  // km/h along the vehicle, negative backwards
    int gear = 1;       // -1 reverse, 1.. forward
    float engineRpm = 0.f;

    void start() override;
    void onDisable() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    // Gear ratios from the engine to the wheels, worked out from the top speed and
    // the wheel size: the top gear reaches the top speed at the highest rpm.
    float gearRatio(int g) const;
    // Engine torque at an rpm with full throttle, within the power limit.
    float engineTorque(float rpm) const;
    // The steering lock at a road speed (m/s).
    float steerLock(float speed) const;
    // The engine sound's pitch at an rpm.
    float enginePitch(float rpm) const;

private:
    struct Wheel {
        engine::WheelCollider* collider;
        engine::Transform* model;
        engine::Quat modelRest;  // the model's rotation relative to its wheel at start
        bool front, left, driven;
    };
    bool ready() const;
    void release();
    void antiRollBars();
    float wheelRadius() const;

    engine::Rigidbody* body_ = nullptr;
    std::vector<Wheel> wheels_;
    float steer_ = 0.f;
    float wheelbase_ = 2.5f;
    float sideGrip_ = 1.f;
    float shiftTimer_ = 0.f;
    bool warned_ = false;
};

}  // namespace game
