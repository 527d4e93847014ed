#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;  // whole length, caps included
    int direction = 1;   // axis: 0 x, 1 y, 2 z
    ColliderShape shape() const override;
};

}  // namespace engine
