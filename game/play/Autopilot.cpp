#include "game/play/Autopilot.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/core/Tags.h"
#include "game/play/HudCameraScript.h"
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
    // The one found last serves while it stays in play: a search of the whole scene every frame is not free.
    if (vehicle_ && vehicle_->activeInHierarchy()) return vehicle_.get();
    vehicle_ = nullptr;
    for (engine::Object* o : engine_.world().findAllWithTag(tags::kPlayer)) {
        auto* c = o->getComponent<VehicleController>();
        if (c && o->getComponent<engine::Rigidbody>()) {
            vehicle_ = o;
            break;
        }
    }
    return vehicle_.get();
}

engine::Object* Autopilot::target() const {
    // Only the next checkpoint is shown, and it is hidden once passed; after the
    // last one, the end point with its finish. So a goal serves until it goes.
    if (target_ && target_->activeInHierarchy()) return target_.get();
    engine::Object* goal = engine_.world().findWithTag(tags::kCheckPoint);
    if (!goal) goal = engine_.world().findWithTag(tags::kFinish);
    if (!goal) goal = engine_.world().findWithTag(tags::kEndPoint);
    target_ = goal;
    return goal;
}

float Autopilot::turnAt(const engine::Object& goal, const engine::Vec3& from) const {
    const HudCameraScript* hud = HudCameraScript::instance.get();
    const LevelInfo* level = hud ? hud->level(hud->levelpref) : nullptr;
    if (!level) return 0.f;
    const auto& route = level->checkPoints;
    for (std::size_t i = 0; i < route.size(); ++i) {
        if (!route[i] || &route[i]->object() != &goal) continue;
        const engine::Transform* next = i + 1 < route.size() ? route[i + 1].get() : level->EndPoint.get();
        if (!next) return 0.f;
        const engine::Vec3 at = goal.transform().position();
        const engine::Vec3 in(at.x - from.x, 0.f, at.z - from.z);
        const engine::Vec3 out(next->position().x - at.x, 0.f, next->position().z - at.z);
        if (glm::length(in) < 1.f || glm::length(out) < 1.f) return 0.f;
        const float c = glm::dot(glm::normalize(in), glm::normalize(out));
        return std::acos(engine::clampf(c, -1.f, 1.f)) * engine::kRadToDeg;
    }
    return 0.f;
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
        legFrom_ = lastTarget_ ? lastTarget_->transform().position() : t.position();
        lastTarget_ = goal;
        bestDistance_ = distance;
        lastProgress_ = now;
    } else if (distance < bestDistance_ - kProgressStep) {
        bestDistance_ = distance;
        lastProgress_ = now;
    }

    auto* body = car->getComponent<engine::Rigidbody>();
    const float speed = glm::length(body->velocity());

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

    // The point to steer for: on the line, ahead of where the car is along it.
    engine::Vec3 aim = goal->transform().position();
    const engine::Vec3 leg(aim.x - legFrom_.x, 0.f, aim.z - legFrom_.z);
    const float legLength = glm::length(leg);
    if (legLength > 1.f) {
        const engine::Vec3 along = leg / legLength;
        const engine::Vec3 fromStart(t.position().x - legFrom_.x, 0.f, t.position().z - legFrom_.z);
        const float ahead = glm::dot(fromStart, along) + std::max(lookAhead, speed * lookAheadTime);
        if (ahead < legLength) aim = legFrom_ + along * ahead;
    }
    const engine::Vec3 local = t.inverseTransformDirection(aim - t.position());
    const float angle = std::atan2(local.x, local.z) * engine::kRadToDeg;  // + right
    // Steering against the swing as well as towards the aim, as a driver does when
    // the tail starts to go: the car settles on the line instead of weaving.
    const float yawRate = body->angularVelocity().y * engine::kRadToDeg;  // + turning right
    float steer = engine::clampf((angle - steerDamping * yawRate) / fullLockAngle, -1.f, 1.f);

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
        float wanted = cruiseSpeed + (cornerSpeed - cruiseSpeed) * turn;
        // A sharp turn at the goal: arrive at a speed the car can turn at.
        const float ahead = turnAt(*goal, legFrom_);
        const float atGoal = cruiseSpeed + (cornerSpeed - cruiseSpeed) * engine::clamp01((ahead - 15.f) / 65.f);
        if (atGoal < wanted && distance < (speed * speed - atGoal * atGoal) / (2.f * braking) + 8.f)
            wanted = atGoal;
        throttle = speed < wanted ? 1.f : (speed > wanted * 1.15f + 0.5f ? -1.f : 0.f);
    }
    engine_.input().setAxis(engine::Input::kVertical, throttle);
    engine_.input().setAxis(engine::Input::kHorizontal, steer);
}

}  // namespace game
