#pragma once
// A countdown kept in "RemaningTime": one step down per second of game time,
// each step stored, so the count goes on where it stopped the next time the
// component starts. At 0 it raises `triger`, reloads the count in memory with
// `trigerTimer` and stops counting.

#include "engine/Component.h"

namespace game {

class Timer : public engine::Component {
public:
    float trigerTimer = 600.f;
    bool triger = false;
    float remaningTime = 10.f;

    void start() override;
    void update() override;
    void showCounter();

    float nextUsage = 0.f;
    float delay = 1.f;
};

}  // namespace game
