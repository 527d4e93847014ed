#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// The vehicle subsystem's components.
void registerVehicleTypes(engine::TypeRegistry& r);
}  // namespace game
