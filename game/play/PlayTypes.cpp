/*
 * Gives the type registry names for the play components and the level record, and binds field and
 * operation names to C++ members through member pointers. The strings are separate from the
 * identifiers: renaming a member in C++ leaves its registered name as it was, so code that passes
 * a name as text has to match the string here. Private run state, such as the controller's
 * runEnded_, is not registered.
 */
#include "game/play/PlayTypes.h"

#include "engine/Reflection.h"
#include "game/play/HudCameraScript.h"
#include "game/play/LevelFail.h"
#include "game/play/LevelInfo.h"
#include "game/play/LevelJump.h"
#include "game/play/LookAtCheckPoint.h"
#include "game/play/NextPosition.h"
#include "game/play/Timer.h"
#include "game/play/checkp.h"

namespace game {

void registerPlayTypes(engine::TypeRegistry& r) {
    // A record, not a component: LevelInfo has no base class or callbacks and lives by value
    // inside the controller's `levels`, which is registered after it.
    r.record<LevelInfo>("LevelInfo")
        .field("levelno", &LevelInfo::levelno)
        .field("startPoint", &LevelInfo::startPoint)
        .field("checkPoints", &LevelInfo::checkPoints)
        .field("EndPoint", &LevelInfo::EndPoint)
        .field("levelTime", &LevelInfo::levelTime);

    using H = HudCameraScript;
    // The operations are the controller's public actions without arguments. Helpers that take a
    // number or return a result, such as checkedLevel(), level() and endRun(), are called directly
    // from C++ and have no entry.
    r.component<H>("HudCameraScript")
        .field("pauseMenu", &H::pauseMenu).required()
        .field("target", &H::target)
        .field("OutSideCamera", &H::OutSideCamera)
        .field("CameraTarget", &H::CameraTarget)
        .field("isPause", &H::isPause)
        .field("gameOver", &H::gameOver)
        .field("cameraPosition", &H::cameraPosition)
        .field("startPosition", &H::startPosition)
        .field("endPosition", &H::endPosition)
        .field("mytime", &H::mytime)
        .field("timeBarValue", &H::timeBarValue)
        .field("totalTime", &H::totalTime)
        .field("earning", &H::earning)
        .field("timeRemaning", &H::timeRemaning).required()
        .field("scoreshow", &H::scoreshow).required()
        .field("click", &H::click).required()
        .field("Loading", &H::Loading).required()
        .field("Spawnpoints", &H::Spawnpoints)
        .field("loaderspawnobj", &H::loaderspawnobj).required()
        .field("Loader", &H::Loader)
        .field("Cars", &H::Cars).required()
        .field("levelpref", &H::levelpref)
        .field("istart", &H::istart)
        .field("levels", &H::levels).required()
        .field("controls", &H::controls).required()
        .field("CurrentEndPoint", &H::CurrentEndPoint)
        .field("levelfailedimage", &H::levelfailedimage)
        .field("counter", &H::counter).required()
        .field("GoText", &H::GoText).required()
        .field("timebg", &H::timebg).required()
        .field("coinbg", &H::coinbg).required()
        .field("gscore", &H::gscore)
        .op("scoreadd", &H::scoreadd)
        .op("LevelComplete", &H::LevelComplete)
        .op("LevelFailed", &H::LevelFailed)
        .op("TimeCalcultion", &H::TimeCalcultion)
        .op("pauseFunction", &H::pauseFunction)
        .op("resumeFunction", &H::resumeFunction)
        .op("restart", &H::restart)
        .op("Menu", &H::Menu)
        .op("ResetCar1", &H::ResetCar1)
        .op("OnclickInfo", &H::OnclickInfo);

    // A levelPrefs value set through the registry lasts only until start(), which reads the level
    // from the prefs again; count is not reset there, so its value at start decides which
    // checkpoint comes next.
    r.component<LookAtCheckPoint>("LookAtCheckPoint")
        .field("levelPrefs", &LookAtCheckPoint::levelPrefs)
        .field("count", &LookAtCheckPoint::count)
        .field("check", &LookAtCheckPoint::check)
        .field("lerpSpeed", &LookAtCheckPoint::lerpSpeed);
    r.component<LevelFail>("LevelFail");
    r.component<LevelJump>("LevelJump").field("levelName", &LevelJump::levelName);
    r.component<NextPosition>("NextPosition");

    // checkp passes the text "waittorig" to invoke() for the freeze at the finish, so this
    // operation name and that string have to change together.
    r.component<checkp>("checkp")
        .field("particls", &checkp::particls)
        .field("levelPrefs", &checkp::levelPrefs)
        .field("currtparticle", &checkp::currtparticle)
        .field("index", &checkp::index)
        .field("count", &checkp::count)
        .field("des", &checkp::des)
        .field("carr", &checkp::carr)
        .field("ballhit", &checkp::ballhit).required()
        .field("checkpoint", &checkp::checkpoint).required()
        .op("waittorig", &checkp::waittorig);

    // Timer::start() overwrites trigerTimer, triger, remaningTime and delay, so values given to
    // them before it runs do not last; nextUsage is the one field here that it leaves alone.
    r.component<Timer>("Timer")
        .field("trigerTimer", &Timer::trigerTimer)
        .field("triger", &Timer::triger)
        .field("remaningTime", &Timer::remaningTime)
        .field("nextUsage", &Timer::nextUsage)
        .field("delay", &Timer::delay)
        .op("showCounter", &Timer::showCounter);
}

}  // namespace game
