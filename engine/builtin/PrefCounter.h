#pragma once
// Counts in an integer preference: each `Increment` (and each start, when
// `countStarts` is set) adds one and logs "KEY = VALUE". For test and tool scenes.

#include <string>

#include "engine/Component.h"

namespace engine {

class PrefCounter : public Component {
public:
    std::string key;
    bool countStarts = true;

    void start() override;
    void Increment();
};

}  // namespace engine
