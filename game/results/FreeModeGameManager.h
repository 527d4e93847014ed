#pragma once
// The free-drive scene: drives the chosen vehicle from the scene's start pose
// with no course or time limit. Buttons cycle three camera views, pause and
// resume, lift a stuck vehicle, end the drive as completed or skipped (handing
// over to the results scene), restart, go to the menu and store a setting.

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Toggle.h"
#include "game/vehicle/SmoothFollowCSharp.h"

namespace game {

class FreeModeGameManager : public engine::Component {
public:
    engine::Ref<engine::Object> pauseMenu;
    engine::Ref<engine::Object> Vehicle;
    engine::Ref<engine::Object> OutSideCamera;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Toggle> settingtoggle;
    engine::Ref<engine::Toggle> settingtoggle1;
    bool ispress = false;
    engine::Ref<engine::Object> cameradash;
    engine::Ref<engine::Object> maincamea;
    engine::Ref<engine::Object> greencam;
    engine::Ref<engine::Object> Dashboard;
    engine::Ref<engine::Object> blackcam;
    engine::Ref<engine::Object> CameraTarget;
    bool isPause = false;
    int cameraPosition = 0;
    engine::AudioClipRef click;
    engine::Ref<engine::Object> Loading;
    engine::Ref<engine::Object> Loader;
    std::vector<engine::Ref<engine::Object>> BicycleList;
    std::vector<engine::Ref<engine::Transform>> vehicles;
    engine::Ref<engine::Transform> levelstart;
    engine::Ref<SmoothFollowCSharp> smoothFollowScript;

    static engine::Ref<FreeModeGameManager> instance;

    void awake() override;
    void start() override;
    void update() override;

    void switchCameraFunction();
    void PauseButton();
    void pauseFunction();
    void resumeFunction();
    void skipLevelButtonClick();
    void skipLevelyesButton();
    void skipLevelNoButton();
    void LevelComplete();
    void ResetCar1();
    void restart();
    void Menu();
    void SettingTootgle();

    void playClickSound();
    engine::Routine Wait();

private:
    void setChase(float distance, float height);
    [[maybe_unused]] bool isLevelSeven = false;
};

}  // namespace game
