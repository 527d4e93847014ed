/*
 * Moves the object to startPosition at start, then checks its height on every update.
 */
#include "game/vehicle/Spawner.h"

#include "engine/Transform.h"

namespace game {

void Spawner::start() { transform().setPosition(startPosition); }

void Spawner::update() {
    if (transform().position().y < underY) transform().setPosition(startPosition);
}

}  // namespace game
