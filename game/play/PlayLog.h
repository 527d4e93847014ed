#pragma once
// Scene faults that the play handlers step around. Each is said once, not on
// every frame or entry that meets it.

#include <string>

#include "engine/Log.h"

namespace game {

inline void warnOnce(engine::Log& log, const std::string& line) {
    if (!log.contains(line)) log.warn(line);
}

}  // namespace game
