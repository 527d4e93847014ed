/*
 * Carries its object around a fixed axis, scaled by frame time.
 */
#include "game/vehicle/RotateAround.h"

#include "engine/Engine.h"

namespace game {

void RotateAround::update() {
    transform().rotateAround(engine::Vec3(0.f, -4.5f, 0.f), engine::kUp, rotationSpeed * time().frameTime());
}

}  // namespace game
