/*
 * Describes the results screen and the free-drive controller to the type registry, so that their
 * fields and button methods can be reached by name. The names are plain strings repeated beside
 * the member pointers, so renaming a member does not rename its entry.
 */
#include "game/results/ResultsTypes.h"

#include "engine/Reflection.h"
#include "game/results/FinalGameOver.h"
#include "game/results/FreeModeGameManager.h"

namespace game {

void registerResultsTypes(engine::TypeRegistry& r) {
    using G = FinalGameOver;
    // Only the button and reply methods are listed as operations; the sound helpers and wait
    // routines are left to the class itself. The total earnings label and number are the two
    // fields not marked as required.
    r.component<G>("FinalGameOver")
        .field("crash", &G::crash).required()
        .field("timeUp", &G::timeUp).required()
        .field("levelComplete", &G::levelComplete).required()
        .field("loading", &G::loading).required()
        .field("earningTxt", &G::earningTxt).required()
        .field("totalEarningTxt", &G::totalEarningTxt)
        .field("timeTxt", &G::timeTxt).required()
        .field("dialog", &G::dialog).required()
        .field("levelCompleteClip", &G::levelCompleteClip).required()
        .field("CrashClip", &G::CrashClip).required()
        .field("click", &G::click).required()
        .field("next", &G::next).required()
        .field("totalEarning", &G::totalEarning)
        .op("Restart", &G::Restart)
        .op("Next", &G::Next)
        .op("mainMenu", &G::mainMenu)
        .op("rateusnow", &G::rateusnow)
        .op("rateuslater", &G::rateuslater)
        .op("ad_complete", &G::ad_complete)
        .op("ad_fail", &G::ad_fail);

    using F = FreeModeGameManager;
    // References that the controller finds for itself are not marked as required: start() sets
    // target, Loader and smoothFollowScript, and switchCameraFunction() sets CameraTarget. A
    // cameraPosition given here has no effect on the first view, because start() sets it to 1. The
    // names keep the members' own spelling, as in "maincamea" and "SettingTootgle", and data that
    // uses them has to match it.
    r.component<F>("FreeModeGameManager")
        .field("pauseMenu", &F::pauseMenu).required()
        .field("Vehicle", &F::Vehicle)
        .field("OutSideCamera", &F::OutSideCamera).required()
        .field("target", &F::target)
        .field("settingtoggle", &F::settingtoggle).required()
        .field("settingtoggle1", &F::settingtoggle1)
        .field("ispress", &F::ispress)
        .field("cameradash", &F::cameradash).required()
        .field("maincamea", &F::maincamea).required()
        .field("greencam", &F::greencam).required()
        .field("Dashboard", &F::Dashboard)
        .field("blackcam", &F::blackcam).required()
        .field("CameraTarget", &F::CameraTarget)
        .field("isPause", &F::isPause)
        .field("cameraPosition", &F::cameraPosition)
        .field("click", &F::click).required()
        .field("Loading", &F::Loading).required()
        .field("Loader", &F::Loader)
        .field("BicycleList", &F::BicycleList).required()
        .field("vehicles", &F::vehicles).required()
        .field("levelstart", &F::levelstart).required()
        .field("smoothFollowScript", &F::smoothFollowScript)
        .op("switchCameraFunction", &F::switchCameraFunction)
        .op("PauseButton", &F::PauseButton)
        .op("pauseFunction", &F::pauseFunction)
        .op("resumeFunction", &F::resumeFunction)
        .op("skipLevelButtonClick", &F::skipLevelButtonClick)
        .op("skipLevelyesButton", &F::skipLevelyesButton)
        .op("skipLevelNoButton", &F::skipLevelNoButton)
        .op("LevelComplete", &F::LevelComplete)
        .op("ResetCar1", &F::ResetCar1)
        .op("restart", &F::restart)
        .op("Menu", &F::Menu)
        .op("SettingTootgle", &F::SettingTootgle);
}

}  // namespace game
