#pragma once
// A simple self-contained four-wheel kart: the "Vertical" axis drives and brakes
// the rear wheels, "Horizontal" steers the front ones with a lock that grows while
// held, the body is pressed down along its wheels while turning, and Space or
// Escape put it upright or back at its start. The front-left wheel gives the road
// speed, and the engine sound's pitch follows it.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class AudioSource;
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace game {

class Kart : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> Fleft;   // steered; its rpm gives the road speed
    engine::Ref<engine::WheelCollider> Fright;  // steered
    engine::Ref<engine::WheelCollider> Rleft;   // driven and braked
    engine::Ref<engine::WheelCollider> Rright;  // driven and braked
    engine::Ref<engine::Object> fLeftModel;
    engine::Ref<engine::Object> fRightModel;
    engine::Ref<engine::Object> rLeftModel;
    engine::Ref<engine::Object> rRightModel;
    engine::Ref<engine::Object> volant;  // steering-wheel model
    float AntiRoll = 0.f;                // downward push at each wheel while steering

    static constexpr float kMaxPower = 60.f;
    static constexpr float kTopSpeed = 70.f;  // m/s

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onGui(engine::Gui& gui) override;

    // The kart's own state, for the HUD and tests.
    float drivePower() const { return power; }
    float steeringPower() const { return steerPower; }
    float roadSpeed() const { return speed; }  // km/h, negative rolling backwards

private:
    engine::Rigidbody* body();
    bool hasWheels() const;

    engine::Vec3 startPosition{0.f};
    engine::Vec3 startRotation{0.f};  // Euler degrees
    float power = 0.f;                // motor torque per unit of throttle, 0..60
    float steerPower = 0.f;           // steer degrees per unit of steering input
    float speed = 0.f;
    engine::Ref<engine::AudioSource> audi;  // optional engine sound
    bool warned_ = false;
};

}  // namespace game
