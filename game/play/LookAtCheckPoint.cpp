/*
 * Counts the checkpoints the vehicle enters, adds 30 seconds to the controller's clock for each
 * and switches on the next marker of the route. The level number is read once at start and passes
 * through the controller's checkedLevel(), so a number the scene lacks falls back to level 1's
 * route. A kGameOver volume stores a crash and loads the results scene, unless the controller has
 * already taken a run end.
 */
#include "game/play/LookAtCheckPoint.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/core/Tags.h"
#include "game/play/HudCameraScript.h"
#include "game/play/PlayLog.h"

namespace game {

namespace {
constexpr float kCheckPointBonus = 30.f;  // seconds
}

void LookAtCheckPoint::start() {
    time().setTimeScale(1.f);
    levelPrefs = prefs().getInt(keys::kLevel);
}

void LookAtCheckPoint::onTriggerEnter(engine::Collider& other) {
    engine::Object& entered = other.object();
    if (entered.compareTag(tags::kCheckPoint)) {
        entered.setActive(false);
        log().write("is triggerd");
        ++count;
        if (HudCameraScript* hud = HudCameraScript::instance.get()) {
            hud->mytime += kCheckPointBonus;
            showNext();
        } else {
            warnOnce(log(),
                     "LookAtCheckPoint on '" + object().name() +
                         "': no level controller in the scene; the checkpoint gives no time");
        }
    }
    if (entered.compareTag(tags::kGameOver)) {
        log().write("okie");
        HudCameraScript* hud = HudCameraScript::instance.get();
        if (hud && !hud->endRun()) return;  // the run ended already this frame; its outcome stands
        // Stored before the load because the results screen reads these keys in its start(); zero
        // earnings mean that a crash credits no coins.
        prefs().setInt(keys::kEarning, 0);
        prefs().setInt(keys::kTime, 0);
        prefs().setString(keys::kGameOver, outcome::kCrash);
        scenes().load(scenes::kGameOver, engine::LoadMode::Sync);
    }
}

void LookAtCheckPoint::showNext() {
    // Dereferenced unchecked: the caller has just found a controller.
    HudCameraScript& hud = *HudCameraScript::instance;
    const int number = hud.checkedLevel(levelPrefs);
    const LevelInfo* route = hud.level(number);
    if (!route) return;
    const std::size_t passed = static_cast<std::size_t>(count);
    if (passed > route->checkPoints.size()) return;  // past the end point: nothing left to show
    // With three checkpoints, count 1 picks checkPoints[1], count 3 picks EndPoint, and count 4
    // has already returned above.
    const engine::Ref<engine::Transform>& next =
        passed == route->checkPoints.size() ? route->EndPoint : route->checkPoints[passed];
    if (next)
        next->object().setActive(true);
    else
        warnOnce(log(), "LookAtCheckPoint on '" + object().name() + "': level " +
                            std::to_string(number) +
                            (passed == route->checkPoints.size()
                                 ? " has no EndPoint"
                                 : " has an empty checkPoints entry " + std::to_string(passed)));
}

}  // namespace game
