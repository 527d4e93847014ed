/*
 * Scales the per-axis rates by frame time, independent of frame rate.
 */
#include "game/vehicle/RotateObject.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

void RotateObject::update() { transform().rotate(axisSpeed * time().frameTime(), engine::Space::Self); }

}  // namespace game
