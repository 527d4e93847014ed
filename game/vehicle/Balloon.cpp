/*
 * Scales the turn by the frame time, so the frame rate does not change the speed.
 */
#include "game/vehicle/Balloon.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

void Balloon::update() { transform().rotate(engine::kUp, speed * time().frameTime(), engine::Space::Self); }

}  // namespace game
