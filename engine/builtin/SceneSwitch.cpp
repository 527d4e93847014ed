/*
 * Schedules Load by name at start; without a positive delay, start does nothing.
 */
#include "engine/builtin/SceneSwitch.h"

#include "engine/Engine.h"

namespace engine {

void SceneSwitch::start() {
    if (delay > 0.f) invoke("Load", delay);
}

void SceneSwitch::Load() { scenes().load(sceneName, async ? LoadMode::Async : LoadMode::Sync); }

}  // namespace engine
