/*
 * Turns the command line into Options and picks one exit: a parse error prints usage to stderr and
 * returns 2, help and version print to stdout and return 0, otherwise the demo's or game's result
 * becomes the status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    if (auto error = app::parseCommandLine(args, options)) {
        std::cerr << "brakenridge: " << *error << "\n" << app::usage();
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    if (options.version) {
        std::cout << "Brakenridge " << BRAKENRIDGE_VERSION << "\n";
        return 0;
    }
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    return options.demo ? app::runDemo(options, argv0) : app::runGame(options, argv0);
}
