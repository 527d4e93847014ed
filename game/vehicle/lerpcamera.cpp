/*
 * Computes the rotation afresh from both endpoints on each update, so no error builds up.
 */
#include "game/vehicle/lerpcamera.h"

#include "engine/Engine.h"

namespace game {

void lerpcamera::update() {
    if (!from || !to) return;
    const float t = static_cast<float>(time().gameTime()) * speed;
    transform().setRotation(engine::nlerp(from->rotation(), to->rotation(), t));
}

}  // namespace game
