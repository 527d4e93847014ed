#pragma once
// Spins its object about its own vertical axis.

#include "engine/Component.h"

namespace game {

class Balloon : public engine::Component {
public:
    float speed = 0.f;  // degrees per second

    void update() override;
};

}  // namespace game
