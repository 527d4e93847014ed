/*
 * Sorts trigger entries by the entered object's tag and turns them into sounds, points, effects or
 * a run end, reaching the controller through HudCameraScript::instance. The later steps run on
 * delays: the finish freezes the vehicle and then completes the run, while a ball hit clears its
 * effect and destroys the ball. Those steps find their objects in carr, currtparticle and des, so
 * the entry handler fills these before it starts them. Without a controller only the steps that
 * need it are skipped, and the others still run.
 */
#include "game/play/checkp.h"

#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Keys.h"
#include "game/core/Tags.h"
#include "game/play/HudCameraScript.h"
#include "game/play/PlayLog.h"
#include "game/vehicle/VehicleController.h"
#include "game/vehicle/ballonmovement.h"

namespace game {

namespace {
// Balloon trigger names, by entry of the balloon register.
constexpr std::array<const char*, 5> kBalloonTriggers = {"c1b1", "c2b2", "c3b3", "c4b4", "c5b5"};
constexpr float kFreezeDelay = 1.f;     // seconds after the finish
// Counted from the crossing, not from the freeze, so the vehicle stands still for about six
// seconds before the run completes.
constexpr double kCompleteDelay = 7.0;  // seconds after the finish
constexpr double kHitEffectTime = 0.5;
}  // namespace

void checkp::missing(const std::string& what) {
    warnOnce(log(), "checkp on '" + object().name() + "': " + what);
}

// `step` names the skipped action in the log. As warnOnce compares whole lines, each different
// step gets its own warning.
HudCameraScript* checkp::controller(const char* step) {
    HudCameraScript* hud = HudCameraScript::instance.get();
    if (!hud) missing(std::string("no level controller in the scene; ") + step + " skipped");
    return hud;
}

void checkp::start() {
    // Audio pause and time scale outlast a scene load, so a run left while paused would otherwise
    // start silent and frozen.
    engine::AudioSystem::of(engine()).setPaused(false);
    if (auto* body = object().getComponent<engine::Rigidbody>())
        body->isKinematic = false;
    else
        missing("no Rigidbody on the vehicle");
    time().setTimeScale(1.f);
    levelPrefs = prefs().getInt(keys::kLevel);
}

void checkp::onTriggerEnter(engine::Collider& other) {
    engine::Object& entered = other.object();
    if (entered.compareTag(tags::kCheckPoint)) {
        if (checkpoint) checkpoint->play();
        if (HudCameraScript* hud = controller("the checkpoint's points")) hud->scoreadd();
        entered.setActive(false);
        ++count;
    }
    if (entered.compareTag(tags::kFinish)) {
        carr = &object();
        if (HudCameraScript* hud = controller("hiding the controls"))
            if (hud->controls) hud->controls->setActive(false);
        // The freeze is called by its registered name, the completion as a routine; both delays
        // start at this crossing.
        invoke("waittorig", kFreezeDelay);
        startRoutine(waitfor());
    }
    if (entered.compareTag(tags::kBall)) {
        if (ballhit) ballhit->play();
        if (HudCameraScript* hud = controller("the ball's points")) hud->scoreadd();
        // Kept for wait(), which destroys the ball later; hiding it now takes it out of play at
        // once.
        des = &entered;
        entered.setActive(false);
        if (particls.empty()) {
            missing("particls is empty; ball hits show no effect");
        } else {
            // The index is used unchecked, which relies on the upper bound being excluded: three
            // effects give 0 to 2.
            index = random().range(0, static_cast<int>(particls.size()));
            currtparticle = particls[static_cast<std::size_t>(index)];
            if (currtparticle) currtparticle->setActive(true);
        }
        startRoutine(waitparticl());
        startRoutine(wait());
    }
    if (entered.compareTag(tags::kFail))
        if (HudCameraScript* hud = controller("failing the run")) hud->LevelFailed();
    if (entered.compareTag(tags::kBalloon))
        for (std::size_t i = 0; i < kBalloonTriggers.size(); ++i)
            if (entered.name() == kBalloonTriggers[i]) showBalloon(i);
}

// `entry` is the trigger's place in kBalloonTriggers, so "c3b3" gives entry 2 and shows
// ballons[2]. A short list or an empty slot is logged instead of being indexed.
void checkp::showBalloon(std::size_t entry) {
    ballonmovement* balloons = ballonmovement::instance.get();
    if (!balloons)
        missing("no ballonmovement in the scene; balloons stay hidden");
    else if (entry >= balloons->ballons.size() || !balloons->ballons[entry])
        missing("ballonmovement has no balloon " + std::to_string(entry) + " to show");
    else
        balloons->ballons[entry]->setActive(true);
}

// Does nothing until a finish crossing has set carr. Switching off the controller stops the
// driving, and the kinematic body then ignores forces and gravity, so the vehicle cannot roll on;
// start() clears that flag for a new run.
void checkp::waittorig() {
    engine::Object* car = carr.get();
    if (!car) return;
    if (auto* driver = car->getComponent<VehicleController>())
        driver->setEnabled(false);
    else
        missing("no VehicleController on the vehicle to switch off at the finish");
    if (auto* body = car->getComponent<engine::Rigidbody>())
        body->isKinematic = true;
    else
        missing("no Rigidbody on the vehicle to hold still at the finish");
    if (engine::Object* shown = car->child(0))
        shown->setActive(true);
    else
        missing("the vehicle has no first child to show at the finish");
}

// The controller is looked up after the wait, not before it, so the pointer is current when the
// run completes.
engine::Routine checkp::waitfor() {
    co_await engine::WaitSeconds{kCompleteDelay};
    if (HudCameraScript* hud = controller("completing the run")) hud->LevelComplete();
}

engine::Routine checkp::waitparticl() {
    co_await engine::WaitSeconds{kHitEffectTime};
    if (currtparticle) currtparticle->setActive(false);
}

engine::Routine checkp::wait() {
    co_await engine::WaitSeconds{kHitEffectTime};
    if (des) world().destroy(des.get());
}

}  // namespace game
