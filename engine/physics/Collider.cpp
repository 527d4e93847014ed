/*
 * Ties a collider's active time to its registration with the physics system, which findPhysics
 * looks up on each enable and which may be absent.
 */
#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Collider::onEnable() {
    system_ = findPhysics(engine());
    if (system_) system_->addCollider(*this);
}

void Collider::onDisable() {
    if (system_) system_->removeCollider(*this);
    system_ = nullptr;
    // Dropped here so that a disabled collider does not keep pointing at a body.
    attached_ = nullptr;
}

PhysicsSystem* findPhysics(Engine& engine) {
    PhysicsSystem* s = engine.system<PhysicsSystem>();
    if (!s) {
        static constexpr const char* kLine = "no physics system: bodies and colliders do nothing physical";
        // The log itself is searched, so many components asking still produce one line.
        if (!engine.log().contains(kLine)) engine.log().warn(kLine);
    }
    return s;
}

}  // namespace engine
