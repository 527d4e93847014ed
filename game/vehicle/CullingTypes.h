#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Per-layer camera culling, screen fitting and the fog colour.
void registerCullingTypes(engine::TypeRegistry& r);
}  // namespace game
