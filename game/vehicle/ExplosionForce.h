#pragma once
// Blasts the player's vehicle away from the point where it hit the object.

#include "engine/Component.h"

namespace game {

class ExplosionForce : public engine::Component {
public:
    float explosionForce = 0.f;
    float explosionRadius = 0.f;

    void onCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
