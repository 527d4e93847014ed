#include "game/GameTypes.h"

#include "engine/Reflection.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& r) { (void)r; }

}  // namespace game
