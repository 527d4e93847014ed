/*
 * Binds the front-end components to the text names by which the engine can find them: each
 * component gets a type name, its fields are tied to member pointers and its callable operations
 * to methods. The strings and the C++ names are independent, so renaming a member leaves its
 * registered text as it was, and whatever refers to that text keeps working only while the string
 * stays put. Odd spellings therefore belong to the names and have to be kept. Private helpers and
 * the routines they start are left out, since the classes call those directly.
 */
#include "game/frontend/FrontendTypes.h"

#include "engine/Reflection.h"
#include "game/frontend/GDPRScript.h"
#include "game/frontend/Levelselection.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/SceenChange.h"
#include "game/frontend/ScrollRectSnap.h"
#include "game/frontend/SplashController.h"
#include "game/frontend/VehicleSelection.h"

namespace game {

// Member pointers are taken from outside the classes, so a field or method listed here has to stay
// accessible: making it private stops this function from compiling.
void registerFrontendTypes(engine::TypeRegistry& r) {
    // PlayScene is registered along with the button handlers because GDPRScript passes that very
    // text to invoke() for its delayed scene change. Rename the op and both invoke() calls, in
    // awake() and in answer(), have to follow. The private answer() needs no entry, as the accept
    // and reject handlers call it directly.
    r.component<GDPRScript>("GDPRScript")
        .field("PrivacyPenal", &GDPRScript::PrivacyPenal).required()
        .op("AcceptGdprButton", &GDPRScript::AcceptGdprButton)
        .op("RejectGdprButton", &GDPRScript::RejectGdprButton)
        .op("PrivacyLink", &GDPRScript::PrivacyLink)
        .op("PlayScene", &GDPRScript::PlayScene);
    // The next two components offer one operation each and register no fields, so nothing on them
    // can be set by name.
    r.component<SplashController>("SplashController").op("LoadSplash", &SplashController::LoadSplash);
    r.component<SceenChange>("SceenChange").op("loadScene", &SceenChange::loadScene);

    // maincamera is not marked required because awake() overwrites it with the world's main
    // camera. The panels that Play() switches are required, as is lerp, whose offset Play()
    // changes. ShowRateDialog serves both as an operation and as the step that onEnable() calls
    // when the rate dialog is due.
    r.component<MainMenu>("MainMenu")
        .field("maincamera", &MainMenu::maincamera)
        .field("Loading", &MainMenu::Loading)
        .field("VehicleSelction", &MainMenu::VehicleSelction).required()
        .field("MainMenupanel", &MainMenu::MainMenupanel).required()
        .field("vehicleselectionscript", &MainMenu::vehicleselectionscript).required()
        .field("mainmenuscript", &MainMenu::mainmenuscript).required()
        .field("cars", &MainMenu::cars).required()
        .field("click", &MainMenu::click)
        .field("exitdialoge", &MainMenu::exitdialoge).required()
        .field("RateUsDialog", &MainMenu::RateUsDialog).required()
        .field("lerp", &MainMenu::lerp).required()
        .op("Play", &MainMenu::Play)
        .op("RateUsButton", &MainMenu::RateUsButton)
        .op("laterDialogButton", &MainMenu::laterDialogButton)
        .op("RateUsLink", &MainMenu::RateUsLink)
        .op("MoreAppsButton", &MainMenu::MoreAppsButton)
        .op("ExitDialogYesButton", &MainMenu::ExitDialogYesButton)
        .op("ExitDialogNoButton", &MainMenu::ExitDialogNoButton)
        .op("ShowRateDialog", &MainMenu::ShowRateDialog);

    using VS = VehicleSelection;
    // The alias is local to this function and only shortens the member pointers; the registered
    // type name is still the full "VehicleSelection". Individual price fields exist for vehicles 2
    // to 6 and none for vehicle 1, so a seventh vehicle would need its own line here besides a
    // larger kVehicleCount.
    r.component<VS>("VehicleSelection")
        .field("click", &VS::click)
        .field("SettingsClick", &VS::SettingsClick)
        .field("mainCamera", &VS::mainCamera)
        .field("isLocked", &VS::isLocked)
        .field("totalEarningTxt", &VS::totalEarningTxt).required()
        .field("vehiclepricetxt", &VS::vehiclepricetxt).required()
        .field("cameraOffset", &VS::cameraOffset)
        .field("lockedImage", &VS::lockedImage).required()
        .field("activeObjectIdx", &VS::activeObjectIdx)
        .field("rightButton", &VS::rightButton).required()
        .field("leftButton", &VS::leftButton).required()
        .field("vehicleList", &VS::vehicleList).required()
        .field("vehicles", &VS::vehicles).required()
        .field("vehicleprice", &VS::vehicleprice).required()
        .field("Vehicle2Price", &VS::Vehicle2Price)
        .field("Vehicle3Price", &VS::Vehicle3Price)
        .field("Vehicle4Price", &VS::Vehicle4Price)
        .field("Vehicle5Price", &VS::Vehicle5Price)
        .field("Vehicle6Price", &VS::Vehicle6Price)
        .field("unlockDialog", &VS::unlockDialog).required()
        .field("insuficientCash", &VS::insuficientCash).required()
        .field("vehcicleselectionPanel", &VS::vehcicleselectionPanel).required()
        .field("vehicleSelectionScript", &VS::vehicleSelectionScript).required()
        .field("mainMenuPanel", &VS::mainMenuPanel).required()
        .field("mainMenuScript", &VS::mainMenuScript).required()
        .field("modeSelect", &VS::modeSelect).required()
        .field("LevelSelectionScript", &VS::LevelSelectionScript).required()
        .field("loading", &VS::loading)
        .field("buyBtn", &VS::buyBtn).required()
        .field("backbutton", &VS::backbutton)
        .field("rewardfailed", &VS::rewardfailed)
        .field("rewardsucceded", &VS::rewardsucceded).required()
        .field("cars", &VS::cars).required()
        .field("freecashbtn", &VS::freecashbtn)
        .field("rewardbtn", &VS::rewardbtn)
        .field("lerp", &VS::lerp).required()
        .op("LeftFun", &VS::LeftFun)
        .op("RightFun", &VS::RightFun)
        .op("NextBtnFun", &VS::NextBtnFun)
        .op("BackButtonFun", &VS::BackButtonFun)
        .op("UnlockYesFun", &VS::UnlockYesFun)
        .op("UnlockNoBtn", &VS::UnlockNoBtn)
        .op("CashOKBtnFun", &VS::CashOKBtnFun)
        .op("showAd", &VS::showAd)
        .op("freecoin", &VS::freecoin)
        .op("Givereward", &VS::Givereward)
        .op("rewardBtnFun", &VS::rewardBtnFun);

    using LS = Levelselection;
    // pageNo, levelNum and unlockLevelNum can be set by name, but a value given before the screen
    // is enabled does not last: onEnable() resets the first two to 1 and reloads the third from
    // "UnlockedLevel". LoadLevel takes its level as text, so whatever triggers it has to supply a
    // string such as "4". Wait() and free() are absent because startRoutine() receives them as
    // routines, not by name.
    r.component<LS>("Levelselection")
        .field("click", &LS::click)
        .field("lvlclick", &LS::lvlclick)
        .field("levelButton", &LS::levelButton).required()
        .field("backButton", &LS::backButton)
        .field("loading", &LS::loading).required()
        .field("pageNo", &LS::pageNo)
        .field("levelNum", &LS::levelNum)
        .field("unlockLevelNum", &LS::unlockLevelNum)
        .field("lockDialog", &LS::lockDialog).required()
        .field("lockDialogOkButton", &LS::lockDialogOkButton)
        .field("levelSelectionPanel", &LS::levelSelectionPanel).required()
        .field("modeSelect", &LS::modeSelect).required()
        .field("VSSScript", &LS::VSSScript).required()
        .field("VSPanel", &LS::VSPanel).required()
        .field("vcam", &LS::vcam).required()
        .field("vcars", &LS::vcars).required()
        .field("levelSelectionScript", &LS::levelSelectionScript).required()
        .field("PreviousLevels", &LS::PreviousLevels).required()
        .field("NextLevels", &LS::NextLevels).required()
        .field("buttons", &LS::buttons).required()
        .op("levelSelect", &LS::levelSelect)
        .op("freemode", &LS::freemode)
        .op("LoadLevel", &LS::LoadLevel)
        .op("selectlevel", &LS::selectlevel)
        .op("nextButtonFunction", &LS::nextButtonFunction)
        .op("Next", &LS::Next)
        .op("Previous", &LS::Previous)
        .op("Backtomode", &LS::Backtomode)
        .op("BackButton", &LS::BackButton)
        .op("OkButtonClick", &LS::OkButtonClick)
        .op("no", &LS::no)
        .op("unlocklevelbutton", &LS::unlocklevelbutton);

    // Registers fields only: this component has no operation that could be bound to a button. Only
    // center is marked required.
    r.component<ScrollRectSnap>("ScrollRectSnap")
        .field("panel", &ScrollRectSnap::panel)
        .field("btn", &ScrollRectSnap::btn)
        .field("center", &ScrollRectSnap::center).required()
        .field("width", &ScrollRectSnap::width)
        .field("Height", &ScrollRectSnap::Height)
        .field("distance", &ScrollRectSnap::distance)
        .field("speed", &ScrollRectSnap::speed);
}

}  // namespace game
