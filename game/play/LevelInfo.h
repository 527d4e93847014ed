#pragma once
// One level of the play scene, as the level controller holds it in `levels`.

#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Transform.h"

namespace game {

struct LevelInfo {
    std::string levelno;  // the level's label
    // Unused: the start pose comes from the spawn points.
    engine::Ref<engine::Transform> startPoint;
    std::vector<engine::Ref<engine::Transform>> checkPoints;  // in driving order
    engine::Ref<engine::Transform> EndPoint;  // its parent is the level's course root
    float levelTime = 0.f;                    // seconds
};

}  // namespace game
