/*
 * Loads the named scene synchronously on entry, with no tag check.
 */
#include "game/play/LevelJump.h"

#include "engine/SceneManager.h"

namespace game {

void LevelJump::onTriggerEnter(engine::Collider&) {
    scenes().load(levelName, engine::LoadMode::Sync);
}

}  // namespace game
