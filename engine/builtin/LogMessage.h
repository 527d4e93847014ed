#pragma once
// Writes a line to the log before its first frame (after `delay` scaled seconds,
// when set) and whenever its `Write` operation runs. For test and tool scenes.

#include <string>

#include "engine/Component.h"

namespace engine {

class LogMessage : public Component {
public:
    std::string text;
    float delay = 0.f;

    void start() override;
    void Write();
};

}  // namespace engine
