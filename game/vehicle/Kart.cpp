#include "game/vehicle/Kart.h"

#include <algorithm>
#include <string>

#include "engine/Gui.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace game {

namespace {

using engine::Vec3;

constexpr float kWheelRadius = 0.45f;  // what the speed reading assumes, whatever the wheels are
constexpr float kPowerRate = 10.f;     // drive level per second of throttle held or let go
constexpr float kHoldBrake = 10.f;
constexpr float kSteerGrowth = 0.3f;  // per physics step
constexpr float kComShift = 2.f;      // metres per unit of throttle

void spin(const engine::Ref<engine::Object>& model, const engine::WheelCollider& wheel, float dt) {
    if (model) model->transform().rotate(engine::kRight, wheel.rpm() * dt, engine::Space::Self);
}

}  // namespace

engine::Rigidbody* Kart::body() { return object().getComponent<engine::Rigidbody>(); }

bool Kart::hasWheels() const { return Fleft && Fright && Rleft && Rright; }

void Kart::start() {
    startPosition = transform().position();
    startRotation = transform().eulerAngles();
    audi = object().getComponent<engine::AudioSource>();
}

void Kart::fixedUpdate() {
    engine::Rigidbody* rb = body();
    if (!hasWheels() || !rb) {
        if (!warned_)
            log().warn("Kart on '" + object().name() + "': " + (rb ? "a wheel is not set" : "no rigid body on it") +
                       "; it drives nothing");
        warned_ = true;
        return;
    }
    const float dt = time().frameTime();

    speed = Fleft->rpm() / 60.f * 2.f * engine::kPi * kWheelRadius * 3.6f;
    if (audi) audi->pitch = speed / 200.f + 0.5f;

    const float v = input().axis(engine::Input::kVertical);
    const float h = input().axis(engine::Input::kHorizontal);

    // Reverse raises the drive level like forward does; only the torque's sign differs.
    if (v != 0.f) {
        power = std::min(power + kPowerRate * dt, kMaxPower);
        Rleft->brakeTorque = Rright->brakeTorque = 0.f;
    } else {
        power = std::clamp(power - kPowerRate * dt, 0.f, kMaxPower);
        Rleft->brakeTorque = Rright->brakeTorque = kHoldBrake;
    }
    Rleft->motorTorque = Rright->motorTorque = v * power;

    steerPower = h != 0.f ? steerPower + kSteerGrowth : 0.f;
    // Standing or rolling backwards the front wheels keep their angle.
    if (speed > 0.f) Fleft->steerAngle = Fright->steerAngle = h * steerPower;

    // Only a body over the cap is touched, so one at rest may still sleep.
    const Vec3 velocity = rb->velocity();
    if (glm::length(velocity) > kTopSpeed) rb->setVelocity(engine::clampLength(velocity, kTopSpeed));

    if (h != 0.f)
        for (engine::WheelCollider* w : {Fleft.get(), Fright.get(), Rleft.get(), Rright.get()})
            rb->addForceAtPosition(-AntiRoll * w->transform().up(), w->transform().position(), engine::ForceMode::Force);

    spin(fLeftModel, *Fleft, dt);
    spin(fRightModel, *Fright, dt);
    spin(rLeftModel, *Rleft, dt);
    spin(rRightModel, *Rright, dt);

    rb->centerOfMass = Vec3(0.f, -kComShift * v, 0.f);

    // Turned on while steering is held and never back.
    if (volant) volant->transform().rotate(engine::kUp, h, engine::Space::Self);
}

void Kart::update() {
    const bool reset = input().keyHeld(engine::Key::Space);
    const bool restart = input().keyHeld(engine::Key::Escape);
    if (!reset && !restart) return;
    engine::Rigidbody* rb = body();
    if (rb) rb->freezeRotation = true;
    transform().setRotation(engine::fromEuler(Vec3(0.f)));
    if (rb) rb->freezeRotation = false;
    if (restart) {
        transform().setPosition(startPosition);
        transform().setRotation(engine::fromEuler(startRotation));
    }
}

void Kart::onCollisionEnter(const engine::Collision&) {
    if (audi) audi->pitch = 0.5f;
}

void Kart::onGui(engine::Gui& gui) {
    gui.setColor(engine::Color{1.f, 0.f, 0.f, 1.f});
    gui.label("Arrow key to move");
    gui.label("Esc to restart");
    gui.label("Space to reset");
    gui.label("It's an example, you must implement your own physic");
}

}  // namespace game
