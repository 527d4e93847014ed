/*
 * Describes a box by local centre and full edge lengths, unscaled.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 center{0.f};
    Vec3 size{1.f};  // full size
    ColliderShape shape() const override;
};

}  // namespace engine
