#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// The follow, orbit and turntable cameras.
void registerFollowCameraTypes(engine::TypeRegistry& r);
}  // namespace game
