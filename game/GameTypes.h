#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers every component and record type of the game, module by module.
void registerGameTypes(engine::TypeRegistry& r);
}  // namespace game
