#pragma once
// The first screen of "Main Menu": the way to the garage, the rate dialog on
// every third showing until the player rates, the store links and the exit
// dialog, which stays up while the back key is held.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "game/vehicle/SmoothCameraFollow.h"

namespace game {

class MainMenu : public engine::Component {
public:
    engine::Ref<engine::Camera> maincamera;
    engine::Ref<engine::Object> Loading;
    engine::Ref<engine::Object> VehicleSelction;
    engine::Ref<engine::Object> MainMenupanel;
    engine::Ref<engine::Object> vehicleselectionscript;
    engine::Ref<engine::Object> mainmenuscript;
    engine::Ref<engine::Object> cars;
    engine::AudioClipRef click;
    engine::Ref<engine::Object> exitdialoge;
    engine::Ref<engine::Object> RateUsDialog;
    engine::Ref<SmoothCameraFollow> lerp;

    void awake() override;
    void onEnable() override;
    void update() override;

    void Play();
    void RateUsButton();
    void laterDialogButton();
    void RateUsLink();
    void MoreAppsButton();
    void ExitDialogYesButton();
    void ExitDialogNoButton();
    void ShowRateDialog();

private:
    void playClickSound();
    void openRateLink();
};

}  // namespace game
