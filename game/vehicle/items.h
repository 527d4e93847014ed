#pragma once
// A trigger volume that lets a football fall: a ball tagged "football" that enters
// it stops being kinematic. The tag stays, so the ball can still score.

#include "engine/Component.h"

namespace game {

class items : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
