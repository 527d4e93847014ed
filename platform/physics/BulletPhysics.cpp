// The Bullet world behind the engine's physics components.
//
// Before each step (and each ray cast) the world is brought up to date from the
// components: new and removed ones, changed fields, and transforms that game code
// moved (seen through Transform::version). After the step the dynamic bodies write
// their poses back, remembering the versions they wrote, and the touching pairs
// are read from Bullet's manifolds and handed to ContactEvents. Nothing runs from
// inside Bullet's callbacks but the filters.

#include "platform/physics/BulletPhysics.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "platform/physics/BulletInternal.h"

namespace platform {

namespace {

using namespace bullet;
using engine::Quat;
using engine::Vec3;

// The pair filter asks both sides, so this table must stay symmetric: a bit set for one group
// needs its partner set in the other row, or the pair is dropped. Kinematic bodies skip static
// ones and each other, and a still trigger skips static things. The two trigger rows leave out
// kQuery, which keeps triggers out of ray queries.
int maskFor(int group) {
    switch (group) {
        case kDynamic: return kDynamic | kStatic | kKinematic | kTriggerStill | kTriggerMoving | kQuery;
        case kStatic: return kDynamic | kTriggerMoving | kQuery;
        case kKinematic: return kDynamic | kTriggerStill | kTriggerMoving | kQuery;
        case kTriggerStill: return kDynamic | kKinematic | kTriggerMoving;
        case kTriggerMoving: return kDynamic | kStatic | kKinematic | kTriggerStill | kTriggerMoving;
        default: return 0;
    }
}

// Groups and masks as usual, and never a body with its own followers.
struct PairFilter : btOverlapFilterCallback {
    // Runs inside Bullet's broadphase, so it reads just the proxies and user indices. A rejected
    // pair gets no manifold and thus no contact event either.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // The second user index is the id of the owning body, or 0 for a collider without one. A
        // trigger that follows body 3 carries 3 and is refused against body 3, while two unowned
        // colliders both carry 0 and must still be allowed to pair.
        const int oa = a->getUserIndex2(), ob = b->getUserIndex2();
        return oa == 0 || oa != ob;
    }
};

// Linear damping as "loses drag × dt of itself per step", in Bullet's (1 - d)^dt form.
float bulletDamping(float drag, float dt) {
    // Written as a negated comparison so that NaN also ends up as no damping.
    if (!(drag > 0.f)) return 0.f;
    const float keep = 1.f - drag * dt;
    // With drag × dt at 1 or more the whole velocity goes in one step. Returning here also keeps a
    // negative base out of the pow below, which would give NaN.
    if (keep <= 0.f) return 1.f;
    // Drag 2 at dt 0.02 keeps 0.96 per step, so this returns 1 - 0.96^50, about 0.87. Bullet then
    // multiplies the velocity by (1 - 0.87)^0.02, which is 0.96 again.
    return 1.f - std::pow(keep, 1.f / dt);
}

// Gives warnings a readable subject when the type name is just "?".
std::string typeLabel(const engine::Component& c) {
    const std::string t = c.typeName();
    return t == "?" ? std::string("a component") : t;
}

// Exact comparison on purpose: it detects a changed field, so the smallest edit must count as a
// difference.
bool sameVec(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Tolerates the rounding left when a child pose is recomputed relative to its body; an exact test
// would rebuild compounds for nothing. The squared length limit 1e-12 means a shift of about 1e-6
// units. The absolute value of the dot product is taken because q and -q are the same rotation.
bool nearTransform(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.f) < 1e-7f;
}

// Declared early because the callback below keeps a reference to it, while its addSingleResult
// needs the full class and is defined after it.
class BulletPhysics;

// Ray queries: layer mask, triggers left out by group, and no hit on a collider
// the ray starts inside.
struct QueryCallback : btCollisionWorld::RayResultCallback {
    // The fraction runs from 0 at the start of the segment to 1 at its end, and the normal is in
    // world space. The pointers are borrowed and hold good until the world's records change.
    struct Hit {
        float fraction;
        btVector3 normal;
        const btCollisionObject* object;
        ColliderRec* rec;
    };
    const BulletPhysics& system;
    btVector3 from;
    engine::LayerMask layers;
    const btCollisionObject* ignore;
    // False keeps just the nearest hit and narrows the search as it goes; true collects each
    // accepted hit in the order found, unsorted.
    bool all;
    std::vector<Hit> hits;
    // Must be set before a shape is tested, because addSingleResult uses it to find the collider.
    // -1 stands for an object that is not a compound.
    int child = -1;  // the compound child being tested

    QueryCallback(const BulletPhysics& s, const btVector3& origin, engine::LayerMask mask,
                  const btCollisionObject* skip, bool every)
        : system(s), from(origin), layers(mask), ignore(skip), all(every) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kSolidQueryMask;
        // From inside a closed mesh every face met faces away.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // Bullet's own test compares groups and masks. The extra check leaves out one object, such as
    // the car whose wheel casts the ray.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        return static_cast<const btCollisionObject*>(proxy->m_clientObject) != ignore;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
};

// The records in the vectors own the Bullet objects; the index maps and the owner, solids,
// triggers and wheels links are plain pointers into them. Adding or removing a component mostly
// marks things dirty, and prepare() does the real work before the next step or ray cast. Code that
// drops a record must first clear the links to it.
class BulletPhysics final : public engine::PhysicsSystem, public WheelWorld {
public:
    explicit BulletPhysics(engine::Engine& engine) : engine_(engine) { createWorld(); }
    // Bodies must leave the world while both still exist. The record vectors and the filter are
    // declared after the world and would otherwise be destroyed before it, leaving it with
    // dangling pointers.
    ~BulletPhysics() override {
        clearWorld();
        world_.reset();
    }

    // --- Components ---
    void addBody(engine::Rigidbody& b) override {
        // Registering the same component twice changes nothing. The Bullet body itself is not made
        // here but in updateBody, on the next prepare.
        if (bodyIndex_.count(&b)) return;
        auto rec = std::make_unique<BodyRec>();
        rec->comp = &b;
        rec->id = nextBodyId_++;
        rec->index = bodies_.size();
        bodyIndex_[&b] = rec.get();
        bodies_.push_back(std::move(rec));
        b.state().simulated = true;
        // Two flags, because a new body can both take over colliders from a body further up and
        // change the parent-before-child order of bodies_.
        structureDirty_ = orderDirty_ = true;
    }

    void removeBody(engine::Rigidbody& b) override {
        auto it = bodyIndex_.find(&b);
        if (it == bodyIndex_.end()) return;
        BodyRec* rec = it->second;
        // Its colliders are placed again: standalone, or on a body further up.
        for (ColliderRec* c : rec->solids) {
            // The owner link is cut by hand instead of through unplace, since the whole compound
            // goes away with the record. With placed false, resolveOwners looks for a new home for
            // the collider.
            c->owner = nullptr;
            c->placed = false;
            c->comp->setAttachedRigidbody(nullptr);
        }
        for (ColliderRec* c : rec->triggers) {
            c->owner = nullptr;
            c->placed = false;
            c->comp->setAttachedRigidbody(nullptr);
            // A trigger has its own object in the world, tagged with this body's id. It is taken
            // out so that it returns with the right id, group and flags.
            removeObject(*c);
        }
        for (WheelRec* w : rec->wheels) {
            w->owner = nullptr;
            w->comp->state().body = nullptr;
        }
        // The body has to leave the world before eraseAt destroys it.
        if (rec->inWorld) world_->removeRigidBody(rec->body.get());
        b.state().simulated = false;
        bodyIndex_.erase(it);
        // This map is keyed by the record's address, which a later record could be given again, so
        // the entry has to go with the record.
        childColliders_.erase(rec);
        eraseAt(bodies_, rec->index);
        structureDirty_ = orderDirty_ = true;
    }

    void addCollider(engine::Collider& c) override {
        // Duplicates are ignored, as for bodies. The shape is built and the collider placed on the
        // next prepare.
        if (colliderIndex_.count(&c)) return;
        auto rec = std::make_unique<ColliderRec>();
        rec->comp = &c;
        rec->index = colliders_.size();
        colliderIndex_[&c] = rec.get();
        colliders_.push_back(std::move(rec));
        // Only the component learns its body here; the record's owner stays null until place()
        // runs, so the internal lists are not touched half-way.
        if (BodyRec* owner = findOwner(c.object())) c.setAttachedRigidbody(owner->comp);  // known at once
        structureDirty_ = true;
    }

    void removeCollider(engine::Collider& c) override {
        auto it = colliderIndex_.find(&c);
        if (it == colliderIndex_.end()) return;
        ColliderRec* rec = it->second;
        // Takes the shape out of its compound and the object out of the world before the record,
        // which owns both, is destroyed. No structure flag is needed, since no other collider's
        // owner depends on this one.
        unplace(*rec);
        c.setAttachedRigidbody(nullptr);
        colliderIndex_.erase(it);
        eraseAt(colliders_, rec->index);
    }

    void addWheel(engine::WheelCollider& w) override {
        if (wheelIndex_.count(&w)) return;
        auto rec = std::make_unique<WheelRec>();
        rec->comp = &w;
        rec->index = wheels_.size();
        wheelIndex_[&w] = rec.get();
        wheels_.push_back(std::move(rec));
        structureDirty_ = true;
    }

    void removeWheel(engine::WheelCollider& w) override {
        auto it = wheelIndex_.find(&w);
        if (it == wheelIndex_.end()) return;
        WheelRec* rec = it->second;
        // The owner keeps a plain pointer to the wheel record, so it must be dropped before the
        // record is.
        if (rec->owner) std::erase(rec->owner->wheels, rec);
        w.state().body = nullptr;
        wheelIndex_.erase(it);
        eraseAt(wheels_, rec->index);
    }

    Vec3 gravity() const override { return toGlm(gravity_); }
    void setGravity(const Vec3& g) override {
        // Kept in a member as well, because a renewed world and bodies that switch gravity back on
        // read it from here.
        gravity_ = toBt(g);
        world_->setGravity(gravity_);
        // The world's call may hand the new value to its bodies, so those with gravity off are put
        // back to zero. Bodies not built yet get theirs in updateBody.
        for (auto& b : bodies_)
            if (b->body && !b->gravity) b->body->setGravity(btVector3(0, 0, 0));
    }

    // --- System ---
    void physicsStep(float dt) override {
        // The order matters: components are read in first, so that the wheels cast their rays
        // against current poses and their forces take part in this step.
        prepare(true, dt);
        for (auto& b : bodies_)
            if (b->inWorld && !b->wheels.empty() && !b->kinematic) stepWheels(*b, *this, gravity_, dt);
        for (auto& b : bodies_) {
            if (!b->inWorld) continue;
            // Taken after prepare has applied impulses and set velocities, but before contacts
            // change them, so it is the speed the body brings into a collision.
            b->comp->state().velocityBeforeStep = toGlm(b->body->getLinearVelocity());
            // The starting point for clampFastMotion, which needs to know how far the body
            // travelled in this step.
            b->before = b->body->getWorldTransform().getOrigin();
        }
        // One step of exactly dt: no sub-steps, no interpolation.
        world_->stepSimulation(dt, 0, dt);
        // Must come before writeBack, or the components would receive the pose behind the wall
        // instead of the stopped one.
        for (auto& b : bodies_)
            if (b->inWorld && !b->kinematic) clampFastMotion(*b);
        writeBack();
        gatherContacts();
        // Last, so that whatever the events set off sees poses and velocities from after the step.
        events_.process(engine_.world(), touching_);
    }

    // Just a flag: the world is replaced on the next prepare, not in the middle of loading.
    void sceneLoaded() override { freshWorld_ = true; }

    // --- Queries ---
    std::optional<engine::RaycastHit> raycast(const engine::Ray& ray, float maxDistance,
                                              engine::LayerMask mask) override {
        // With the last argument false the callback keeps one hit, so the list is empty or holds
        // the nearest.
        auto hits = cast(ray, maxDistance, mask, false);
        if (hits.empty()) return std::nullopt;
        return hits.front();
    }

    std::vector<engine::RaycastHit> raycastAll(const engine::Ray& ray, float maxDistance,
                                               engine::LayerMask mask) override {
        return cast(ray, maxDistance, mask, true);
    }

    bool wheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* ignore,
                  RayHit& hit) override {
        // Does no prepare of its own and relies on the caller having done it, as physicsStep does
        // before the wheels. All layers count, and the ignored object is usually the car itself.
        QueryCallback cb(*this, from, engine::LayerMask::all(), ignore, false);
        rayQuery(cb, from, to);
        if (cb.hits.empty()) return false;
        const auto& h = cb.hits.front();
        hit.fraction = h.fraction;
        // The fraction refers to the segment from start to end, so the point comes straight from
        // interpolating between them.
        hit.point = from.lerp(to, h.fraction);
        hit.normal = h.normal;
        hit.object = h.object;
        hit.collider = h.rec->comp;
        return true;
    }

    // Everything solid along a segment. Boxes and spheres are tested exactly here:
    // Bullet's general convex ray cast loses precision on a large shape far from its
    // centre (wheels on a big ground box kept losing the ground). Other shapes go
    // through Bullet's own test of that one shape.
    void rayQuery(QueryCallback& cb, const btVector3& from, const btVector3& to) const {
        // Collects objects first and tests shapes afterwards. Being listed means the bounds were
        // met and the groups fit; the shape may still be missed.
        struct Candidates : btBroadphaseRayCallback {
            QueryCallback& filter;
            std::vector<const btCollisionObject*> found;
            explicit Candidates(QueryCallback& f) : filter(f) {}
            bool process(const btBroadphaseProxy* proxy) override {
                if (filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        } candidates(cb);
        const btVector3 d = to - from;
        const btScalar length = d.length();
        // A zero-length segment has no direction, and the division below would give NaN.
        if (length <= 0) return;
        const btVector3 dir = d / length;
        for (int i = 0; i < 3; ++i) {
            // The broadphase tests bounds with these inverse directions. A zero component gets a
            // very large number instead of a division by zero.
            candidates.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
        }
        // The direction has length 1, so this limit is a distance in world units, not a fraction.
        candidates.m_lambda_max = length;
        world_->getBroadphase()->rayTest(from, to, candidates);
        for (const btCollisionObject* o : candidates.found) {
            // Children are tested one at a time so that the child index is known for each hit,
            // which is how a compound hit is traced back to its collider.
            if (o->getUserIndex() == kKindBody) {
                const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
                for (int i = 0; i < compound->getNumChildShapes(); ++i)
                    rayShape(cb, o, i, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i),
                             from, to);
            } else {
                rayShape(cb, o, -1, o->getCollisionShape(), o->getWorldTransform(), from, to);
            }
        }
    }

    static void rayShape(QueryCallback& cb, const btCollisionObject* o, int child, const btCollisionShape* shape,
                         const btTransform& t, const btVector3& from, const btVector3& to) {
        // Has to be set before any test, because both the direct path at the end and Bullet's own
        // path in the default case land in addSingleResult.
        cb.child = child;
        float fraction = 0.f;
        btVector3 normal(0, 0, 0);
        bool hit = false;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                // Both ends go into the box's space, and d is the whole segment, so the values
                // found below are fractions of the segment even when the box is turned.
                const btVector3 a = t.invXform(from), d = t.invXform(to) - a;
                float enter = 0.f, leave = 1.f;
                int axis = -1;
                float side = 0.f;
                hit = true;
                for (int i = 0; i < 3 && hit; ++i) {
                    // The ray runs parallel to this pair of faces: it can hit only if it lies
                    // strictly between them, and dividing by d would blow up.
                    if (std::fabs(d[i]) < 1e-12f) {
                        hit = a[i] > -h[i] && a[i] < h[i];
                        continue;
                    }
                    // Where the ray crosses the two planes of this axis. For half size 1 and a ray
                    // from x = -5 to 5, a is -5 and d is 10: t0 = 0.4 and t1 = 0.6, so it enters
                    // at 0.4 through the low face, with normal -x.
                    float t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
                    float s = -1.f;  // entering through the low face
                    if (t0 > t1) {
                        std::swap(t0, t1);
                        s = 1.f;
                    }
                    // The latest entry over the three axes is where the ray gets into the box, and
                    // its axis gives the face. The comparison is strict, so a ray that starts
                    // inside or right on a face leaves axis at -1 and counts as no hit.
                    if (t0 > enter) {
                        enter = t0;
                        axis = i;
                        side = s;
                    }
                    leave = std::min(leave, t1);
                    // Once the latest entry lies past the earliest exit, the ray has missed the
                    // box. As leave starts at 1, this also rejects a box beyond the segment's end.
                    hit = enter <= leave;
                }
                hit = hit && axis >= 0;  // no entry: it starts inside
                if (hit) {
                    btVector3 n(0, 0, 0);
                    n[axis] = side;
                    normal = t.getBasis() * n;
                    fraction = enter;
                }
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE: {
                // In double: on a large sphere the float form cancels away millimetres.
                const double r = static_cast<const btSphereShape*>(shape)->getRadius();
                // The start relative to the centre and the full segment: the roots of a·t² + 2·b·t
                // + c = 0 are fractions of the segment.
                const btVector3 fo = from - t.getOrigin(), dd = to - from;
                const double f[3] = {fo.x(), fo.y(), fo.z()}, d[3] = {dd.x(), dd.y(), dd.z()};
                const double a = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
                const double b = f[0] * d[0] + f[1] * d[1] + f[2] * d[2];
                const double c = f[0] * f[0] + f[1] * f[1] + f[2] * f[2] - r * r;
                const double disc = b * b - a * c;
                // c > 0 means the start is outside, b < 0 that the ray heads towards the centre,
                // and disc >= 0 that its line meets the sphere. a > 0 rules out a segment of no
                // length.
                if (c > 0.0 && b < 0.0 && disc >= 0.0 && a > 0.0) {
                    // Radius 1, start at x = -5, segment 10 along x: a = 100, b = -50, c = 24 and
                    // disc = 100, so enter = 24 / (50 + 10) = 0.4, which is x = -1. The usual (-b
                    // - root) / a would subtract two nearly equal numbers on a big sphere.
                    const double enter = c / (-b + std::sqrt(disc));  // the nearer root, without cancelling
                    hit = enter <= 1.0;
                    fraction = float(enter);
                    normal = btVector3(btScalar((f[0] + d[0] * enter) / r), btScalar((f[1] + d[1] * enter) / r),
                                       btScalar((f[2] + d[2] * enter) / r));
                }
                break;
            }
            default:
                // Bullet reports its hits to the callback itself, hence the return instead of the
                // shared code below.
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                                btTransform(btQuaternion::getIdentity(), to),
                                                const_cast<btCollisionObject*>(o), shape, t, cb);
                return;
        }
        // In nearest mode this drops anything behind the best hit so far. When all hits are wanted
        // the closest fraction stays at 1, so nothing on the segment is dropped here.
        if (!hit || fraction > cb.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
        cb.addSingleResult(r, true);
    }

    // The collider a Bullet object (and compound child) stands for.
    ColliderRec* resolve(const btCollisionObject* o, int child) const {
        // A standalone object points straight to its collider record. A body points to its own
        // record, and the compound child index picks the collider from a list kept in the same
        // order as the children.
        if (o->getUserIndex() == kKindCollider) return static_cast<ColliderRec*>(o->getUserPointer());
        if (o->getUserIndex() == kKindBody) {
            const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            auto it = childColliders_.find(b);
            if (it == childColliders_.end()) return nullptr;
            const auto& kids = it->second;
            // The list is empty between a change to the compound and its rebuild, so callers have
            // to expect null.
            if (child >= 0 && static_cast<std::size_t>(child) < kids.size()) return kids[std::size_t(child)];
        }
        return nullptr;
    }

    // Whether a world point lies inside the convex shape a ray hit.
    bool contains(const btCollisionObject* o, int child, const ColliderRec& rec, const btVector3& p) const {
        // A standalone object uses the collider's own shape. For a body the child's shape and pose
        // come from the compound, which has been shifted to the centre of mass.
        const btCollisionShape* shape = rec.shape.shape.get();
        btTransform t = o->getWorldTransform();
        if (o->getUserIndex() == kKindBody) {
            const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
            if (child < 0 || child >= compound->getNumChildShapes()) return false;
            t = t * compound->getChildTransform(child);
            shape = compound->getChildShape(child);
        }
        // Triangle meshes have no inside to test; for them the backface flag of the ray callback
        // does this job.
        if (!shape || !shape->isConvex()) return false;
        const btVector3 local = t.invXform(p);
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                // Strictly inside, so a ray that starts exactly on the surface is not treated as
                // starting within.
                return std::fabs(local.x()) < h.x() && std::fabs(local.y()) < h.y() && std::fabs(local.z()) < h.z();
            }
            case SPHERE_SHAPE_PROXYTYPE:
                return local.length() < static_cast<const btSphereShape*>(shape)->getRadius();
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* c = static_cast<const btCapsuleShape*>(shape);
                btVector3 axisPoint(0, 0, 0);
                const int up = c->getUpAxis();
                // Finds the nearest point on the capsule's core segment. With half height 1 and
                // radius 0.5, a point 1.3 up the axis clamps to 1, is 0.3 away and so lies inside.
                axisPoint[up] = btClamped(local[up], -c->getHalfHeight(), c->getHalfHeight());
                return (local - axisPoint).length() < c->getRadius();
            }
            default: {
                btGjkEpaSolver2::sResults res;
                // For hulls and other convex shapes: the distance from a sphere of radius 0 at the
                // world point, negative when the point is inside.
                const btScalar d = btGjkEpaSolver2::SignedDistance(p, 0, static_cast<const btConvexShape*>(shape), t, res);
                return d < 0;
            }
        }
    }

private:
    // Constant-time removal for the record lists. The index must be the record's current one, so
    // each reordering has to refresh it. Other records keep their addresses, because the list
    // holds pointers, and links to them stay valid.
    template <class T>
    static void eraseAt(std::vector<std::unique_ptr<T>>& list, std::size_t index) {
        // Swap with the last: the same operations always give the same order.
        if (index + 1 != list.size()) {
            list[index] = std::move(list.back());
            list[index]->index = index;
        }
        list.pop_back();
    }

    void warn(const engine::Component& c, const std::string& what) {
        engine_.log().warn(typeLabel(c) + " on '" + c.object().name() + "': " + what);
    }

    // --- World ---
    void createWorld() {
        // Each part keeps plain pointers to the ones made before it, so this order is fixed and
        // renewWorld tears down in reverse.
        config_ = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
        broadphase_ = std::make_unique<btDbvtBroadphase>();
        solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
        world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                           config_.get());
        world_->setGravity(gravity_);
        // Still things keep their bounds until we move them ourselves.
        world_->setForceUpdateAllAabbs(false);
        // The filter is a member of this class and outlives the world, which just borrows it.
        world_->getPairCache()->setOverlapFilterCallback(&filter_);
    }

    // Takes the objects out but keeps them and their records. With inWorld false, the next prepare
    // adds them again in list order.
    void clearWorld() {
        for (auto& b : bodies_)
            if (b->inWorld) {
                world_->removeRigidBody(b->body.get());
                b->inWorld = false;
            }
        for (auto& c : colliders_)
            if (c->inWorld) {
                world_->removeRigidBody(c->object.get());
                c->inWorld = false;
            }
    }

    // A scene load starts a fresh world, so a level plays the same every time it loads.
    void renewWorld() {
        // The objects must be out before the broadphase goes, since each holds a proxy inside it.
        // The bodies, shapes and records themselves carry over into the new world.
        clearWorld();
        world_.reset();
        solver_.reset();
        broadphase_.reset();
        dispatcher_.reset();
        config_.reset();
        createWorld();
        // Pairs remembered from the old world would otherwise still count as touching in the new
        // one.
        events_.clear();
        freshWorld_ = false;
    }

    // --- Bringing the world up to date ---
    void prepare(bool forStep, float dt) {
        // Each stage needs the one before. Renewing leaves everything outside the world so that it
        // gets added again; ownership decides whether a mesh becomes a hull; compounds are put
        // together from finished shapes; followers come last.
        if (freshWorld_) renewWorld();
        if (structureDirty_) resolveOwners();
        for (auto& c : colliders_) refreshShape(*c, forStep);
        for (auto& b : bodies_) updateBody(*b, forStep, dt);
        // A solid collider on a body lives inside that body's compound and needs no object of its
        // own. Triggers do, even when they follow a body.
        for (auto& c : colliders_)
            if (c->trigger || !c->owner) updateStandalone(*c);
    }

    BodyRec* findOwner(engine::Object& o) const {
        // Starts at the object itself and walks up, so the nearest body wins. A Rigidbody
        // component that is not registered here is passed over and the search goes on.
        for (engine::Object* x = &o; x; x = x->parent()) {
            for (const auto& comp : x->components()) {
                auto* rb = dynamic_cast<engine::Rigidbody*>(comp.get());
                if (!rb) continue;
                auto it = bodyIndex_.find(rb);
                if (it != bodyIndex_.end()) return it->second;
            }
        }
        return nullptr;
    }

    void resolveOwners() {
        // Cleared up front; the work below does not set it again.
        structureDirty_ = false;
        if (orderDirty_) {
            // Parents write their poses back before their children.
            for (auto& b : bodies_) {
                b->depth = 0;
                for (engine::Object* p = b->comp->object().parent(); p; p = p->parent()) ++b->depth;
            }
            // Stable, so bodies of equal depth keep their order and the simulation repeats the
            // same way. The indices are refreshed right after, because eraseAt relies on them.
            std::stable_sort(bodies_.begin(), bodies_.end(),
                             [](const auto& a, const auto& b) { return a->depth < b->depth; });
            for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index = i;
            orderDirty_ = false;
        }
        for (auto& c : colliders_) {
            BodyRec* owner = findOwner(c->comp->object());
            // Placing again costs a new shape, so it happens only for a new collider, a different
            // owner or a changed trigger flag.
            if (!c->placed || owner != c->owner || c->comp->isTrigger != c->trigger) place(*c, owner);
        }
        for (auto& w : wheels_) {
            BodyRec* owner = findOwner(w->comp->object());
            // The wheel moves between the owners' lists only on a real change, so it is not listed
            // twice.
            if (owner != w->owner) {
                if (w->owner) std::erase(w->owner->wheels, w.get());
                w->owner = owner;
                if (owner) owner->wheels.push_back(w.get());
            }
            w->comp->state().body = owner ? owner->comp : nullptr;
            // The flag keeps this to one warning per wheel record, however often owners are
            // resolved.
            if (!owner && !w->warned) {
                warn(*w->comp, "no rigid body on its object or above it; the wheel does nothing");
                w->warned = true;
            }
        }
    }

    void removeObject(ColliderRec& c) {
        // The Bullet object is kept for reuse; updateStandalone puts it back with fresh flags and
        // pose.
        if (c.inWorld) world_->removeRigidBody(c.object.get());
        c.inWorld = false;
    }

    void unplace(ColliderRec& c) {
        if (c.owner) {
            BodyRec& b = *c.owner;
            // The number erased tells whether the collider was a solid. The current trigger flag
            // may already have changed, so the lists are asked instead.
            if (std::erase(b.solids, &c)) {
                // Out of the compound now: its shape is about to go.
                if (b.compound && c.shape.shape) b.compound->removeChildShape(c.shape.shape.get());
                // Taking out a child can renumber the others, so the old list would name wrong
                // colliders. Left empty, resolve returns null until the compound is rebuilt.
                childColliders_[&b].clear();
                b.compoundDirty = true;
            }
            std::erase(b.triggers, &c);
        }
        removeObject(c);
        c.owner = nullptr;
    }

    void place(ColliderRec& c, BodyRec* owner) {
        // Undoes the earlier placement with the old owner and then records the new one, so one
        // call covers first placement, a change of owner and a change of trigger flag.
        unplace(c);
        c.owner = owner;
        c.trigger = c.comp->isTrigger;
        c.comp->setAttachedRigidbody(owner ? owner->comp : nullptr);
        if (owner && !c.trigger) {
            owner->solids.push_back(&c);
            owner->compoundDirty = true;
        } else if (owner) {
            owner->triggers.push_back(&c);
        }
        c.placed = true;
        c.built = false;  // hull or triangles may differ now
        // Zero serves as "no pose taken over yet" and makes the next comparison of versions fail,
        // so the pose is worked out again.
        c.version = 0;
    }

    static bool wantsHull(const ColliderRec& c, const engine::ColliderShape& desc) {
        // A mesh on a body becomes a hull even when it is not marked convex, because Bullet's
        // triangle meshes are meant for things that stand still. A standalone mesh keeps its
        // triangles unless it asks for a hull.
        return desc.kind == engine::ShapeKind::Mesh && (desc.convex || c.owner);
    }

    // Rebuilds a collider's shape when its fields or scale changed.
    void refreshShape(ColliderRec& c, bool checkFields) {
        // The field checks run just for a step. A ray cast takes over scale changes and new
        // colliders, but leaves edited fields for the next step.
        const std::uint64_t v = c.comp->transform().version();
        bool rebuild = !c.built;
        if (checkFields && !rebuild) {
            if (c.comp->isTrigger != c.trigger) {
                // The owner is passed by value, so place() can clear c.owner on the way and still
                // put the collider back on the same body.
                place(c, c.owner);
                rebuild = true;
            } else {
                rebuild = !(c.comp->shape() == c.desc);
            }
        }
        // Working out the world scale is skipped while the transform version is unchanged.
        if (!rebuild && v != c.version) rebuild = !sameVec(c.comp->transform().lossyScale(), c.scale);
        if (!rebuild) return;

        c.desc = c.comp->shape();
        c.scale = c.comp->transform().lossyScale();
        std::string problem;
        BuiltShape shape = buildShape(c.desc, c.scale, wantsHull(c, c.desc), problem);
        if (!problem.empty()) warn(*c.comp, problem);
        if (c.owner && !c.trigger) {
            BodyRec& b = *c.owner;
            // The compound holds a plain pointer to the old shape, which is destroyed when the new
            // one is moved in below. The removal has to come first.
            if (b.compound && c.shape.shape) b.compound->removeChildShape(c.shape.shape.get());
            childColliders_[&b].clear();
            b.compoundDirty = true;
        }
        removeObject(c);
        c.shape = std::move(shape);
        // The reused object must point to the new shape before it goes back into the world. If
        // building failed this is null, and updateStandalone leaves the object out.
        if (c.object) c.object->setCollisionShape(c.shape.shape.get());
        c.built = true;
        c.version = 0;  // placed again below
    }

    // The pose of a standalone collider's Bullet object.
    btTransform colliderPose(const ColliderRec& c) const {
        // The shape's offset turns with the object: at (10, 0, 0), turned 90° about z, an offset
        // of (0, 1, 0) becomes (-1, 0, 0) and the shape sits at (9, 0, 0).
        const engine::Transform& t = c.comp->transform();
        const Quat q = t.rotation();
        return pose(t.position() + q * shapeOffset(c.desc, c.scale), q);
    }

    void updateStandalone(ColliderRec& c) {
        if (!c.shape.shape) return;
        const std::uint64_t v = c.comp->transform().version();
        const bool follows = c.owner != nullptr;
        if (!c.object) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.shape.get());
            c.object = std::make_unique<btRigidBody>(info);
            c.object->setUserIndex(kKindCollider);
            c.object->setUserPointer(&c);
        }
        if (!c.inWorld) {
            // A follower has to move with its body, and a collider moved once is expected to move
            // again; both are kinematic. The rest is static and costs Bullet less.
            const bool kinematic = follows || c.moving;
            int flags = c.object->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                         btCollisionObject::CF_KINEMATIC_OBJECT |
                                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
            flags |= kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.object->setCollisionFlags(flags);
            c.object->setActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            // Carries the owner's id for the pair filter, so a trigger does not react to the body
            // it sits on.
            c.object->setUserIndex2(follows ? c.owner->id : 0);
            const btTransform p = colliderPose(c);
            c.object->setWorldTransform(p);
            // Bullet derives a kinematic object's velocity from the gap between these two poses.
            // Setting both equal keeps a newly placed object from seeming to shoot in from
            // elsewhere.
            c.object->setInterpolationWorldTransform(p);
            c.object->setLinearVelocity(btVector3(0, 0, 0));
            c.object->setAngularVelocity(btVector3(0, 0, 0));
            // Groups are fixed when an object is added, which is why a change of kind goes through
            // removal and this branch.
            const int group = c.trigger ? (kinematic ? kTriggerMoving : kTriggerStill) : (kinematic ? kKinematic : kStatic);
            world_->addRigidBody(c.object.get(), group, maskFor(group));
            c.inWorld = true;
            c.version = v;
            return;
        }
        if (v == c.version) return;
        c.version = v;
        if (!follows && !c.moving) {
            // Moved by game code: from now on it is kinematic, so it meets still triggers.
            c.moving = true;
            removeObject(c);
            // Runs once more through the branch for objects outside the world, now with moving
            // set, and returns there. Nothing in this class resets the flag, so the collider stays
            // kinematic.
            updateStandalone(c);
            return;
        }
        c.object->setWorldTransform(colliderPose(c));
        // The world was told not to refresh all bounds itself, so a moved object needs this, or
        // pairs and rays would use its old place.
        world_->updateSingleAabb(c.object.get());
    }

    void updateBody(BodyRec& b, bool forStep, float dt) {
        engine::Rigidbody& rb = *b.comp;
        engine::Transform& t = rb.transform();
        const std::uint64_t v = t.version();
        const bool moved = v != b.version;

        // Built with mass 1 and an empty compound as placeholders; the dirty flag makes
        // rebuildCompound fill in both further down. Sleeping is switched off so that changes from
        // game code take effect at once.
        if (!b.body) {
            b.compound = std::make_unique<btCompoundShape>(true);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserIndex(kKindBody);
            b.body->setUserPointer(&b);
            b.body->setUserIndex2(b.id);
            b.body->setActivationState(DISABLE_DEACTIVATION);
            b.compoundDirty = true;
        }

        float mass = rb.mass;
        // The negated test also catches NaN. The fallback of 1 is used each time, while the
        // warning comes once.
        if (!(mass > 0.f) || !std::isfinite(mass)) {
            if (!b.massWarned) warn(rb, "mass must be a positive number; using 1 kg");
            b.massWarned = true;
            mass = 1.f;
        }
        if (moved) {
            const Vec3 s = t.lossyScale();
            if (!sameVec(s, b.scale)) {
                b.scale = s;
                b.compoundDirty = true;
            }
        }
        // Children moved relative to the body (or the body was moved: same test).
        const Vec3 bodyPos = t.position();
        const Quat bodyRot = t.rotation();
        const btTransform bodyFrame = pose(bodyPos, bodyRot);
        for (ColliderRec* c : b.solids) {
            const engine::Transform& ct = c->comp->transform();
            if (ct.version() == c->version) continue;
            c->version = ct.version();
            const Quat q = ct.rotation();
            // The child's pose as seen from the body. If a body and its child both move 5 along x,
            // their world poses change but this one does not, so no rebuild follows.
            const btTransform local = bodyFrame.inverseTimes(pose(ct.position() + q * shapeOffset(c->desc, c->scale), q));
            if (!nearTransform(local, c->local)) {
                c->local = local;
                b.compoundDirty = true;
            }
        }
        const bool comChanged = !sameVec(rb.centerOfMass, b.centerOfMass);
        const bool kinematicChanged = rb.isKinematic != b.kinematic;
        const bool massChanged = mass != b.mass;
        // Covers a body not yet in the world and one that switches between kinematic and dynamic,
        // which needs another group and so has to be added again.
        const bool fresh = kinematicChanged || !b.inWorld;
        if (b.compoundDirty || comChanged || massChanged || fresh) {
            b.centerOfMass = rb.centerOfMass;
            b.kinematic = rb.isKinematic;
            b.mass = mass;
            rebuildCompound(b, mass);
            // The Bullet body sits at the centre of mass, so a new centre means another Bullet
            // pose for the same object pose. The zero sends it through the teleport block below.
            if (comChanged) b.version = 0;  // the body frame moves; the object stays
        }
        if (fresh) {
            if (b.inWorld) world_->removeRigidBody(b.body.get());
            int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            b.body->setCollisionFlags(flags);
            if (b.kinematic || kinematicChanged) {
                // A kinematic body holds still; one released from it starts at rest.
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
                rb.state().velocity = rb.state().angularVelocity = Vec3(0.f);
            }
            const int group = b.kinematic ? kKinematic : kDynamic;
            world_->addRigidBody(b.body.get(), group, maskFor(group));
            b.inWorld = true;
            // Set to the opposite of what is wanted so that the comparisons below differ and apply
            // each setting. Adding a body can give it the world's gravity, so this has to happen
            // after the add.
            b.gravity = !rb.useGravity;  // applied below
            b.frozen = !rb.freezeRotation;
            b.drag = b.angularDrag = -1.f;
            b.version = 0;
        }
        if (rb.useGravity != b.gravity) {
            b.gravity = rb.useGravity;
            int flags = b.body->getFlags();
            // The flag stops the world from handing its gravity to this body; the next line sets
            // the body's own value to match.
            b.body->setFlags(b.gravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(b.gravity ? gravity_ : btVector3(0, 0, 0));
        }
        if (rb.freezeRotation != b.frozen) {
            b.frozen = rb.freezeRotation;
            // A zero factor keeps contacts and torques from turning the body. The spin it already
            // has must be cleared separately.
            b.body->setAngularFactor(b.frozen ? 0.f : 1.f);
            if (b.frozen) b.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            // Uses the fixed step and not dt, because ray casts pass a dt of 0 and bulletDamping
            // divides by it.
            b.body->setDamping(bulletDamping(b.drag, engine::Time::kPhysicsStep),
                               bulletDamping(b.angularDrag, engine::Time::kPhysicsStep));
        }
        if (v != b.version) {
            // Moved by game code (or just placed): teleport, keeping the velocities.
            const btTransform com = bodyFrame * btTransform(btQuaternion::getIdentity(), toBt(b.scale * b.centerOfMass));
            b.body->setWorldTransform(com);
            // A kinematic body takes its velocity from the move, unless it was just placed.
            if (!b.kinematic || fresh) b.body->setInterpolationWorldTransform(com);
            world_->updateSingleAabb(b.body.get());
            b.version = v;
        }

        auto& st = rb.state();
        st.simulated = true;
        // A velocity set by game code goes in after any teleport. On a kinematic body it is
        // dropped, but the flag is still cleared so that it cannot take effect later.
        if (st.velocitySet) {
            if (!b.kinematic) b.body->setLinearVelocity(toBt(st.velocity));
            st.velocitySet = false;
        }
        if (st.angularVelocitySet) {
            if (!b.kinematic) b.body->setAngularVelocity(toBt(st.angularVelocity) * b.body->getAngularFactor());
            st.angularVelocitySet = false;
        }
        // A ray cast stops here and leaves the collected forces in the component, so they act in
        // the next step and not twice.
        if (!forStep) return;
        if (!b.kinematic) {
            b.body->applyCentralForce(toBt(st.force));
            b.body->applyTorque(toBt(st.torque));
            b.body->applyCentralImpulse(toBt(st.impulse));
            b.body->applyTorqueImpulse(toBt(st.angularImpulse));
            // Accelerations and velocity changes go straight to the spin without the inertia
            // tensor. The angular factor makes them zero while rotation is frozen.
            const btVector3 dw = toBt(st.angularAcceleration * dt + st.angularVelocityChange) * b.body->getAngularFactor();
            if (!dw.isZero()) b.body->setAngularVelocity(b.body->getAngularVelocity() + dw);
        }
        // Also cleared for kinematic bodies, so that forces collected while kinematic do not burst
        // out on release.
        rb.clearForces();
    }

    void rebuildCompound(BodyRec& b, float mass) {
        btCompoundShape& compound = *b.compound;
        while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        auto& kids = childColliders_[&b];
        kids.clear();
        // Bullet's body frame sits at the centre of mass: children are placed relative to it.
        const btTransform toCom(btQuaternion::getIdentity(), -toBt(b.scale * b.centerOfMass));
        for (ColliderRec* c : b.solids) {
            // Skipped in the compound and in the list alike, so that the child index and the list
            // index stay equal.
            if (!c->shape.shape) continue;
            compound.addChildShape(toCom * c->local, c->shape.shape.get());
            kids.push_back(c);
        }
        btVector3 inertia(0, 0, 0);
        // With no shapes the inertia stays zero, which Bullet reads as a body that cannot be
        // turned.
        if (!b.kinematic && compound.getNumChildShapes() > 0) compound.calculateLocalInertia(mass, inertia);
        b.body->setMassProps(b.kinematic ? 0.f : mass, inertia);
        // A zero mass makes Bullet call the body static; a kinematic one is not.
        if (b.kinematic)
            b.body->setCollisionFlags((b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->updateInertiaTensor();
        if (b.frozen) b.body->setAngularFactor(0.f);
        if (compound.getNumChildShapes() > 0) {
            // Fast bodies sweep a sphere inside themselves, so they do not pass through thin walls.
            btVector3 lo, hi;
            compound.getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            // Half extents of 1, 0.5 and 2 give a motion threshold of 0.5 and a sphere of radius
            // 0.25. The floor of 0.01 keeps a flat shape from getting a threshold of zero, which
            // would switch the sweep off.
            const float smallest = std::max(std::min({half.x(), half.y(), half.z()}), 0.01f);
            b.body->setCcdMotionThreshold(smallest);
            b.body->setCcdSweptSphereRadius(smallest * 0.5f);
            // The sphere goes through the middle of the shapes: a centre of mass set low
            // (as cars have it) would put it out through the floor and onto the road.
            b.sweepCentre = (lo + hi) * 0.5f;
        }
        if (b.inWorld) world_->updateSingleAabb(b.body.get());
        b.compoundDirty = false;
    }

    // --- After the step ---
    // Bullet sweeps only convex bodies, and ours are compounds: a body that moved
    // further than its own thickness is swept here and stopped where it first met a
    // solid, keeping its velocity, so the next step finds the contact instead of
    // passing through a thin wall.
    void clampFastMotion(BodyRec& b) {
        btRigidBody& body = *b.body;
        const float threshold = body.getCcdSquareMotionThreshold();
        btTransform after = body.getWorldTransform();
        const btVector3 motion = after.getOrigin() - b.before;
        // Both sides are squared, which saves a root. A threshold of zero belongs to a body that
        // had no shapes yet.
        if (threshold <= 0.f || motion.length2() <= threshold) return;
        struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
            const btCollisionObject* self;
            btVector3 motion;
            Sweep(const btVector3& from, const btVector3& to, const btCollisionObject* me)
                : ClosestConvexResultCallback(from, to), self(me), motion(to - from) {
                m_collisionFilterGroup = kDynamic;
                m_collisionFilterMask = kSolidQueryMask;
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // Leaves out the body itself, objects without contact response and whatever
                // carries the same owner id. Id 0 means no owner and is not taken as a match.
                return o != self && o->hasContactResponse() &&
                       (o->getUserIndex2() == 0 || o->getUserIndex2() != self->getUserIndex2());
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
                const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                             r.m_hitNormalLocal;
                // Without this, a surface the body is leaving or sliding along could stop it at
                // fraction 0 and hold it there.
                if (n.dot(motion) >= 0.f) return 1.f;  // moving away from it
                return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
            }
        };
        btSphereShape probe(body.getCcdSweptSphereRadius());
        // The same turned offset is used at both ends, so the sphere makes a pure shift equal to
        // the body's own motion and the fraction found can be applied to the body directly.
        const btVector3 centre = after.getBasis() * b.sweepCentre;
        const btTransform from(after.getRotation(), b.before + centre);
        const btTransform to(after.getRotation(), after.getOrigin() + centre);
        Sweep sweep(from.getOrigin(), to.getOrigin(), &body);
        world_->convexSweepTest(&probe, from, to, sweep);
        if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1.f) return;
        // With a motion of 4 and a first hit at fraction 0.25 the body ends 1 from where it began.
        // It keeps the rotation reached in the step.
        after.setOrigin(b.before + motion * sweep.m_closestHitFraction);
        body.setWorldTransform(after);
        body.setInterpolationWorldTransform(after);
    }

    void writeBack() {
        for (auto& b : bodies_) {
            // A kinematic body is driven by its component, so its pose is not written back.
            if (!b->inWorld || b->kinematic) continue;
            const btTransform& com = b->body->getWorldTransform();
            const Quat q = glm::normalize(toGlm(com.getRotation()));
            // The reverse of the offset used when teleporting: from the centre of mass back to the
            // object's origin. The sorted order lets a child body correct whatever its parent's
            // write did to its pose.
            const Vec3 p = toGlm(com.getOrigin()) - q * (b->scale * b->centerOfMass);
            b->comp->transform().setPositionAndRotation(p, q);
        }
        // A second pass, because a write in the first one can still change the version of a
        // transform handled earlier. Versions read here are final, so the next prepare does not
        // take our own writes for moves by game code.
        for (auto& b : bodies_) {
            if (!b->inWorld) continue;
            auto& st = b->comp->state();
            st.velocity = toGlm(b->body->getLinearVelocity());
            st.angularVelocity = toGlm(b->body->getAngularVelocity());
            b->version = b->comp->transform().version();
            for (ColliderRec* c : b->solids) c->version = c->comp->transform().version();
            for (ColliderRec* c : b->triggers) {
                if (!c->inWorld) continue;
                // Triggers on a body follow it at once, so that their pose matches the body before
                // the next step.
                c->object->setWorldTransform(colliderPose(*c));
                c->version = c->comp->transform().version();
            }
        }
        // Bullet refreshes the bounds of moving things at the start of a step; ray casts
        // between steps need them where the bodies are now. Still things are left alone.
        world_->updateAabbs();
    }

    void gatherContacts() {
        touching_.clear();
        const int n = dispatcher_->getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            // Bullet keeps a manifold while the bounds of two objects overlap, so one without
            // points means near but not touching.
            if (points == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                // One pair of bodies can touch through several children, so the colliders are
                // looked up per point and not per manifold.
                ColliderRec* a = resolve(o0, pt.m_index0);
                ColliderRec* b = resolve(o1, pt.m_index1);
                if (!a || !b) continue;
                // The search below goes back at most four entries, which keeps the cost per point
                // constant. A pair further back, or one with its two sides swapped, gets an entry
                // of its own.
                engine::ColliderContact* pair = nullptr;
                // Points of one manifold nearly always share their two colliders.
                for (auto it = touching_.rbegin(); it != touching_.rend() && it - touching_.rbegin() < 4; ++it)
                    if (it->a == a->comp && it->b == b->comp) {
                        pair = &*it;
                        break;
                    }
                if (!pair) {
                    touching_.push_back({a->comp, b->comp, {}});
                    pair = &touching_.back();
                }
                engine::ContactPoint cp;
                // The middle between the two surface points, so neither side is favoured when they
                // overlap. The separation below is negative in that case.
                cp.point = toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                cp.normal = toGlm(pt.m_normalWorldOnB);  // from b towards a
                cp.separation = pt.getDistance();
                pair->points.push_back(cp);
            }
        }
    }

    std::vector<engine::RaycastHit> cast(const engine::Ray& ray, float maxDistance, engine::LayerMask mask, bool all) {
        std::vector<engine::RaycastHit> out;
        const float len = glm::length(ray.direction);
        // Refuses a missing direction, a distance that is not positive, and NaN or infinite input.
        // Adding the three origin coordinates lets one test catch a bad value in any of them.
        if (!(len > 1e-9f) || !(maxDistance > 0.f) || !std::isfinite(len) ||
            !std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z))
            return out;
        // Brings moved transforms in first, so a ray cast between steps sees what game code has
        // just moved. A dt of 0 is fine, as the parts that use it run only for a step.
        prepare(false, 0.f);
        const float far = std::min(maxDistance, 1e6f);  // "no limit" stays a finite segment
        const Vec3 dir = ray.direction / len;
        const btVector3 from = toBt(ray.origin), to = toBt(ray.origin + dir * far);
        QueryCallback cb(*this, from, mask, nullptr, all);
        rayQuery(cb, from, to);
        // Hits arrive in broadphase order. Sorting puts the nearest first, and equal fractions
        // keep the order in which they were found.
        std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
        for (const auto& h : cb.hits) {
            engine::RaycastHit hit;
            // The segment is exactly this long and the direction was normalised, so the result is
            // in world units: fraction 0.25 of a 40-unit ray is 10, whatever the length of the
            // direction passed in.
            hit.distance = h.fraction * far;
            hit.point = ray.origin + dir * hit.distance;
            hit.normal = glm::normalize(toGlm(h.normal));
            hit.collider = h.rec->comp;
            hit.object = &h.rec->comp->object();
            out.push_back(hit);
        }
        return out;
    }

    engine::Engine& engine_;
    // Declared in the order they depend on each other, so automatic destruction also runs from the
    // world backwards.
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairFilter filter_;
    btVector3 gravity_{0, kDefaultGravity, 0};

    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::vector<std::unique_ptr<WheelRec>> wheels_;
    std::unordered_map<const engine::Rigidbody*, BodyRec*> bodyIndex_;
    std::unordered_map<const engine::Collider*, ColliderRec*> colliderIndex_;
    std::unordered_map<const engine::WheelCollider*, WheelRec*> wheelIndex_;
    // Compound child index -> collider, per body (children without a shape are left out).
    std::unordered_map<const BodyRec*, std::vector<ColliderRec*>> childColliders_;
    // Starts at 1 because 0 marks a collider without a body. Ids are not reused when a body is
    // removed.
    int nextBodyId_ = 1;
    bool structureDirty_ = false;
    bool orderDirty_ = false;
    bool freshWorld_ = false;

    engine::ContactEvents events_;
    // A member so that its memory is reused from step to step; the contents are rebuilt by
    // gatherContacts each time.
    std::vector<engine::ColliderContact> touching_;
};

btScalar QueryCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    const btCollisionObject* o = r.m_collisionObject;
    ColliderRec* rec = system.resolve(o, child);
    // Returning the unchanged closest fraction means "ignore this one and carry on", so a collider
    // on a masked layer does not hide what lies behind it.
    if (!rec || rec->trigger || !layers.contains(rec->comp->object().layer())) return m_closestHitFraction;
    // Tests the ray's start and not the hit point: a shape the ray begins in is left out, and the
    // ray goes on to the next one.
    if (system.contains(o, child, *rec, from)) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
        hits.push_back({float(r.m_hitFraction), normal, o, rec});
        // The closest fraction is left alone, so farther objects are still reported.
        return m_closestHitFraction;
    }
    // Replaces the earlier hit. The lowered fraction makes later tests reject whatever lies
    // behind, so the last one kept is the nearest.
    hits.assign(1, {float(r.m_hitFraction), normal, o, rec});
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = o;
    return r.m_hitFraction;
}

}  // namespace

// The system keeps a reference to the engine, which therefore has to outlive it. The empty Bullet
// world exists as soon as this returns.
std::unique_ptr<engine::PhysicsSystem> makeBulletPhysics(engine::Engine& engine) {
    return std::make_unique<BulletPhysics>(engine);
}

}  // namespace platform
