#pragma once
// The one 1280 x 720 window (or offscreen surface, without a display) the
// rendering benchmarks draw into; a benchmark that cannot open it stops.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window/SdlWindow.h"

inline platform::window::SdlWindow& benchWindow(const char* program) {
    static std::unique_ptr<platform::window::SdlWindow> w = [program] {
        platform::window::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.offscreen = !platform::window::displayConfigured();
        std::string error;
        auto window = platform::window::SdlWindow::open(o, error);
        if (!window) {
            std::fprintf(stderr, "%s: %s\n", program, error.c_str());
            std::exit(1);
        }
        return window;
    }();
    return *w;
}
