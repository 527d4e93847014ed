#pragma once
// Loads `sceneName` `delay` scaled seconds after its first frame (when a delay is
// set), or whenever its `Load` operation runs. For test and tool scenes.

#include <string>

#include "engine/Component.h"

namespace engine {

class SceneSwitch : public Component {
public:
    std::string sceneName;
    float delay = 0.f;
    bool async = false;

    void start() override;
    void Load();
};

}  // namespace engine
