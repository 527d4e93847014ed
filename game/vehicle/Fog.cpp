/*
 * Copies its colour into the scene's render settings once, at start.
 */
#include "game/vehicle/Fog.h"

#include "engine/Engine.h"

namespace game {

void Fog::start() { scenes().renderSettings().fogColor = fogColor; }

}  // namespace game
