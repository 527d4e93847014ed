#pragma once

#include "app/CommandLine.h"

namespace app {
// Runs the game as the options say; returns the process exit status.
int runGame(const Options& options, const char* argv0);
}  // namespace app
