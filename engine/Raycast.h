#pragma once
// Ray casts as the engine offers them to components and to the tap handling;
// the physics system implements them.

#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Types.h"

namespace engine {

class Collider;
class Object;

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};  // need not be unit length
};

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Object* object = nullptr;  // the collider's own object
};

class Raycaster {
public:
    virtual ~Raycaster() = default;
    // The nearest hit along the ray within maxDistance on the layers of `mask`.
    virtual std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance,
                                              LayerMask mask = kDefaultRaycastLayers) = 0;
    // Every hit, nearest first.
    virtual std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance,
                                               LayerMask mask = kDefaultRaycastLayers) = 0;
};

}  // namespace engine
