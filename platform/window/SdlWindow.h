#pragma once
// The game's window and its OpenGL context, through SDL2: a resizable window
// (or a hidden one on SDL's offscreen driver, for screenshots without a display),
// a 3.3 core context (GLES 3 where that is all there is), vsync and fullscreen.

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform::window {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // No display needed: SDL's offscreen driver over EGL, nothing shown.
    bool offscreen = false;
    // Ask for GLES 3.0 before desktop GL (what phones have; tests of the shaders' portability).
    bool preferGles = false;
    std::string title = "Brakenridge";
};

// Whether a display server may be reached at all (DISPLAY or WAYLAND_DISPLAY).
bool displayConfigured();

class SdlWindow {
public:
    // nullptr, with `error` saying why, when no window or context can be made.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    std::uint32_t id() const;
    // The size in pixels (what GL draws) and in window units (what mouse events report).
    void drawableSize(int& width, int& height) const;
    void windowSize(int& width, int& height) const;
    float pixelRatio() const;

    // Makes this window's context the current one (after another window's was).
    void makeCurrent();
    // Shows the frame. Without vsync (offscreen, some X servers) the caller paces frames.
    void swap();
    bool vsync() const { return vsync_; }
    bool offscreen() const { return offscreen_; }
    bool gles() const { return gles_; }
    const std::string& driver() const { return driver_; }
    std::string glDescription() const;

    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    // The display's refresh rate, for pacing without vsync (60 when unknown).
    int refreshRate() const;

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool offscreen_ = false;
    bool gles_ = false;
    std::string driver_;
};

}  // namespace platform::window
