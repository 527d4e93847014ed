#pragma once
// The executable's options.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string prefsPath;
    std::string contentDir;
    std::string scene;
    std::optional<std::int64_t> frames;
    std::string scenario;
    std::string logFile;
    std::uint64_t seed = 1;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool demo = false;     // the autopilot plays level 1 through the menus, headless, from a fresh store
    bool narrate = false;  // print each scene as it loads
    // The desktop game.
    bool fullscreen = false;
    std::string screenshot;  // PNG of the first frame, or of the last of --frames N
    std::optional<float> volume;    // master volume 0..1, kept for later runs
    std::optional<float> deadZone;  // gamepad stick dead zone 0..0.95, kept for later runs
};

// Fills `out`; on a bad command line returns the message to print.
std::optional<std::string> parseCommandLine(const std::vector<std::string>& args, Options& out);
std::string usage();

}  // namespace app
