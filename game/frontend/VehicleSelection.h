#pragma once
// The garage, second screen of "Main Menu": one vehicle shown at a time, the
// arrows, a lock and a buy button on vehicles not owned, purchase with coins,
// and the forward button that stores the chosen vehicle and opens the level
// and mode selection.

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/vehicle/SmoothCameraFollow.h"

namespace game {

class VehicleSelection : public engine::Component {
public:
    // The garage last created; nothing reads it.
    static engine::Ref<VehicleSelection> insatance;

    engine::AudioClipRef click;
    engine::AudioClipRef SettingsClick;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Text> totalEarningTxt;
    engine::Ref<engine::Text> vehiclepricetxt;
    engine::Vec3 cameraOffset{0.f};
    engine::Ref<engine::Object> lockedImage;
    int activeObjectIdx = 0;
    engine::Ref<engine::Object> rightButton;
    engine::Ref<engine::Object> leftButton;
    std::vector<engine::Ref<engine::Object>> vehicleList;
    std::vector<engine::Ref<engine::Object>> vehicles;
    std::vector<int> vehicleprice;
    int Vehicle2Price = 0;
    int Vehicle3Price = 0;
    int Vehicle4Price = 0;
    int Vehicle5Price = 0;
    int Vehicle6Price = 0;
    engine::Ref<engine::Object> unlockDialog;
    engine::Ref<engine::Object> insuficientCash;
    engine::Ref<engine::Object> vehcicleselectionPanel;
    engine::Ref<engine::Object> vehicleSelectionScript;
    engine::Ref<engine::Object> mainMenuPanel;
    engine::Ref<engine::Object> mainMenuScript;
    engine::Ref<engine::Object> modeSelect;
    engine::Ref<engine::Object> LevelSelectionScript;
    engine::Ref<engine::Object> loading;
    engine::Ref<engine::Object> buyBtn;
    engine::Ref<engine::Object> backbutton;
    engine::Ref<engine::Object> rewardfailed;
    engine::Ref<engine::Object> rewardsucceded;
    engine::Ref<engine::Object> cars;
    engine::Ref<engine::Object> freecashbtn;
    engine::Ref<engine::Object> rewardbtn;
    engine::Ref<SmoothCameraFollow> lerp;

    // True while the vehicle shown is not owned; refreshed every frame.
    bool isLocked = false;

    void awake() override;
    void onEnable() override;
    void update() override;

    void LeftFun();
    void RightFun();
    void NextBtnFun();
    void BackButtonFun();
    void UnlockYesFun();
    void UnlockNoBtn();
    void CashOKBtnFun();
    void showAd();
    void freecoin();
    void Givereward();
    void rewardBtnFun();

private:
    void setLeftRightButtons(int number, int min, int max);
    void setLocks();
    void showDialogs();
    void unlockFunction();
    void hideAll(const std::vector<engine::Ref<engine::Object>>& list);
    void showOne(const std::vector<engine::Ref<engine::Object>>& list, int position);
    void showPrice();
    void showBalance();
    // The price charged for the vehicle at a garage position; none for position 0 and
    // past the six vehicles, and none (logged) for a price below 0 in the scene.
    std::optional<int> chargedPrice(int position);
    bool owned(int position) const;
    void playClickSound();
    void SettingsClickSound();
};

}  // namespace game
