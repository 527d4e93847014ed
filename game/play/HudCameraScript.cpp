/*
 * Runs one play session: picks the vehicle and level, counts down, keeps the clock and score, and
 * ends the run. awake branches on the stored mode: 1 goes through LStart, which sets up course,
 * spawn pose and time limit, while 2 just shows the vehicle without a clock. The countdown is a
 * chain of routines, each starting the next. LevelComplete, LevelFailed and TimeOver all pass
 * through endRun, store the result in prefs and load the game-over scene.
 */
#include "game/play/HudCameraScript.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/Keys.h"
#include "game/core/Numbering.h"
#include "game/core/Scenes.h"
#include "game/play/PlayLog.h"
#include "game/vehicle/VehicleController.h"

namespace game {

// Set in awake; Autopilot reaches the current level's route through it.
engine::Ref<HudCameraScript> HudCameraScript::instance;

namespace {

// Scene references may be left empty; an empty one is skipped, so callers need no check of their
// own.
void setActive(const engine::Ref<engine::Object>& o, bool active) {
    if (o) o->setActive(active);
}

// Toward zero, kept inside the int range: a huge or broken time must not be
// undefined behaviour.
int wholeSeconds(float s) {
    // Has to come first: every comparison with NaN is false, so it would slip past both bounds and
    // reach the cast.
    if (std::isnan(s)) return 0;
    // The bound is 2^31, which a float holds exactly; INT_MAX itself, one less, has no exact float
    // value.
    if (s >= 2147483648.f) return INT_MAX;
    if (s <= -2147483648.f) return INT_MIN;
    return static_cast<int>(s);
}

}  // namespace

std::string HudCameraScript::place() const {
    return "HudCameraScript on '" + object().name() + "'";
}

std::string HudCameraScript::timeLabel(float seconds) {
    const int s = wholeSeconds(seconds);
    if (seconds < 60.f) return std::to_string(s) + "Sec";
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

// --- Start-up -----------------------------------------------------------------

void HudCameraScript::awake() {
    instance = this;
    gscore = 0;
    setActive(Loading, true);
    setActive(controls, false);
    // Mode 2 needs target for update to follow, but gets no level, spawn pose or time limit, so
    // the time and coin panels are hidden.
    if (prefs().getInt(keys::kModeSelect) == 2) {
        engine::Object* car = chosenCar();
        target = car ? &car->transform() : nullptr;
        if (car) car->setActive(true);
        setActive(timebg, false);
        setActive(coinbg, false);
        setActive(loaderspawnobj, false);
        setActive(Loading, false);
    }
    const int info = prefs().getInt(keys::kInfo);
    startRoutine(two());
    if (info == 0) prefs().setInt(keys::kInfo, 1);
    if (prefs().getInt(keys::kModeSelect) == 1) LStart();
}

// Order matters: target must be set before setVehicleControl, which finds the vehicle through it,
// and levelpref before the course is looked up.
void HudCameraScript::LStart() {
    engine::AudioSystem::of(engine()).setPaused(false);
    setActive(controls, false);
    engine::Object* car = chosenCar();
    target = car ? &car->transform() : nullptr;
    levelpref = checkedLevel(prefs().getInt(keys::kLevel));
    engine::Screen::of(engine()).setSleepTimeout(engine::Screen::kNeverSleep);

    const LevelInfo* chosen = level(levelpref);
    engine::Transform* end = chosen ? chosen->EndPoint.get() : nullptr;
    if (end && end->parent())
        end->parent()->object().setActive(true);
    else
        warnOnce(log(), place() + ": level " + std::to_string(levelpref) +
                            " has no EndPoint under a course root; no course is shown");
    CurrentEndPoint = end ? &end->object() : nullptr;

    Loader = car;
    if (car) car->setActive(true);
    if (loaderspawnobj)
        for (int i = 0; i < loaderspawnobj->childCount(); ++i)
            Spawnpoints.push_back(loaderspawnobj->child(i));

    const int n = checkedLevel(prefs().getInt(keys::kLevel));
    const auto spawn = indexOf(n, Spawnpoints.size());
    engine::Object* pose = spawn && Spawnpoints[*spawn] ? Spawnpoints[*spawn]->child(0) : nullptr;
    if (pose && car) {
        car->transform().setPosition(pose->transform().position());
        car->transform().setRotation(pose->transform().rotation());
    } else if (!pose) {
        warnOnce(log(), place() + ": the spawn point of level " + std::to_string(n) +
                            " has no first child to start from; the vehicle stays where it is");
    }
    if (const LevelInfo* l = level(n)) mytime = l->levelTime;

    setVehicleControl(true);
    setActive(Loading, false);
}

// Turns the stored number, counted from 1, into an entry of Cars: 3 gives Cars[2]. A number
// outside the list falls back to vehicle 1. The result is null when Cars is empty or the entry is,
// so callers must check it.
engine::Object* HudCameraScript::chosenCar() {
    const int stored = prefs().getInt(keys::kVehicle);
    auto index = indexOf(stored, Cars.size());
    if (!index) {
        warnOnce(log(), place() + ": \"Vehicle\" = " + std::to_string(stored) +
                            " is not one of the " + std::to_string(Cars.size()) +
                            " vehicles in Cars; driving vehicle 1");
        index = indexOf(1, Cars.size());
        if (!index) return nullptr;
    }
    engine::Object* car = Cars[*index].get();
    if (!car) warnOnce(log(), place() + ": Cars entry " + std::to_string(*index) + " is empty");
    return car;
}

int HudCameraScript::checkedLevel(int number) {
    const std::size_t spawns =
        loaderspawnobj ? static_cast<std::size_t>(loaderspawnobj->childCount()) : 0;
    // A level needs both its data and a spawn point, so the shorter list decides: with 10 levels
    // and 8 spawn points, level 9 is replaced by 1.
    const std::size_t count = std::min(levels.size(), spawns);
    if (indexOf(number, count)) return number;
    warnOnce(log(), place() + ": \"Level\" = " + std::to_string(number) + " is not one of the " +
                        std::to_string(count) + " levels of this scene; playing level 1");
    // Returned even when the scene has no levels at all, which is why LStart still checks each
    // lookup made with it.
    return 1;
}

// Null for a number outside the list. The pointer leads into levels itself, so don't hold it
// across a change to that list.
const LevelInfo* HudCameraScript::level(int number) const {
    const auto i = indexOf(number, levels.size());
    return i ? &levels[*i] : nullptr;
}

void HudCameraScript::setVehicleControl(bool on) {
    engine::Object* car = target ? &target->object() : nullptr;
    if (!car) return;
    if (auto* driver = car->getComponent<VehicleController>())
        driver->setEnabled(on);
    else
        warnOnce(log(),
                 place() + ": vehicle '" + car->name() + "' has no VehicleController to switch");
}

// --- Countdown ----------------------------------------------------------------

engine::Routine HudCameraScript::two() {
    co_await engine::WaitRealSeconds{1};
    setActive(Loading, false);
    if (GoText) GoText->text = "2";
    startRoutine(three());
}

engine::Routine HudCameraScript::three() {
    co_await engine::WaitRealSeconds{1};
    if (GoText) GoText->text = "1";
    startRoutine(Go());
}

engine::Routine HudCameraScript::Go() {
    co_await engine::WaitRealSeconds{1};
    if (GoText) GoText->text = "GO";
    startRoutine(HideShow());
}

engine::Routine HudCameraScript::HideShow() {
    co_await engine::WaitRealSeconds{1};
    if (GoText) GoText->object().setActive(false);
    setActive(counter, false);
    setActive(controls, true);
}

// --- Every frame --------------------------------------------------------------

void HudCameraScript::update() {
    // This object sits where the vehicle is, and ResetCar1 relies on that position.
    if (target) transform().setPosition(target->position());
    if (prefs().getInt(keys::kModeSelect) == 1) TimeCalcultion();
}

void HudCameraScript::TimeCalcultion() {
    if (!(mytime >= 0.f)) {  // below 0, or not a number
        TimeOver();
        return;
    }
    // Tested before it is reduced, so the run ends one update after the clock drops below 0: 0.01
    // s less a 0.02 s frame shows "0Sec", and the next update calls TimeOver.
    mytime -= time().frameTime();
    if (timeRemaning) timeRemaning->text = timeLabel(mytime);
}

void HudCameraScript::scoreadd() {
    gscore += 10;
    if (scoreshow) scoreshow->text = std::to_string(gscore);
}

// --- Run end ------------------------------------------------------------------

bool HudCameraScript::endRun() {
    if (runEnded_) return false;
    runEnded_ = true;
    return true;
}

void HudCameraScript::LevelComplete() {
    if (!endRun()) {
        warnOnce(log(), place() + ": the run has already ended; LevelComplete ignored");
        return;
    }
    prefs().setInt(keys::kEarning, gscore);
    // The time left, in whole seconds: 41.8 is stored as 41.
    prefs().setInt(keys::kTime, wholeSeconds(mytime));
    setActive(controls, false);
    prefs().setString(keys::kGameOver, outcome::kLevelComplete);
    scenes().load(scenes::kGameOver, engine::LoadMode::Sync);
}

void HudCameraScript::LevelFailed() {
    if (!endRun()) {
        warnOnce(log(), place() + ": the run has already ended; LevelFailed ignored");
        return;
    }
    gameOver = true;
    setActive(controls, false);
    // Zeros replace whatever an earlier completed run stored under these keys.
    prefs().setInt(keys::kEarning, 0);
    prefs().setInt(keys::kTime, 0);
    prefs().setString(keys::kGameOver, outcome::kCrash);
    scenes().load(scenes::kGameOver, engine::LoadMode::Sync);
}

void HudCameraScript::TimeOver() {
    if (!endRun()) {
        warnOnce(log(), place() + ": the run has already ended; TimeOver ignored");
        return;
    }
    gameOver = true;
    prefs().setInt(keys::kEarning, 0);
    prefs().setInt(keys::kTime, 0);
    prefs().setString(keys::kGameOver, outcome::kTimeUp);
    scenes().load(scenes::kGameOver, engine::LoadMode::Sync);
}

// --- Buttons ------------------------------------------------------------------

void HudCameraScript::pauseFunction() {
    playClickSound();
    setVehicleControl(false);
    setActive(controls, false);
    isPause = true;
    time().setTimeScale(0.f);
    engine::AudioSystem::of(engine()).setPaused(true);
    setActive(pauseMenu, true);
}

// Undoes each step of pauseFunction. The time scale goes to 1, not to a remembered earlier value.
void HudCameraScript::resumeFunction() {
    playClickSound();
    setVehicleControl(true);
    setActive(controls, true);
    isPause = false;
    engine::AudioSystem::of(engine()).setPaused(false);
    setActive(pauseMenu, false);
    time().setTimeScale(1.f);
}

void HudCameraScript::restart() {
    playClickSound();
    // Must be restored before Wait starts: that routine waits in game seconds, which stand still
    // at the scale of 0 set by pauseFunction.
    time().setTimeScale(1.f);
    setActive(Loading, true);
    startRoutine(Wait());
}

void HudCameraScript::Menu() {
    playClickSound();
    time().setTimeScale(1.f);
    setActive(Loading, true);
    startRoutine(menuWait());
}

engine::Routine HudCameraScript::Wait() {
    co_await engine::WaitSeconds{2};
    scenes().load(scenes::kGamePlay, engine::LoadMode::Async);
}

engine::Routine HudCameraScript::menuWait() {
    co_await engine::WaitSeconds{2};
    scenes().load(scenes::kMainMenu, engine::LoadMode::Async);
}

void HudCameraScript::ResetCar1() {
    // Lifts from this object's position, which follows the vehicle in update, so repeated calls
    // within one frame don't add up to more than 3 units. Rotation and velocity are not set here.
    if (target) target->setPosition(transform().position() + engine::Vec3(0.f, 3.f, 0.f));
}

void HudCameraScript::OnclickInfo() {
    playClickSound();
    startRoutine(two());
}

void HudCameraScript::playClickSound() {
    if (auto* source = object().getComponent<engine::AudioSource>())
        source->playOneShot(click);
    else
        warnOnce(log(), place() + ": no AudioSource on it to play the click");
}

}  // namespace game
