#pragma once
// What the Bullet backend keeps per component, shared by its source files.
// Nothing outside platform/physics includes this.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/Collider.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace platform::bullet {

inline btVector3 toBt(const engine::Vec3& v) { return {v.x, v.y, v.z}; }
inline engine::Vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const engine::Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline engine::Quat toGlm(const btQuaternion& q) { return engine::Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform pose(const engine::Vec3& p, const engine::Quat& q) { return btTransform(toBt(q), toBt(p)); }

// Collision groups. Triggers that never move are kept apart from those that do,
// so two still things never pair; queries have their own bit so that triggers
// (left out of every query mask) are never hit by a ray.
enum Group : int {
    kDynamic = 1 << 0,
    kStatic = 1 << 1,
    kKinematic = 1 << 2,
    kTriggerStill = 1 << 3,
    kTriggerMoving = 1 << 4,
    kQuery = 1 << 5,
};
constexpr int kSolidQueryMask = kDynamic | kStatic | kKinematic;

// What the user index of a Bullet object says its user pointer is.
enum ObjectKind : int { kKindCollider = 1, kKindBody = 2 };

// A built collision shape and the data it points into.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<float> vertices;
    std::vector<int> indices;
    bool convex() const { return shape && shape->isConvex(); }
};

// Builds the shape of a collider at the given (lossy) scale, centred on its own
// origin (the shape's centre offset is applied by the caller). `asHull` turns
// meshes into convex hulls. Returns an empty shape and sets `problem` on bad input.
BuiltShape buildShape(const engine::ColliderShape& desc, const engine::Vec3& scale, bool asHull,
                      std::string& problem);
// The centre offset of a shape in its object's unscaled frame.
engine::Vec3 shapeOffset(const engine::ColliderShape& desc, const engine::Vec3& scale);

struct BodyRec;

struct ColliderRec {
    engine::Collider* comp = nullptr;
    std::size_t index = 0;  // in the system's list
    engine::ColliderShape desc;
    engine::Vec3 scale{1.f};
    bool placed = false;  // given its owner (or none) since it was added
    bool built = false;
    bool trigger = false;
    BuiltShape shape;
    BodyRec* owner = nullptr;  // solid: part of its compound; trigger: follows it
    // A trigger, or a solid collider without a body.
    std::unique_ptr<btRigidBody> object;
    bool inWorld = false;
    bool moving = false;  // moved by its transform since it was placed: kinematic
    std::uint64_t version = 0;
    btTransform local = btTransform::getIdentity();  // compound child: in the body object's frame
};

struct WheelRec {
    engine::WheelCollider* comp = nullptr;
    std::size_t index = 0;
    BodyRec* owner = nullptr;
    bool warned = false;
};

struct BodyRec {
    engine::Rigidbody* comp = nullptr;
    std::size_t index = 0;
    int id = 0;  // shared with its followers, so they never pair with it
    int depth = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> solids;  // compound children, in order
    std::vector<ColliderRec*> triggers;
    std::vector<WheelRec*> wheels;
    bool inWorld = false;
    bool compoundDirty = true;
    bool massWarned = false;
    // What was last given to Bullet, to notice field changes.
    float mass = -1.f;
    float drag = -1.f;
    float angularDrag = -1.f;
    bool kinematic = false;
    bool gravity = true;
    bool frozen = false;
    engine::Vec3 centerOfMass{0.f};
    engine::Vec3 scale{1.f};
    std::uint64_t version = 0;
    btVector3 before{0, 0, 0};  // centre of mass at the start of the step
    btVector3 sweepCentre{0, 0, 0};  // middle of the shapes, from the centre of mass in the body's frame
};

// The Bullet world and the rays the wheels need; implemented by the system.
class WheelWorld {
public:
    virtual ~WheelWorld() = default;
    struct RayHit {
        btVector3 point;
        btVector3 normal;
        float fraction;
        const btCollisionObject* object;
        engine::Collider* collider;
    };
    // The nearest solid hit, skipping the body `ignore` belongs to.
    virtual bool wheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* ignore,
                          RayHit& hit) = 0;
};

// One step of the wheels of one body: suspension, spin, brakes and tyre grip as
// impulses on the body (and on a dynamic ground body), before Bullet's step.
void stepWheels(BodyRec& body, WheelWorld& world, const btVector3& gravity, float dt);

}  // namespace platform::bullet
