/*
 * Fixes the centre in start and orbits it in update; without a target, `point` keeps its set
 * value.
 */
#include "game/vehicle/rotatecamera.h"

#include "engine/Engine.h"

namespace game {

void rotatecamera::start() {
    if (target) point = target->position();
    transform().lookAt(point, engine::kUp);
}

void rotatecamera::update() {
    transform().rotateAround(point, engine::kUp, time().frameTime() * 20.f * speedMod);
}

}  // namespace game
