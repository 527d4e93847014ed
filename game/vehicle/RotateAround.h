#pragma once
// A turntable: turns its object about the vertical axis through (0, -4.5, 0).

#include "engine/Component.h"

namespace game {

class RotateAround : public engine::Component {
public:
    float rotationSpeed = 0.f;  // degrees per second

    void update() override;
};

}  // namespace game
