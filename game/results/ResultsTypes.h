#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// The results screen and the free-drive scene controller.
void registerResultsTypes(engine::TypeRegistry& r);
}  // namespace game
