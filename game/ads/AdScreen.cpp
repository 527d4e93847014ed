/*
 * Supplies the pixel width from which the mediator sizes adaptive banners; a fractional safe area
 * is cut, so 1079.6 becomes 1079.
 */
#include "game/ads/AdScreen.h"

#include "engine/Screen.h"

namespace game {

int adaptiveBannerWidthPixels(engine::Engine& engine) {
    const engine::Screen& screen = engine::Screen::of(engine);
    const float safe = screen.safeArea().width;
    return safe > 0.f ? static_cast<int>(safe) : screen.width();
}

}  // namespace game
