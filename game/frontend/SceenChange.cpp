/*
 * start passes invoke the name loadScene with a 5 second delay; loadScene loads synchronously.
 */
#include "game/frontend/SceenChange.h"

#include "engine/Engine.h"
#include "game/core/Scenes.h"

namespace game {

void SceenChange::start() { invoke("loadScene", 5.f); }

void SceenChange::loadScene() { scenes().load(scenes::kAfterConsentIndex, engine::LoadMode::Sync); }

}  // namespace game
