/*
 * Simulates the engine, gearbox, steering and stabilising forces of one vehicle. start gathers the
 * usable wheels into wheels_ and measures wheelbase_ and sideGrip_ from them; until then ready()
 * keeps fixedUpdate from doing anything. Each fixedUpdate reads the axes, settles throttle, brake
 * and gear, derives engineRpm from the driven wheels and writes torques and steer angles to the
 * colliders. lateUpdate then takes the sound's pitch from engineRpm and the models' poses from the
 * colliders.
 */
#include "game/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace game {

namespace {

using engine::Vec3;

constexpr float kDriveEfficiency = 0.9f;
constexpr float kGearSpread = 3.f;  // first gear is this much shorter than the top one
constexpr float kUpshiftAt = 0.92f, kDownshiftAt = 0.45f;  // of the highest rpm
constexpr float kShiftPause = 0.4f;
constexpr float kHoldBrake = 0.3f;  // of full brake, to stand still without input
constexpr float kRpmToRad = 2.f * engine::kPi / 60.f;
constexpr float kSlipAllowance = 4.f;  // degrees of tyre slip angle on top of the geometric lock
constexpr float kGravity = 9.81f;

float kmh(float metresPerSecond) { return metresPerSecond * 3.6f; }

}  // namespace

float VehicleController::wheelRadius() const {
    for (const Wheel& w : wheels_)
        if (w.driven) return std::max(w.collider->radius, 0.05f);
    return wheels_.empty() ? 0.35f : std::max(wheels_.front().collider->radius, 0.05f);
}

float VehicleController::gearRatio(int g) const {
    const float topWheelSpeed = std::max(topSpeed, 1.f) / 3.6f / wheelRadius();  // rad/s
    // At 180 km/h a 0.35 m wheel turns at about 143 rad/s; 6500 rpm is about 681 rad/s, so the top
    // ratio comes to about 4.76.
    const float top = std::max(maxRpm, idleRpm + 100.f) * kRpmToRad / topWheelSpeed;
    const int n = std::max(gears, 1);
    const int forward = g < 1 ? 1 : std::min(g, n);
    if (n == 1) return top;
    // Neighbouring gears differ by a constant factor. With five gears the ratios are the top one
    // times 3, 2.28, 1.73, 1.32 and 1; reverse (-1) was raised to 1 above and shares the first
    // gear's.
    return top * std::pow(kGearSpread, float(n - forward) / float(n - 1));
}

float VehicleController::engineTorque(float rpm) const {
    const float redline = std::max(maxRpm, idleRpm + 100.f);
    if (rpm > redline * 1.02f) return 0.f;  // rev limiter
    // Rises from 70% at idle to its best a little past the middle, then falls away.
    const float x = std::clamp((rpm - idleRpm) / (redline - idleRpm), 0.f, 1.f);
    const float shape = x < 0.55f ? 0.7f + 0.3f * (x / 0.55f) : 1.f - 0.3f * std::pow((x - 0.55f) / 0.45f, 2.f);
    const float torque = std::max(maxTorque, 0.f) * shape;
    const float omega = std::max(rpm, idleRpm) * kRpmToRad;
    // At 6500 rpm the default curve gives 0.7 x 350 = 245 N·m, but 150 kW over 681 rad/s allows
    // only about 220, so here the power limit decides.
    return std::min(torque, std::max(power, 0.f) * 1000.f / omega);
}

float VehicleController::steerLock(float v) const {
    const float most = std::max(maxSteerAngle, 0.f);
    const float least = std::clamp(minSteerAngle, 0.f, most);
    // Close to standstill v * v nears zero, and the division below would have nothing sensible to
    // divide by.
    if (std::fabs(v) < 0.1f) return most;
    // The turn whose sideways pull the tyres can just carry: tan(lock) = wheelbase / radius.
    const float held = std::atan(wheelbase_ * sideGrip_ * kGravity / (v * v)) * engine::kRadToDeg + kSlipAllowance;
    // With a wheelbase of 2.5 m and a grip of 1, 10 m/s gives about 13.8 + 4 = 17.8 degrees; 30
    // m/s gives about 5.6, which is raised to the default least of 6.
    return std::clamp(held, least, most);
}

bool VehicleController::ready() const { return body_ && !wheels_.empty(); }

void VehicleController::start() {
    body_ = object().getComponentInParent<engine::Rigidbody>();
    if (wheels.empty())
        for (auto* w : object().getComponentsInChildren<engine::WheelCollider>(true)) wheels.push_back(w);
    if (!body_ || wheels.empty()) {
        if (!warned_)
            log().warn("VehicleController on '" + object().name() + "': " +
                       (body_ ? "no wheels under it" : "no rigid body on it") + "; it drives nothing");
        warned_ = true;
        return;
    }
    if (mass > 0.f) body_->mass = mass;

    // Wheels ahead of the middle (in the body's own frame) steer; left is -x.
    const engine::Transform& bt = body_->transform();
    // The middle is the mean z of the wheels, not the body's origin: wheels at 1.3, 1.3, -1.2 and
    // -1.2 put it at 0.05.
    float middle = 0.f;
    int count = 0;
    for (const auto& ref : wheels)
        if (ref) {
            middle += bt.inverseTransformPoint(ref->transform().position()).z;
            ++count;
        }
    middle = count ? middle / float(count) : 0.f;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::WheelCollider* w = wheels[i].get();
        if (!w) continue;
        const Vec3 local = bt.inverseTransformPoint(w->transform().position());
        // The 1e-3 margin keeps wheels that share one z, up to rounding, from counting as front; a
        // vehicle with only such wheels has none that steer.
        Wheel wheel{w, nullptr, engine::kIdentityQuat, local.z > middle + 1e-3f, local.x < 0.f, true};
        // For Rear the first comparison is false, so the equality holds just for wheels that are
        // not front.
        wheel.driven = drive == DriveType::All || (drive == DriveType::Front) == wheel.front;
        // Models are matched by position in `wheels`, so a null wheel still uses up its slot. A
        // null model in the list means no model, without falling back to the child.
        if (i < wheelModels.size())
            wheel.model = wheelModels[i].get();
        else if (w->object().childCount() > 0)
            wheel.model = &w->object().child(0)->transform();
        if (wheel.model) {
            Vec3 p;
            engine::Quat q;
            w->worldPose(p, q);
            // lateUpdate multiplies the wheel's pose by this offset, so a model whose axes are
            // turned against the wheel's keeps that turn.
            wheel.modelRest = glm::inverse(q) * wheel.model->rotation();
        }
        // The colliders are scaled before sidewaysGrip is summed below, so sideGrip_, and with it
        // the steering lock, already includes `grip`.
        w->forwardGrip *= grip;
        w->sidewaysGrip *= grip;
        wheels_.push_back(wheel);
    }
    float front = 0.f, rear = 0.f, side = 0.f;
    int fronts = 0, rears = 0;
    for (const Wheel& w : wheels_) {
        const float z = bt.inverseTransformPoint(w.collider->transform().position()).z;
        (w.front ? front : rear) += z;
        ++(w.front ? fronts : rears);
        side += w.collider->sidewaysGrip;
    }
    // If no wheel counts as front, wheelbase_ keeps its default of 2.5.
    if (fronts && rears) wheelbase_ = std::max(front / float(fronts) - rear / float(rears), 0.5f);
    sideGrip_ = std::max(side / float(wheels_.size()), 0.05f);
    gear = 1;
    engineRpm = idleRpm;
}

void VehicleController::release() {
    for (const Wheel& w : wheels_) {
        w.collider->motorTorque = 0.f;
        w.collider->brakeTorque = 0.f;
        w.collider->steerAngle = 0.f;
    }
    // Cleared as well, so that steering starts from straight ahead when the component is enabled
    // again.
    steer_ = 0.f;
}

void VehicleController::onDisable() {
    // Rolls freely: no drive, no brake, wheels straight.
    release();
}

void VehicleController::fixedUpdate() {
    if (!ready()) return;
    const float dt = time().frameTime();
    const engine::Transform& bt = body_->transform();
    const Vec3 forward = bt.forward();
    const Vec3 up = bt.up();
    const float v = glm::dot(body_->velocity(), forward);
    speed = kmh(v);

    const float throttleInput = std::clamp(input().axis(engine::Input::kVertical), -1.f, 1.f);
    const float steerInput = std::clamp(input().axis(engine::Input::kHorizontal), -1.f, 1.f);

    // Throttle against the way it rolls is a brake until it has nearly stopped.
    float throttle = 0.f, brake = 0.f;
    if (throttleInput > 0.05f) {
        if (v < -1.f) {
            brake = throttleInput;
        } else {
            throttle = throttleInput;
            // A forward gear is left alone; only coming out of reverse goes back to first.
            if (gear < 1) gear = 1;
        }
    } else if (throttleInput < -0.05f) {
        if (v > 1.f) {
            brake = -throttleInput;
        } else {
            throttle = throttleInput;
            gear = -1;
        }
    }

    // Engine speed follows the driven wheels through the gear (it idles below that).
    float wheelRpm = 0.f;
    int driven = 0;
    for (const Wheel& w : wheels_)
        if (w.driven) {
            wheelRpm += std::fabs(w.collider->rpm());
            ++driven;
        }
    wheelRpm = driven ? wheelRpm / float(driven) : 0.f;
    engineRpm = std::max(idleRpm, wheelRpm * gearRatio(gear));
    shiftTimer_ -= dt;
    if (gear >= 1 && shiftTimer_ <= 0.f) {
        // With five gears an upshift at 5980 of 6500 rpm divides the engine speed by about 1.32,
        // to roughly 4540. That is well above the downshift point of 2925, so the shift does not
        // undo itself.
        if (engineRpm > kUpshiftAt * maxRpm && gear < gears) {
            ++gear;
            shiftTimer_ = kShiftPause;
        } else if (engineRpm < kDownshiftAt * maxRpm && gear > 1) {
            --gear;
            shiftTimer_ = kShiftPause;
        }
        // Worked out again so that the torque below, the sound and the HUD all see the rpm of the
        // gear just chosen.
        engineRpm = std::max(idleRpm, wheelRpm * gearRatio(gear));
    }

    // This local hides the DriveType member of the same name for the rest of the method.
    float drive = 0.f;
    const bool limited = throttle > 0.f ? kmh(v) >= topSpeed : kmh(-v) >= maxReverseSpeed;
    // The sign of the throttle carries into the torque, so reverse pushes backwards although its
    // ratio is positive. The total is shared equally among the driven wheels.
    if (throttle != 0.f && !limited)
        drive = engineTorque(engineRpm) * gearRatio(gear) * kDriveEfficiency * throttle / float(std::max(driven, 1));
    // Without input the vehicle coasts unbraked above 0.5 m/s and is held by the brake below that.
    const bool noInput = throttle == 0.f && brake == 0.f;
    const float brakePerWheel =
        std::max(brakeTorque, 0.f) * (noInput && std::fabs(v) < 0.5f ? kHoldBrake : brake);

    const float target = steerInput * steerLock(v);
    const float turn = std::max(steerSpeed, 0.f) * dt;
    // At 160 degrees per second, a step of 0.02 s moves the wheels by at most 3.2 degrees.
    steer_ = std::clamp(target, steer_ - turn, steer_ + turn);

    bool anyGrounded = false;
    for (const Wheel& w : wheels_) {
        w.collider->motorTorque = w.driven ? drive : 0.f;
        w.collider->brakeTorque = brakePerWheel;
        w.collider->steerAngle = w.front ? steer_ : 0.f;
        anyGrounded = anyGrounded || w.collider->isGrounded();
    }

    antiRollBars();
    body_->addForce(-up * (std::max(downforce, 0.f) * v * v));
    if (!anyGrounded && airStability > 0.f) {
        // Level out in the air: turn the body's up towards the world's, with damping;
        // spinning about the vertical is left alone.
        const Vec3 w = body_->angularVelocity();
        // The length of this product is the sine of the tilt, so the righting pull is strongest
        // with the vehicle on its side and fades to nothing when it is upright or exactly upside
        // down.
        const Vec3 tilt = glm::cross(up, engine::kUp);
        const Vec3 roll = w - engine::kUp * glm::dot(w, engine::kUp);
        body_->addTorque(tilt * (4.f * airStability) - roll * (0.5f * airStability), engine::ForceMode::Acceleration);
    }
}

void VehicleController::antiRollBars() {
    if (antiRoll <= 0.f) return;
    for (bool front : {true, false}) {
        const Wheel* left = nullptr;
        const Wheel* right = nullptr;
        // With several wheels on one side of an axle group, the last one in wheels_ is used.
        for (const Wheel& w : wheels_)
            if (w.front == front) (w.left ? left : right) = &w;
        if (!left || !right) continue;
        // The more compressed side is lifted and the other pulled down, against the roll.
        const float force = (left->collider->compression() - right->collider->compression()) * antiRoll;
        // Compressions of 0.15 m on the left and 0.10 m on the right give 400 N at the default
        // stiffness. A wheel off the ground gets no force, though its partner still does.
        for (const Wheel* w : {left, right}) {
            if (!w->collider->isGrounded()) continue;
            const engine::Transform& t = w->collider->transform();
            body_->addForceAtPosition(t.up() * (w == left ? force : -force), t.position());
        }
    }
}

// Halfway between 900 and 6500 rpm, at 3700, the default pitch is 1.25. Outside that range it
// stays at the nearer end.
float VehicleController::enginePitch(float rpm) const {
    const float span = maxRpm - idleRpm;
    const float f = span > 0.f ? engine::clamp01((rpm - idleRpm) / span) : 0.f;
    return idlePitch + (maxPitch - idlePitch) * f;
}

void VehicleController::lateUpdate() {
    if (auto* sound = engineSound.get()) sound->pitch = enginePitch(engineRpm);
    for (const Wheel& w : wheels_) {
        if (!w.model || !w.model->alive()) continue;
        Vec3 p;
        engine::Quat q;
        w.collider->worldPose(p, q);
        w.model->setPosition(p);
        w.model->setRotation(q * w.modelRest);
    }
}

}  // namespace game
