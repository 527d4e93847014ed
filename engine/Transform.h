#pragma once
// Position, rotation and scale of a scene object, local to its parent, with the
// world values derived and cached. Every change bumps a version number on the
// transform and its descendants so that systems (physics, rendering) can tell
// what moved.

#include <cstdint>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class Object;

enum class Space { Self, World };

class Transform : public Handleable {
public:
    explicit Transform(Object& owner) : object_(owner) {}

    Object& object() const { return object_; }

    // World values.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(fromEuler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 lossyScale() const;

    // Local values.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(fromEuler(e)); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    // Axes in world space.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1.f)); }
    Vec3 inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1.f)); }
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 transformVector(const Vec3& v) const { return Vec3(localToWorld() * Vec4(v, 0.f)); }

    // Movement helpers.
    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& up = kUp);

    // Hierarchy (delegates to the object, which owns its children).
    Transform* parent() const;
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const;
    Transform* child(int index) const;  // nullptr when out of range
    Transform* root() const;
    int siblingIndex() const;
    bool isChildOf(const Transform& ancestor) const;

    // Bumped whenever this transform's world pose may have changed.
    std::uint64_t version() const { return version_; }

private:
    friend class Object;
    void markDirty();
    void updateCache() const;

    Object& object_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{kIdentityQuat};
    Vec3 localScale_{1.f};
    mutable Mat4 world_{1.f};
    mutable Quat worldRotation_{kIdentityQuat};
    mutable bool dirty_ = true;
    std::uint64_t version_ = 1;
};

}  // namespace engine
