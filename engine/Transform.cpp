/*
 * Stores a pose local to the parent and derives the world matrix and rotation when they are read.
 * Setters convert world values through the parent, write the local ones and call markDirty(),
 * which flags the subtree. The next read goes through updateCache(), which first brings the
 * ancestors up to date. Code that writes a local field directly must call markDirty() too, or
 * readers keep the old pose.
 */
#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Object.h"

namespace engine {

void Transform::markDirty() {
    // Mark the subtree: every descendant's world pose depends on this one.
    dirty_ = true;
    ++version_;
    // Does not stop at children that are already dirty: their version must still move for systems
    // that compare it without reading the pose.
    for (const auto& c : object_.children_) c->transform_.markDirty();
}

void Transform::updateCache() const {
    if (!dirty_) return;
    // Applied right to left: scale, rotate, then move. With scale 2, no rotation and position
    // (5,0,0), the point (1,0,0) lands on (7,0,0).
    Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.f), localScale_);
    if (Object* p = object_.parent_) {
        const Transform& pt = p->transform_;
        world_ = pt.localToWorld() * local;
        // Kept apart from the matrix, whose axes also carry scale. Normalizing stops rounding
        // errors from growing down the chain.
        worldRotation_ = glm::normalize(pt.rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Mat4& Transform::localToWorld() const {
    updateCache();
    return world_;
}

Vec3 Transform::position() const {
    updateCache();
    return Vec3(world_[3]);
}

void Transform::setPosition(const Vec3& p) {
    if (Object* parent = object_.parent_)
        localPosition_ = parent->transform_.inverseTransformPoint(p);
    else
        localPosition_ = p;
    markDirty();
}

Quat Transform::rotation() const {
    updateCache();
    return worldRotation_;
}

void Transform::setRotation(const Quat& q) {
    // Undoes the parent's rotation, so that parent times local in updateCache() gives q again.
    if (Object* parent = object_.parent_)
        localRotation_ = glm::normalize(glm::inverse(parent->transform_.rotation()) * q);
    else
        localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies the scales axis by axis and ignores rotations, so it is only approximate for a
    // rotated child of an unevenly scaled parent.
    for (Object* p = object_.parent_; p; p = p->parent_) s *= p->transform_.localScale_;
    return s;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

void Transform::translate(const Vec3& delta, Space space) {
    // Self turns the delta but does not scale it; its length stays in world units.
    const Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + worldDelta);
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat q = fromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    const Quat q = angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = angleAxis(degrees, axis);
    // Turns the offset from the point: (3,0,0) around (1,0,0) by 180 degrees about the y axis
    // gives (-1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    const Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;  // no direction to look in
    setRotation(lookRotation(d, up));
}

Transform* Transform::parent() const {
    return object_.parent_ ? &object_.parent_->transform_ : nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    object_.setParent(parent ? &parent->object() : nullptr, keepWorldPose);
}

int Transform::childCount() const { return object_.childCount(); }

Transform* Transform::child(int index) const {
    Object* c = object_.child(index);
    return c ? &c->transform_ : nullptr;
}

Transform* Transform::root() const { return &object_.root()->transform_; }

int Transform::siblingIndex() const { return object_.siblingIndex(); }

bool Transform::isChildOf(const Transform& ancestor) const {
    // The walk starts at this object, so a transform counts as a child of itself.
    for (const Object* o = &object_; o; o = o->parent_)
        if (&o->transform_ == &ancestor) return true;
    return false;
}

}  // namespace engine
