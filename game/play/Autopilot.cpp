#include "game/play/Autopilot.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/core/Tags.h"
#include "game/vehicle/VehicleController.h"

namespace game {

namespace {
constexpr double kStuckAfter = 2.0;    // seconds without getting closer
constexpr double kLiftEvery = 5.0;     // seconds between lifts at the least
constexpr double kReverseFor = 1.5;    // seconds of backing out
constexpr float kProgressStep = 1.0f;  // metres closer that count as progress
}  // namespace

void Autopilot::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!on) release();
    lastTarget_ = nullptr;
}

void Autopilot::sceneLoaded() {
    lastTarget_ = nullptr;
    reverseUntil_ = -1.0;
    uprightLostSince_ = -1.0;
}

void Autopilot::release() {
    engine_.input().setAxis(engine::Input::kVertical, 0.f);
    engine_.input().setAxis(engine::Input::kHorizontal, 0.f);
}

engine::Object* Autopilot::vehicle() const {
    for (engine::Object* o : engine_.world().findAllWithTag(tags::kPlayer)) {
        auto* c = o->getComponent<VehicleController>();
        if (c && o->getComponent<engine::Rigidbody>()) return o;
    }
    return nullptr;
}

engine::Object* Autopilot::target() const {
    // Only the next checkpoint is shown; after the last one, the end point with its finish.
    if (engine::Object* c = engine_.world().findWithTag(tags::kCheckPoint)) return c;
    if (engine::Object* f = engine_.world().findWithTag(tags::kFinish)) return f;
    return engine_.world().findWithTag(tags::kEndPoint);
}

void Autopilot::pressLift() {
    for (engine::Button* b : engine_.world().findComponents<engine::Button>()) {
        if (!b->interactable || !b->isActiveAndEnabled()) continue;
        for (const auto& binding : b->onClick) {
            if (binding.op == "ResetCar1") {
                b->press();
                ++lifts_;
                return;
            }
        }
    }
}

void Autopilot::endFrame() {
    if (!enabled_) return;
    engine::Object* car = vehicle();
    engine::Object* goal = target();
    auto* controller = car ? car->getComponent<VehicleController>() : nullptr;
    if (!car || !goal || !controller || !controller->isActiveAndEnabled()) {
        release();
        return;
    }
    const double now = engine_.time().realTime();
    const engine::Transform& t = car->transform();
    const engine::Vec3 toGoal = goal->transform().position() - t.position();
    const engine::Vec3 flat(toGoal.x, 0.f, toGoal.z);
    const float distance = glm::length(flat);

    if (lastTarget_.get() != goal) {
        lastTarget_ = goal;
        bestDistance_ = distance;
        lastProgress_ = now;
    } else if (distance < bestDistance_ - kProgressStep) {
        bestDistance_ = distance;
        lastProgress_ = now;
    }

    // Upside down or on its side for a while: only the lift helps.
    const bool upright = t.up().y > 0.4f;
    if (upright) {
        uprightLostSince_ = -1.0;
    } else if (uprightLostSince_ < 0.0) {
        uprightLostSince_ = now;
    }
    const bool stuck = now - lastProgress_ > kStuckAfter;
    const bool capsized = uprightLostSince_ >= 0.0 && now - uprightLostSince_ > kStuckAfter;
    const bool reversing = now < reverseUntil_;
    if ((stuck || capsized) && !reversing) {
        const bool backedOutLately = reverseUntil_ > 0.0 && now - reverseUntil_ < 2.0 * kStuckAfter;
        if (capsized || backedOutLately) {
            if (now - lastLift_ >= kLiftEvery) {
                pressLift();
                lastLift_ = now;
                lastProgress_ = now;
                bestDistance_ = distance;
            }
        } else {
            // First back out; progress counts again from where the reverse leaves it.
            reverseUntil_ = now + kReverseFor;
            lastProgress_ = reverseUntil_;
            bestDistance_ = 1e9f;
        }
    }

    const engine::Vec3 local = t.inverseTransformDirection(toGoal);
    const float angle = std::atan2(local.x, local.z) * engine::kRadToDeg;  // + right
    float steer = engine::clampf(angle / fullLockAngle, -1.f, 1.f);
    auto* body = car->getComponent<engine::Rigidbody>();
    const float speed = glm::length(body->velocity());

    float throttle;
    if (now < reverseUntil_) {
        throttle = -1.f;
        steer = -steer;  // back out turning the other way
    } else if (std::fabs(angle) > 110.f && speed < 4.f && distance > 6.f) {
        // The goal is behind: back round towards it.
        throttle = -1.f;
        steer = angle > 0 ? -1.f : 1.f;
    } else {
        const float turn = engine::clamp01((std::fabs(angle) - 10.f) / 50.f);
        const float wanted = cruiseSpeed + (cornerSpeed - cruiseSpeed) * turn;
        throttle = speed < wanted ? 1.f : (speed > wanted + 4.f ? -1.f : 0.f);
    }
    engine_.input().setAxis(engine::Input::kVertical, throttle);
    engine_.input().setAxis(engine::Input::kHorizontal, steer);
}

}  // namespace game
