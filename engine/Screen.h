#pragma once
// The screen as the game sees it: size in pixels, safe area, orientation, the
// sleep timeout and the device scale. The window or phone backend sets the
// values; the headless twin keeps what the command line gave (--screen WxH),
// with the whole screen as the safe area and a scale of 1.

#include <cstdint>

#include "engine/System.h"

namespace engine {

class Engine;

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct ScreenRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;  // pixels, origin at the bottom left
    bool operator==(const ScreenRect&) const = default;
};

class Screen : public System {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    explicit Screen(int width = 1280, int height = 720);

    // The engine's screen; a headless one is installed when none is yet.
    static Screen& of(Engine& engine);

    int width() const { return width_; }
    int height() const { return height_; }
    ScreenRect safeArea() const { return safeArea_; }
    ScreenOrientation orientation() const { return orientation_; }
    // A request; a screen that rotates (a phone, the headless twin) turns at once,
    // swapping width and height when going between portrait and landscape.
    void setOrientation(ScreenOrientation o);
    int sleepTimeout() const { return sleepTimeout_; }
    // Seconds, or kNeverSleep / kSystemSetting.
    void setSleepTimeout(int timeout) { sleepTimeout_ = timeout; }
    // Pixels per density-independent unit.
    float deviceScale() const { return deviceScale_; }
    // Bumped when the size changes, so layouts know to follow.
    std::uint64_t version() const { return version_; }

    // Backend side.
    // Sizes below one pixel are refused; the safe area becomes the whole screen.
    void setSize(int width, int height);
    void setSafeArea(const ScreenRect& area);
    void setDeviceScale(float scale);
    // A desktop window does not turn with orientation requests.
    void setRotates(bool rotates) { rotates_ = rotates; }

private:
    int width_;
    int height_;
    ScreenRect safeArea_;
    ScreenOrientation orientation_;
    int sleepTimeout_ = kSystemSetting;
    float deviceScale_ = 1.f;
    bool rotates_ = true;
    std::uint64_t version_ = 1;
};

}  // namespace engine
