#pragma once

namespace engine {
class TypeRegistry;
// Rigid bodies, colliders and wheels, for scene files.
void registerPhysicsTypes(TypeRegistry& r);
}  // namespace engine
