/*
 * Requests the orientation first, then passes the size read afterwards to the shared
 * fitToLayoutWidth(), which changes the local x scale and x position.
 */
#include "game/vehicle/MultiresolutionObject.h"

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "game/vehicle/Multires.h"

namespace game {

void MultiresolutionObject::start() {
    x = 800.f;
    y = 480.f;
    render = object().getComponent<engine::SpriteRenderer>();
    engine::Screen& screen = engine::Screen::of(engine());
    screen.setOrientation(engine::ScreenOrientation::LandscapeLeft);
    fitToLayoutWidth(transform(), screen.width(), screen.height());
}

}  // namespace game
