/*
 * Describes a sphere by local centre and radius, before scaling.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;
    ColliderShape shape() const override;
};

}  // namespace engine
