#pragma once
// The desktop game: the window and its real-time loop, with the real backends
// installed in place of the headless twins (the screen follows the window,
// sound through OpenAL, links through SDL), input from SDL and every frame
// drawn by the OpenGL renderer. Also the screenshots of headless runs, drawn
// offscreen without any display.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"

union SDL_Event;

namespace engine {
class Engine;
class System;
}  // namespace engine
namespace platform::window {
class SdlWindow;
}
namespace platform::render {
class Renderer;
}
namespace platform::input {
class InputMapper;
class SdlInput;
}  // namespace platform::input
namespace platform::audio {
class OpenAlAudio;
}

namespace app {

class ScenarioRunner;

// Player settings kept in the preference store ("settings.masterVolume",
// "settings.stickDeadZone"); --volume and --dead-zone change them for good.
// A stored value out of range is reported and the default used instead.
struct DesktopSettings {
    float masterVolume = 1.f;
    float stickDeadZone = 0.15f;
};
DesktopSettings loadDesktopSettings(engine::Engine& engine, const Options& options);

class Desktop {
public:
    // Opens the window and installs the windowed services. Without a display
    // (or when no window or GL context opens) prints one line saying so and
    // returns nullptr: the caller then runs headless.
    static std::unique_ptr<Desktop> open(engine::Engine& engine, const Options& options);
    ~Desktop();

    // The real-time loop until the game quits (or --frames N ran); the exit status.
    int run(const Options& options);
    // One pass of the loop: events, one frame of `realDelta` seconds, drawn and shown.
    void step(double realDelta);
    // Writes what the last frame showed.
    bool screenshot(const std::filesystem::path& file, std::string& error);

    // Handles one SDL event as the loop would (tests push synthetic ones through SDL too).
    void handle(const SDL_Event& event);

    platform::render::Renderer& renderer() { return *renderer_; }
    platform::input::InputMapper& input() { return *mapper_; }
    platform::window::SdlWindow& window() { return *window_; }
    platform::audio::OpenAlAudio& audio() { return *audio_; }

private:
    Desktop(engine::Engine& engine, std::unique_ptr<platform::window::SdlWindow> window);
    void installServices(const DesktopSettings& settings);
    void syncScreen();
    void pollEvents();

    engine::Engine& engine_;
    std::unique_ptr<platform::window::SdlWindow> window_;
    std::unique_ptr<platform::render::Renderer> renderer_;
    std::unique_ptr<platform::input::InputMapper> mapper_;
    std::unique_ptr<platform::input::SdlInput> sdlInput_;
    platform::audio::OpenAlAudio* audio_ = nullptr;  // owned by the engine's audio system
    engine::System* drawer_ = nullptr;               // owned by the engine
};

// Screenshots of a run without a window: an offscreen GL context (SDL's
// offscreen driver over EGL), made on the first shot.
class OffscreenShots {
public:
    explicit OffscreenShots(engine::Engine& engine);
    ~OffscreenShots();
    bool take(const std::filesystem::path& file, std::string& error);

private:
    engine::Engine& engine_;
    std::unique_ptr<platform::window::SdlWindow> window_;
    std::unique_ptr<platform::render::Renderer> renderer_;
    std::string failure_;
};

using ShotTaker = std::function<bool(const std::filesystem::path&, std::string&)>;
// `screenshot PATH`: writes the screen as it is at that line (relative paths from the working
// folder).
void addScreenshotScenario(ScenarioRunner& runner, ShotTaker take);

// The frame after which --screenshot writes its file: the first, or the last of --frames N.
std::int64_t screenshotFrame(const Options& options);

}  // namespace app
