#include "engine/EngineTypes.h"

#include "engine/Reflection.h"
#include "engine/builtin/LogMessage.h"
#include "engine/builtin/PrefCounter.h"
#include "engine/builtin/SceneSwitch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

void registerEngineTypes(TypeRegistry& r) {
    r.enumeration<TextAlign>("TextAlign", {{"UpperLeft", TextAlign::UpperLeft},
                                           {"UpperCenter", TextAlign::UpperCenter},
                                           {"UpperRight", TextAlign::UpperRight},
                                           {"MiddleLeft", TextAlign::MiddleLeft},
                                           {"MiddleCenter", TextAlign::MiddleCenter},
                                           {"MiddleRight", TextAlign::MiddleRight},
                                           {"LowerLeft", TextAlign::LowerLeft},
                                           {"LowerCenter", TextAlign::LowerCenter},
                                           {"LowerRight", TextAlign::LowerRight}});
    r.component<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment);
    r.component<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .op("press", &Button::press);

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
