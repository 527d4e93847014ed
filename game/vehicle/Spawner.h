#pragma once
// Puts its object back at a start point whenever it falls below a height.
// Only the position is reset: rotation and velocity are left as they are.

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class Spawner : public engine::Component {
public:
    engine::Vec3 startPosition{0.f};  // world position
    float underY = 0.f;               // world height

    void start() override;
    void update() override;
};

}  // namespace game
