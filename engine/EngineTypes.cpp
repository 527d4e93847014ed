/*
 * Fills a TypeRegistry with the engine's types: the UI, audio, render, OS and physics groups
 * through their own functions, then three built-in components described here. Engine's constructor
 * calls it before installing the template checker.
 */
#include "engine/EngineTypes.h"

#include "engine/Reflection.h"
#include "engine/builtin/LogMessage.h"
#include "engine/builtin/PrefCounter.h"
#include "engine/builtin/SceneSwitch.h"
#include "engine/audio/AudioTypes.h"
#include "engine/os/OsTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void registerEngineTypes(TypeRegistry& r) {
    registerUiTypes(r);
    registerAudioTypes(r);
    registerRenderTypes(r);
    registerOsTypes(r);
    registerPhysicsTypes(r);

    // Each string is the registered name of the member beside it. Renaming the C++ member does not
    // change that name, so the two can differ.
    r.component<LogMessage>("LogMessage")
        .field("text", &LogMessage::text)
        .field("delay", &LogMessage::delay)
        .op("Write", &LogMessage::Write);
    r.component<PrefCounter>("PrefCounter")
        .field("key", &PrefCounter::key)
        .field("countStarts", &PrefCounter::countStarts)
        .op("Increment", &PrefCounter::Increment);
    r.component<SceneSwitch>("SceneSwitch")
        .field("sceneName", &SceneSwitch::sceneName)
        .field("delay", &SceneSwitch::delay)
        .field("async", &SceneSwitch::async)
        .op("Load", &SceneSwitch::Load);
}

}  // namespace engine
