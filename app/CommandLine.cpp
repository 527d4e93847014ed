/*
 * Turns the argument words into an Options struct in one pass from left to right, and holds the
 * help text. Each word is matched against the known options, and those that need a value take the
 * word after them. The first mistake ends the parse with a message, and by then the options before
 * it have already been stored. A repeated option with a value overwrites the earlier one.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace app {

namespace {

// Reads the whole of the string as one number: "12" passes, while "12x", "+12" and an empty string
// fail. "12x" has already put 12 in the output by the time it is turned down, so a caller must not
// use the output after false.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

std::string usage() {
    return "usage: brakenridge [options]\n"
           "  --help              show this help\n"
           "  --version           show the version\n"
           "  --headless          run without a window, as fast as the CPU allows\n"
           "  --prefs PATH        preference store file (default: the user's data folder)\n"
           "  --content DIR       content folder (default: found beside the executable)\n"
           "  --scene NAME        start in this scene instead of build index 0\n"
           "  --frames N          stop after N frames\n"
           "  --scenario FILE     drive a headless run from a scenario file\n"
           "  --demo              watch the autopilot play level 1 through the menus (headless)\n"
           "  --log FILE          write the game's log to FILE instead of stderr\n"
           "  --seed N            seed of the random source (headless runs repeat exactly)\n"
           "  --screen WxH        screen size in pixels (default 1280x720); the window's size\n"
           "  --fullscreen        open the window full screen (F11 switches)\n"
           "  --screenshot PATH   write a PNG of the first frame (of the last with --frames N)\n"
           "  --volume V          master volume from 0 to 1, kept for later runs\n"
           "  --dead-zone D       gamepad stick dead zone from 0 to 0.95 (default 0.15), kept\n";
}

std::optional<std::string> parseCommandLine(const std::vector<std::string>& args, Options& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the value, so the loop's own ++i then moves past it. False when the option
        // is the last word.
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--prefs") {
            if (!value(out.prefsPath)) return "--prefs needs a path";
        } else if (a == "--content") {
            if (!value(out.contentDir)) return "--content needs a folder";
        } else if (a == "--scene") {
            if (!value(out.scene)) return "--scene needs a scene name";
        } else if (a == "--frames") {
            std::int64_t n = 0;
            // Zero is allowed and means no frames at all, unlike leaving the option out, which
            // sets no limit.
            if (!value(v) || !parseNumber(v, n) || n < 0) return "--frames needs a number of frames";
            out.frames = n;
        } else if (a == "--scenario") {
            if (!value(out.scenario)) return "--scenario needs a file";
            // A scenario drives the frames itself, so it rules out the window without needing
            // --headless.
            out.headless = true;
        } else if (a == "--log") {
            if (!value(out.logFile)) return "--log needs a file";
        } else if (a == "--seed") {
            // The seed is unsigned, so -1 fails in parseNumber.
            if (!value(v) || !parseNumber(v, out.seed)) return "--seed needs a whole number";
        } else if (a == "--screen") {
            // Splits at the first x: 1280x720 gives 1280 and 720. In 1280x720x2 the second part is
            // 720x2, which parseNumber refuses. A missing value takes the same way out as a
            // missing x.
            const auto x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !parseNumber(v.substr(0, x), out.screenWidth) ||
                !parseNumber(v.substr(x + 1), out.screenHeight) || out.screenWidth <= 0 || out.screenHeight <= 0)
                return "--screen needs WIDTHxHEIGHT, for example 1280x720";
        } else if (a == "--demo") {
            out.demo = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot) || out.screenshot.empty()) return "--screenshot needs a file";
        } else if (a == "--volume" || a == "--dead-zone") {
            const bool volume = a == "--volume";
            float f = 0.f;
            const float top = volume ? 1.f : 0.95f;
            // Written as a negated range test so that "nan", which from_chars accepts, is refused
            // too: it fails both comparisons.
            if (!value(v) || !parseNumber(v, f) || !(f >= 0.f && f <= top))
                return a + (volume ? " needs a number from 0 to 1" : " needs a number from 0 to 0.95");
            (volume ? out.volume : out.deadZone) = f;
        } else {
            return "unknown option '" + a + "'";
        }
    }
    return std::nullopt;
}

}  // namespace app
