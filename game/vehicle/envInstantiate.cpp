/*
 * Instantiates env once on waking, or nothing when none is set.
 */
#include "game/vehicle/envInstantiate.h"

#include "engine/Engine.h"

namespace game {

void envInstantiate::awake() {
    if (env) engine().instantiate(env);
}

}  // namespace game
