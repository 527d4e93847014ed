#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// The level controller, the checkpoint route, the vehicle trigger handler, the countdown.
void registerPlayTypes(engine::TypeRegistry& r);
}  // namespace game
