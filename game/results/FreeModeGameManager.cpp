/*
 * Runs a free drive from the choice of vehicle to the scene change that ends it. start() turns the
 * saved vehicle number into one index for two parallel lists, and update() then copies the chosen
 * vehicle's position to this object, which ResetCar1() builds on. Pausing and the skip question
 * stop the time scale, so the methods that leave the scene set it back to 1 first. The outcome,
 * coins and time reach the results scene through preferences, written before the load.
 */
#include "game/results/FreeModeGameManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Keys.h"
#include "game/core/Numbering.h"
#include "game/core/Scenes.h"
#include "game/core/Tags.h"

namespace game {

namespace {

constexpr double kRestartWait = 2.0;
constexpr int kCompletionCoins = 150;
constexpr float kLiftHeight = 3.f;

// Chase camera distance and height of the far and near views.
constexpr float kFarDistance = 8.18f;
constexpr float kFarHeight = 4.62f;
constexpr float kNearDistance = 5.2f;
constexpr float kNearHeight = 5.82f;

void setActive(const engine::Ref<engine::Object>& o, bool active) {
    if (o) o->setActive(active);
}

}  // namespace

engine::Ref<FreeModeGameManager> FreeModeGameManager::instance;

void FreeModeGameManager::awake() { instance = this; }

void FreeModeGameManager::start() {
    const int number = prefs().getInt(keys::kVehicle);
    // One index serves both lists, so the shorter one sets the limit: with 5 entries in
    // BicycleList and 4 in vehicles, number 5 is refused although BicycleList has it.
    auto index = indexOf(number, std::min(BicycleList.size(), vehicles.size()));
    if (!index) {
        // Vehicle 1 is always owned; an unknown number must not leave the drive without a vehicle.
        log().warn("FreeModeGameManager on '" + object().name() + "': \"" + keys::kVehicle + "\" is " +
                   std::to_string(number) + ", not one of the " + std::to_string(BicycleList.size()) +
                   " vehicles of BicycleList and " + std::to_string(vehicles.size()) +
                   " of vehicles; driving vehicle 1");
        index = indexOf(1, std::min(BicycleList.size(), vehicles.size()));
    }
    // Still empty if either list has no entries; target and Loader then keep what the scene gave
    // them.
    if (index) {
        target = vehicles[*index];
        Loader = BicycleList[*index];
    }
    engine::Screen::of(engine()).setSleepTimeout(engine::Screen::kNeverSleep);
    if (Loader) {
        Loader->setActive(true);
        if (levelstart) {
            Loader->transform().setPosition(levelstart->position());
            Loader->transform().setRotation(levelstart->rotation());
        }
    }
    // Stays null without an outside camera or without that component on it, and setChase() then
    // does nothing.
    smoothFollowScript = nullptr;
    if (OutSideCamera)
        smoothFollowScript = dynamic_cast<SmoothFollowCSharp*>(OutSideCamera->getComponent("SmoothFollowCSharp"));
    // cameraPosition names the view that the next switch will apply, so 1 here makes the call
    // below show the far view and leaves 2 waiting for the first press.
    cameraPosition = 1;
    switchCameraFunction();
}

void FreeModeGameManager::update() {
    if (target) transform().setPosition(target->position());
}

// Applies the view in cameraPosition and stores the following one, in the order 1, 2, 3, 1. A
// value outside that range changes no view.
void FreeModeGameManager::switchCameraFunction() {
    playClickSound();
    CameraTarget = world().findWithTag(tags::kMainCamera);
    switch (cameraPosition) {
        case 1:
            setActive(maincamea, true);
            setActive(cameradash, false);
            setActive(greencam, false);
            setActive(blackcam, false);
            setChase(kFarDistance, kFarHeight);
            cameraPosition = 2;
            break;
        // The near view reuses the camera objects that case 1 switched on, so only the chase
        // distances change.
        case 2:
            setChase(kNearDistance, kNearHeight);
            cameraPosition = 3;
            break;
        case 3:
            setActive(maincamea, false);
            setActive(cameradash, true);
            setActive(greencam, true);
            setActive(blackcam, true);
            cameraPosition = 1;
            break;
        default: break;
    }
}

void FreeModeGameManager::PauseButton() {
    playClickSound();
    pauseFunction();
}

void FreeModeGameManager::pauseFunction() {
    isPause = true;
    time().setTimeScale(0.f);
    setActive(pauseMenu, true);
}

void FreeModeGameManager::resumeFunction() {
    isPause = false;
    setActive(pauseMenu, false);
    time().setTimeScale(1.f);
}

// Stops the time while the player decides, without setting isPause or opening the pause menu.
void FreeModeGameManager::skipLevelButtonClick() {
    playClickSound();
    time().setTimeScale(0.f);
}

void FreeModeGameManager::skipLevelyesButton() {
    time().setTimeScale(1.f);
    prefs().setInt(keys::kEarning, 0);
    prefs().setInt(keys::kTime, 0);
    prefs().setString(keys::kGameOver, outcome::kLevelSkipped);
    scenes().load(scenes::kGameOver, engine::LoadMode::Sync);
}

// Goes through resumeFunction() so that a pause menu open behind the question closes as well.
void FreeModeGameManager::skipLevelNoButton() {
    time().setTimeScale(1.f);
    resumeFunction();
}

void FreeModeGameManager::LevelComplete() {
    // Reached from a paused screen, a time scale of 0 would hold the results
    // screen's waits for ever.
    time().setTimeScale(1.f);
    prefs().setInt(keys::kEarning, kCompletionCoins);
    // A free drive has no time limit; 0 keeps an earlier run's time off the results screen.
    prefs().setInt(keys::kTime, 0);
    prefs().setString(keys::kGameOver, outcome::kLevelComplete);
    scenes().load(scenes::kGameOver, engine::LoadMode::Sync);
}

// Lifts the vehicle from the position update() last copied: at height 1 it goes to 4. Its rotation
// is left alone.
void FreeModeGameManager::ResetCar1() {
    if (target) target->setPosition(transform().position() + engine::Vec3(0.f, kLiftHeight, 0.f));
}

void FreeModeGameManager::restart() {
    playClickSound();
    // Must come before the routine starts, because a time scale of 0 would hold its 2-second wait.
    time().setTimeScale(1.f);
    setActive(Loading, true);
    startRoutine(Wait());
}

void FreeModeGameManager::Menu() {
    playClickSound();
    time().setTimeScale(1.f);
    scenes().load(scenes::kMainMenu, engine::LoadMode::Sync);
}

void FreeModeGameManager::SettingTootgle() {
    if (settingtoggle) prefs().setInt(keys::kControl, settingtoggle->isOn ? 1 : 0);
}

void FreeModeGameManager::playClickSound() {
    if (auto* source = object().getComponent<engine::AudioSource>()) {
        source->playOneShot(click);
        return;
    }
    log().warn("FreeModeGameManager on '" + object().name() + "': no AudioSource to play the click on");
}

engine::Routine FreeModeGameManager::Wait() {
    co_await engine::WaitSeconds{kRestartWait};
    scenes().load(scenes::kFreeMode, engine::LoadMode::Sync);
}

void FreeModeGameManager::setChase(float distance, float height) {
    if (!smoothFollowScript) return;
    smoothFollowScript->distance = distance;
    smoothFollowScript->height = height;
}

}  // namespace game
