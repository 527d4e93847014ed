#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Stunt props, their scoring, and the balloon register.
void registerPropTypes(engine::TypeRegistry& r);
}  // namespace game
