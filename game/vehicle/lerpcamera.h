#pragma once
// Turns its object from one orientation towards another as the game clock runs:
// the fraction is the game time since start-up x speed, not the time since this
// component began.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace game {

class lerpcamera : public engine::Component {
public:
    engine::Ref<engine::Transform> from;
    engine::Ref<engine::Transform> to;
    float speed = 0.1f;  // fraction of the turn per second of game clock

    void update() override;
};

}  // namespace game
