/*
 * Publishes the register through `instance` as soon as it wakes.
 */
#include "game/vehicle/ballonmovement.h"

namespace game {

engine::Ref<ballonmovement> ballonmovement::instance;

void ballonmovement::awake() { instance = this; }

}  // namespace game
