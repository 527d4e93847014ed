/*
 * start turns screen sleep off, then queues LoadSplash by name for 3.5 seconds later, which loads
 * the main menu asynchronously.
 */
#include "game/frontend/SplashController.h"

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "game/core/Scenes.h"

namespace game {

void SplashController::start() {
    engine::Screen::of(engine()).setSleepTimeout(engine::Screen::kNeverSleep);
    invoke("LoadSplash", 3.5f);
}

void SplashController::LoadSplash() { scenes().load(scenes::kMainMenu, engine::LoadMode::Async); }

}  // namespace game
