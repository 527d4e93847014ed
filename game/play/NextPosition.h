#pragma once
// A waypoint: anything entering it hides it and adds one to "NextTarget", which
// counts waypoints over every run.

#include "engine/Component.h"

namespace game {

class NextPosition : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
