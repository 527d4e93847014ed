/*
 * Keeps the screen's size, orientation and safe area in step: a turn swaps the sides, and a new
 * size resets the safe area and bumps version_.
 */
#include "engine/Screen.h"

#include <memory>
#include <utility>

#include "engine/Engine.h"

namespace engine {

namespace {
bool isPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
}  // namespace

Screen::Screen(int width, int height)
    : width_(width < 1 ? 1 : width),
      height_(height < 1 ? 1 : height),
      safeArea_{0.f, 0.f, float(width_), float(height_)},
      orientation_(width_ >= height_ ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait) {}

Screen& Screen::of(Engine& engine) {
    if (auto* s = engine.system<Screen>()) return *s;
    return engine.addSystem(std::make_unique<Screen>());
}

void Screen::setOrientation(ScreenOrientation o) {
    orientation_ = o;
    if (!rotates_ || o == ScreenOrientation::AutoRotation) return;
    // Swaps only when the shape disagrees: Portrait on 1280x720 gives 720x1280, and
    // PortraitUpsideDown after that leaves the size alone.
    if (isPortrait(o) != (height_ > width_)) setSize(height_, width_);
}

void Screen::setSize(int width, int height) {
    if (width < 1 || height < 1) return;
    // Repeating the current size must not wipe a safe area set by setSafeArea().
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    safeArea_ = {0.f, 0.f, float(width), float(height)};
    ++version_;
}

void Screen::setSafeArea(const ScreenRect& area) { safeArea_ = area; }

void Screen::setDeviceScale(float scale) {
    if (scale > 0.f) deviceScale_ = scale;
}

}  // namespace engine
