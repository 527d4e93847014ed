#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Start-up flow, main menu, garage, level and mode selection, button row.
void registerFrontendTypes(engine::TypeRegistry& r);
}  // namespace game
