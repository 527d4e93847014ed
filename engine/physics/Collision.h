#pragma once
// What a collision enter tells its receiver. Seen from the receiver: `object`,
// `collider` and `rigidbody` are the other side's, normals point from the other
// collider into the receiver's, and the relative velocity is the other side's
// velocity minus the receiver's, both taken before the step.

#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    float separation = 0.f;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Object* object = nullptr;        // the other collider's own object
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if it has one
    Vec3 relativeVelocity{0.f};
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
