#pragma once
// The physics system as engine and game code see it. Bodies, colliders and
// wheels announce themselves while they are active and enabled; the backend
// (platform/physics) builds its world from them before each step or query,
// steps it, writes the poses back and reports contacts through ContactEvents.

#include "engine/Math.h"
#include "engine/Raycast.h"
#include "engine/System.h"

namespace engine {

class Collider;
class Engine;
class Rigidbody;
class WheelCollider;

class PhysicsSystem : public System, public Raycaster {
public:
    static constexpr float kDefaultGravity = -9.81f;

    // Component side: called from onEnable / onDisable. A removed component is
    // forgotten at once (its memory may go at the end of the frame).
    virtual void addBody(Rigidbody& body) = 0;
    virtual void removeBody(Rigidbody& body) = 0;
    virtual void addCollider(Collider& collider) = 0;
    virtual void removeCollider(Collider& collider) = 0;
    virtual void addWheel(WheelCollider& wheel) = 0;
    virtual void removeWheel(WheelCollider& wheel) = 0;

    virtual Vec3 gravity() const = 0;
    virtual void setGravity(const Vec3& g) = 0;
};

// The engine's physics system, or nullptr. Without one, the first component that
// asks writes one log line; the scene still loads and nothing moves physically.
PhysicsSystem* findPhysics(Engine& engine);

}  // namespace engine
