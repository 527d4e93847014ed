#pragma once
// A pointer: turns its object to face the level's end point every frame.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace game {

class FollowTarget : public engine::Component {
public:
    engine::Ref<engine::Transform> target;

    void start() override;
    void update() override;
};

}  // namespace game
