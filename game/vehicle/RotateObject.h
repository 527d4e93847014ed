#pragma once
// Turns its object at constant rates about its own x, y and z axes.

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class RotateObject : public engine::Component {
public:
    engine::Vec3 axisSpeed{0.f};  // degrees per second

    void update() override;
};

}  // namespace game
