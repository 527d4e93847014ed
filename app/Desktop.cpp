/*
 * Runs the engine in a real window, and draws screenshots for runs that have none. Opening makes
 * the window and then the renderer, and puts the windowed services into the engine after both have
 * succeeded; a failure before that returns null and leaves the engine free for the headless set.
 * Each step feeds SDL events to the input mapper, brings the screen size up to date, runs one
 * engine frame, during which a system added last does the drawing, and shows the result. The
 * renderer draws with the window's GL context, so both classes destroy it before the window.
 */
#include "app/Desktop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/Scenario.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/UiSystem.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/input/InputMapper.h"
#include "platform/input/SdlInput.h"
#include "platform/render/AdOverlay.h"
#include "platform/render/LabelGui.h"
#include "platform/render/Renderer.h"
#include "platform/window/SdlOs.h"
#include "platform/window/SdlWindow.h"

namespace app {

namespace {

constexpr const char* kVolumeKey = "settings.masterVolume";
constexpr const char* kDeadZoneKey = "settings.stickDeadZone";

// Draws the frame after the GUI pass, before the frame's destructions and scene load.
class FrameDrawer : public engine::System {
public:
    explicit FrameDrawer(platform::render::Renderer& r) : renderer_(&r) {}
    void endFrame() override {
        // Null after detach: the engine may still run frames once the desktop and its renderer are
        // gone.
        if (renderer_) renderer_->drawFrame();
    }
    // The engine keeps its systems; the desktop may go first.
    void detach() { renderer_ = nullptr; }

private:
    platform::render::Renderer* renderer_;
};

// Stream output drops trailing zeros, so a warning says 0.15 where std::to_string would give
// 0.150000.
std::string shortNumber(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A stored value of the wrong kind or out of range is reported and left alone; the default plays.
float storedSetting(engine::Engine& e, const char* key, float fallback, float lo, float hi) {
    const auto stored = e.prefs().find(key);
    if (!stored) return fallback;
    const float v = e.prefs().getFloat(key, fallback);
    // The kind is tested as well as the range: a volume stored as the integer 1 is refused
    // although 1 lies within 0..1. NaN needs isfinite, since neither comparison would catch it.
    if (engine::prefKind(*stored) != engine::PrefKind::Float || !std::isfinite(v) || v < lo || v > hi) {
        e.log().warn(std::string("preference ") + key + ": expected a number from " + shortNumber(lo) + " to " +
                     shortNumber(hi) + "; using " + shortNumber(fallback));
        return fallback;
    }
    return v;
}

// A whole number of content settings "desktop" within lo..hi, or -1 (not set, or reported as
// wrong).
int renderSetting(engine::Engine& e, const char* key, int lo, int hi) {
    const engine::Json v = e.content().setting(std::string("desktop.") + key, nullptr);
    if (v.is_null()) return -1;
    // The type test comes first because get<int> would turn 4.5 into 4 and throw on a string.
    if (v.is_number_integer() && v.get<int>() >= lo && v.get<int>() <= hi) return v.get<int>();
    e.log().warn(std::string("settings.json: desktop.") + key + ": expected a whole number from " + std::to_string(lo) +
                 " to " + std::to_string(hi) + ", got " + v.dump() + "; choosing one for the GPU");
    return -1;
}

platform::render::RenderOptions renderOptions(engine::Engine& e, bool gles) {
    return {gles, renderSetting(e, "multisample", 0, 16), renderSetting(e, "shadowMapSize", 256, 8192)};
}

}  // namespace

DesktopSettings loadDesktopSettings(engine::Engine& e, const Options& o) {
    DesktopSettings s;
    // An option is written to the store first and then read back, so it passes the same checks as
    // a value kept from an earlier run. Without the option the earlier value stays.
    if (o.volume) e.prefs().setFloat(kVolumeKey, *o.volume);
    if (o.deadZone) e.prefs().setFloat(kDeadZoneKey, *o.deadZone);
    s.masterVolume = storedSetting(e, kVolumeKey, 1.f, 0.f, 1.f);
    s.stickDeadZone = storedSetting(e, kDeadZoneKey, 0.15f, 0.f, 0.95f);
    return s;
}

// With --frames 0 this is 0, a shot before any frame has run; the desktop and headless loops both
// provide for it.
std::int64_t screenshotFrame(const Options& o) {
    return o.frames ? *o.frames : 1;
}

// --- The window ---------------------------------------------------------------------

Desktop::Desktop(engine::Engine& engine, std::unique_ptr<platform::window::SdlWindow> window)
    : engine_(engine), window_(std::move(window)) {}

Desktop::~Desktop() {
    // The engine may outlive the desktop in tests; its GUI must not point at a freed one.
    if (renderer_ && &engine_.gui() == &renderer_->gui()) engine_.setGui(nullptr);
    // The cast holds because step() is where drawer_ is set, and it stores a FrameDrawer.
    if (drawer_) static_cast<FrameDrawer*>(drawer_)->detach();
    // The SDL input refers to the mapper and the renderer needs the window's context, so each goes
    // before what it uses.
    sdlInput_.reset();
    renderer_.reset();
}

std::unique_ptr<Desktop> Desktop::open(engine::Engine& e, const Options& o) {
    if (!platform::window::displayConfigured()) {
        std::cerr << "brakenridge: no display (DISPLAY and WAYLAND_DISPLAY are unset): running "
                     "headless\n";
        return nullptr;
    }
    platform::window::WindowOptions wo;
    wo.width = o.screenWidth;
    wo.height = o.screenHeight;
    wo.fullscreen = o.fullscreen;
    std::string error;
    auto window = platform::window::SdlWindow::open(wo, error);
    if (window && window->offscreen()) {
        error = "the display cannot be reached";
        window.reset();
    }
    if (!window) {
        std::cerr << "brakenridge: " << error << ": running headless\n";
        return nullptr;
    }
    std::unique_ptr<Desktop> d(new Desktop(e, std::move(window)));
    // Reached once a window is open: without a display, --volume and --dead-zone leave the store
    // as it was.
    const DesktopSettings settings = loadDesktopSettings(e, o);
    try {
        d->renderer_ = std::make_unique<platform::render::Renderer>(e, renderOptions(e, d->window_->gles()));
    } catch (const platform::render::GlError& err) {
        std::cerr << "brakenridge: cannot draw with " << d->window_->glDescription() << ": " << err.what()
                  << ": running headless\n";
        return nullptr;
    }
    // Left until nothing more can fail. Services added earlier would stay in the engine and stand
    // beside the headless ones that the caller then installs.
    d->installServices(settings);
    return d;
}

void Desktop::installServices(const DesktopSettings& settings) {
    engine::Engine& e = engine_;
    int w = 0, h = 0;
    window_->drawableSize(w, h);
    auto& screen = e.addSystem(std::make_unique<engine::Screen>(w, h));
    screen.setRotates(false);  // a window stays as the player sized it
    screen.setDeviceScale(window_->pixelRatio());
    e.addSystem(std::make_unique<engine::UiSystem>(e));
    auto audio = std::make_unique<platform::audio::OpenAlAudio>(e, settings.masterVolume);
    // Taken before the move below, because handle() and the camera listener still need the backend
    // once the audio system owns it.
    audio_ = audio.get();
    e.addSystem(std::make_unique<engine::AudioSystem>(e, std::move(audio)));
    e.addSystem(std::make_unique<platform::audio::ListenerOnCamera>(e, *audio_));
    e.addSystem(std::make_unique<platform::window::SdlOs>(e));
    e.setGui(&renderer_->gui());
    // Loads parse off the main thread and activate when ready, as a player's game should.
    e.scenes().setDeterministic(false);

    platform::input::InputSettings is;
    is.deadZone = settings.stickDeadZone;
    is.pixelsPerUnit = window_->pixelRatio();
    mapper_ = std::make_unique<platform::input::InputMapper>(e, is);
    // The overlay belongs to the renderer and is captured by reference, so the mapper must get no
    // events after the renderer is gone.
    platform::render::AdOverlay& overlay = renderer_->ads();
    mapper_->setInterceptors(
        [this, &overlay](const engine::PointerEvent& p) {
            // A tap is offered to the ad overlay, whose answer is returned. The start of a drag
            // gives true while an ad covers the screen, and other phases give false.
            if (p.phase == engine::PointerPhase::Tap)
                return overlay.tap(p.position, renderer_->width(), renderer_->height());
            return p.phase == engine::PointerPhase::DragBegin && overlay.covering();
        },
        [&overlay](engine::Key k) { return k == engine::Key::Escape && overlay.back(); });
    sdlInput_ = std::make_unique<platform::input::SdlInput>(*mapper_, window_->handle(), e.log());
    e.log().write("window: " + window_->driver() + ", " + window_->glDescription());
}

// Called in each step instead of on resize events, so a change of size or pixel ratio reaches the
// game by the next frame, whatever caused it.
void Desktop::syncScreen() {
    int w = 0, h = 0;
    window_->drawableSize(w, h);
    if (auto* s = engine_.system<engine::Screen>()) {
        s->setSize(w, h);
        s->setDeviceScale(window_->pixelRatio());
        // "Never sleep" keeps the screen saver off while the game runs.
        if (s->sleepTimeout() == engine::Screen::kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    // A copy with just the scale changed, so the dead zone chosen at the start is kept.
    auto is = mapper_->settings();
    is.pixelsPerUnit = window_->pixelRatio();
    mapper_->setSettings(is);
}

void Desktop::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            engine_.requestQuit();
            return;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                audio_->setFocused(false);
                mapper_->releaseAll();  // keys released while away never come back up
            } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                audio_->setFocused(true);
            }
            return;
        case SDL_KEYDOWN:
            // Repeats are left out, or holding F11 would switch back and forth. The key still goes
            // on to the SDL input below.
            if (ev.key.keysym.scancode == SDL_SCANCODE_F11 && !ev.key.repeat) window_->toggleFullscreen();
            break;
        default:
            break;
    }
    sdlInput_->handle(ev);
}

void Desktop::pollEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handle(ev);
}

void Desktop::step(double realDelta) {
    // Added on the first step and not in installServices, because runGame adds the ads and other
    // systems after the window has been opened.
    if (!drawer_) {
        // Last of the systems, so the frame it draws has every other system's work in it.
        drawer_ = &engine_.addSystem(std::make_unique<FrameDrawer>(*renderer_));
    }
    // The order matters: events go into the mapper before its update, and the size is current
    // before the ads and the input are updated. All of it comes before engine_.frame, so this
    // step's input counts in this step's frame.
    pollEvents();
    syncScreen();
    renderer_->ads().update();
    mapper_->update(static_cast<float>(realDelta));
    renderer_->setPressed(mapper_->pressed());
    engine_.frame(realDelta);
    int w = 0, h = 0;
    window_->drawableSize(w, h);
    renderer_->present(w, h);
    window_->swap();
}

bool Desktop::screenshot(const std::filesystem::path& file, std::string& error) {
    return renderer_->screenshot(file, error);
}

int Desktop::run(const Options& o) {
    using Clock = std::chrono::steady_clock;
    int status = 0;
    const std::int64_t shotAt = o.screenshot.empty() ? -1 : screenshotFrame(o);
    const auto shoot = [&] {
        std::string error;
        if (!screenshot(o.screenshot, error)) {
            std::cerr << "brakenridge: " << error << "\n";
            status = 1;
        }
    };
    // The loop below does not run with --frames 0, so the loaded scene is drawn here without
    // advancing the game.
    if (shotAt == 0) {
        renderer_->drawFrame();
        shoot();
    }
    auto last = Clock::now();
    for (std::int64_t n = 0; !engine_.quitRequested() && (!o.frames || n < *o.frames); ++n) {
        const auto now = Clock::now();
        // Measured from start to start, so the swap and the sleep count as game time too. The
        // first pass has no earlier start and takes 1/60 s.
        const double dt = n == 0 ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
        last = now;
        step(dt);
        // By now n + 1 frames have been shown: with --frames 10 the file is written at n = 9. The
        // value -1, for no screenshot, matches none of them.
        if (n + 1 == shotAt) shoot();
        // Without vsync (some X servers, a minimised window) the loop keeps to the display's rate.
        const bool hidden = SDL_GetWindowFlags(window_->handle()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
        if (!window_->vsync() || hidden) {
            // At 60 Hz the budget is 16.7 ms, so a step that took 5 ms sleeps for 11.7. A hidden
            // or minimised window is held to 30 frames a second even with vsync.
            const double budget = 1.0 / (hidden ? 30.0 : double(window_->refreshRate()));
            const double spent = std::chrono::duration<double>(Clock::now() - now).count();
            if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
        }
    }
    return status;
}

// --- Headless screenshots -------------------------------------------------------------

OffscreenShots::OffscreenShots(engine::Engine& engine) : engine_(engine) {}

OffscreenShots::~OffscreenShots() {
    renderer_.reset();
    window_.reset();
}

bool OffscreenShots::take(const std::filesystem::path& file, std::string& error) {
    // The first failure is remembered and repeated, so later shots do not try to open a window
    // again.
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    if (!renderer_) {
        platform::window::WindowOptions wo;
        wo.offscreen = true;
        // The size is read for the first shot, and the window made with it is kept for later ones.
        if (const auto* s = engine_.system<engine::Screen>()) wo.width = s->width(), wo.height = s->height();
        std::string why;
        window_ = platform::window::SdlWindow::open(wo, why);
        if (window_) {
            try {
                renderer_ =
                    std::make_unique<platform::render::Renderer>(engine_, renderOptions(engine_, window_->gles()));
            } catch (const platform::render::GlError& e) {
                why = e.what();
            }
        }
        if (!renderer_) {
            window_.reset();
            failure_ = error = "cannot draw a screenshot offscreen: " + why;
            return false;
        }
    }
    // Drawn afresh for each shot, since no drawing system is added to a headless run.
    renderer_->drawFrame();
    return renderer_->screenshot(file, error);
}

void addScreenshotScenario(ScenarioRunner& runner, ShotTaker take) {
    runner.addCommand(
        "screenshot",
        [](const Words& a) -> std::optional<std::string> {
            if (a.size() != 1 || a[0].text.empty()) return "expected screenshot PATH";
            return std::nullopt;
        },
        [take](const Words& a) -> std::optional<std::string> {
            std::string error;
            if (!take(a[0].text, error)) return "expected a screenshot in " + a[0].text + ", got: " + error;
            return std::nullopt;
        });
}

}  // namespace app
