#pragma once
// The physics system on Bullet. Add one to an engine before its first scene loads:
//   engine.addSystem(platform::makeBulletPhysics(engine));

#include <memory>

#include "engine/physics/PhysicsSystem.h"

namespace engine {
class Engine;
}

namespace platform {

std::unique_ptr<engine::PhysicsSystem> makeBulletPhysics(engine::Engine& engine);

}  // namespace platform
