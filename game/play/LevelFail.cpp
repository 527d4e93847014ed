/*
 * Hands a player-tagged entry to the controller's LevelFailed(); with no controller in the scene
 * the run goes on and a warning naming this object is logged once.
 */
#include "game/play/LevelFail.h"

#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "game/core/Tags.h"
#include "game/play/HudCameraScript.h"
#include "game/play/PlayLog.h"

namespace game {

void LevelFail::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(tags::kPlayer)) return;
    if (HudCameraScript* hud = HudCameraScript::instance.get())
        hud->LevelFailed();
    else
        warnOnce(log(), "LevelFail on '" + object().name() +
                            "': no level controller in the scene to fail");
}

}  // namespace game
