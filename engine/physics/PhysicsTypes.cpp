/*
 * Registers the physics components and their editable fields under the names scene files use. The
 * strings are separate from the C++ members, so renaming a member is harmless to scenes while
 * changing a string is not. Only configuration is listed: velocities, gathered forces and wheel
 * contact state are left out.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& r) {
    r.component<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("centerOfMass", &Rigidbody::centerOfMass);
    // Collider is abstract and is registered for its shared field; the concrete colliders name it
    // as their base instead of listing isTrigger themselves.
    r.component<Collider>("Collider").field("isTrigger", &Collider::isTrigger);
    r.component<BoxCollider>("BoxCollider")
        .base<Collider>()
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size);
    r.component<SphereCollider>("SphereCollider")
        .base<Collider>()
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
    r.component<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
    // The mesh is not a registered field; it comes from setMesh or from the object's MeshFilter.
    r.component<MeshCollider>("MeshCollider").base<Collider>().field("convex", &MeshCollider::convex);
    // No Collider base here: a wheel derives straight from Component and so has no isTrigger or
    // shape.
    r.component<WheelCollider>("WheelCollider")
        .field("radius", &WheelCollider::radius)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("spring", &WheelCollider::spring)
        .field("damper", &WheelCollider::damper)
        .field("forwardGrip", &WheelCollider::forwardGrip)
        .field("sidewaysGrip", &WheelCollider::sidewaysGrip)
        .field("mass", &WheelCollider::mass)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle);
}

}  // namespace engine
