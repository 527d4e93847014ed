#pragma once
// Base of the colliders. A collider belongs to the nearest rigid body on its
// object or above it (all colliders of a body form one compound shape); without
// one it is static, and once game code moves it by its transform it counts as
// kinematic. A trigger takes part in no contact response: it reports entries.
// Colliders take their object's layer and its scale.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// A collider's shape in its object's local coordinates (before scale).
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0.f};
    Vec3 size{1.f};       // box: full size
    float radius = 0.5f;  // sphere, capsule
    float height = 2.f;   // capsule: whole length, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    bool convex = false;  // mesh: a convex hull even when static
    MeshRef mesh;         // mesh
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;

    void onEnable() override;
    void onDisable() override;

    // The body this collider is part of, while the physics system holds both.
    Rigidbody* attachedRigidbody() const { return attached_; }
    virtual ColliderShape shape() const = 0;

    // --- Backend side ---
    void setAttachedRigidbody(Rigidbody* body) { attached_ = body; }

private:
    PhysicsSystem* system_ = nullptr;
    Rigidbody* attached_ = nullptr;
};

}  // namespace engine
