/*
 * Starts SDL video on demand, then creates a window paired with an OpenGL context and wraps the
 * two for drawing, sizing and swapping. Opening does the fallible work, so the calls made on a
 * window afterwards use its handle without checking it. The driver really in use, not the one
 * asked for, decides whether the window counts as offscreen, and that later steers swapping and
 * fullscreen changes. When opening fails part way, the destructor releases whatever was already
 * made.
 */
#include "platform/window/SdlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/window/Icon.h"

namespace platform::window {

namespace {

bool set(const char* name) {
    // An empty variable counts as unset, just like a missing one.
    const char* v = std::getenv(name);
    return v && *v;
}

void setIcon(SDL_Window* w) {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels = iconPixels(kSize);
    // The surface borrows the pixel memory instead of copying it, so the vector has to outlive the
    // surface. A row is 64 * 4 = 256 bytes.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(w, s);
    SDL_FreeSurface(s);
}

}  // namespace

bool displayConfigured() {
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o, std::string& error) {
    // Video and its GL driver stay up for the rest of the process once started: windows come
    // and go (a screenshot after the game's window, tests) without loading the driver again,
    // and unloading it at exit would strand blocks the driver still holds.
    static bool pinned = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // SDL reads this hint while it picks a driver, so it must be set before the video start.
        // If video is already running, the request no longer changes the driver.
        if (o.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Touches arrive as touches; the mouse events SDL would make from them are not wanted.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return nullptr;
        }
        pinned = false;
    }
    // SDL counts library loads. This extra one is never given back, so destroying the last window
    // does not bring the count to zero.
    if (!pinned && SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("cannot load OpenGL: ") + SDL_GetError();
        return nullptr;
    }
    pinned = true;
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no driver is active, and a std::string must not be built from null.
    w->driver_ = driver ? driver : "";
    w->offscreen_ = w->driver_ == "offscreen";
    if (w->driver_ == "dummy") {
        error = "SDL's dummy video driver has no OpenGL";
        return nullptr;
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen && !o.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // A 3.3 core context first; GLES 3.0 (phones, some embedded drivers) after.
    struct Attempt {
        int profile, major, minor;
    };
    const Attempt core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0};
    // Each attempt makes a new window, because SDL applies these attributes when the window is
    // created and not afterwards. With preferGles the order is ES 3.0, then core 3.3.
    for (const Attempt a : {o.preferGles ? es : core, o.preferGles ? core : es}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own targets
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        w->window_ =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!w->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = a.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        error = std::string("cannot create an OpenGL 3.3 or GLES 3 context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) return nullptr;
    const int version = epoxy_gl_version();
    // epoxy packs the version as ten times the major number plus the minor, so 3.3 is 33 and GLES
    // 3.0 is 30. A context reporting 21 is refused with the text "2.1".
    if (version < (w->gles_ ? 30 : 33)) {
        error = "the OpenGL context is version " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                ", older than needed";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    setIcon(w->window_);
    // Offscreen swaps never block, so that driver paces itself like a window without vsync.
    w->vsync_ = !w->offscreen_ && SDL_GL_SetSwapInterval(1) == 0;
    // The first attempt may have left a message although the second one succeeded.
    error.clear();
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes before its window. Either may be null here, since open can give up before
    // making them.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

std::uint32_t SdlWindow::id() const {
    return SDL_GetWindowID(window_);
}

void SdlWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlWindow::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

float SdlWindow::pixelRatio() const {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    drawableSize(dw, dh);
    windowSize(ww, wh);
    // A 1280 unit wide window with 2560 pixels gives 2. A zero width on either side gives 1, which
    // avoids a division by zero and a ratio of 0.
    return ww > 0 && dw > 0 ? float(dw) / float(ww) : 1.f;
}

void SdlWindow::makeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void SdlWindow::swap() {
    if (offscreen_) glFinish();  // its swap never waits, and unfinished frames would pile up
    SDL_GL_SwapWindow(window_);
}

std::string SdlWindow::glDescription() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

bool SdlWindow::fullscreen() const {
    // The desktop flag contains the bit for exclusive fullscreen plus one more, so the whole mask
    // is compared; a plain nonzero test would accept exclusive fullscreen as well.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::setFullscreen(bool on) {
    if (offscreen_) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL reports a failed display lookup as a negative index and an unspecified rate as 0; both
    // end in the fallback.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace platform::window
