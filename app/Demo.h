#pragma once

#include "app/CommandLine.h"

namespace app {
// A headless demonstration for machines without a display: from a fresh
// temporary store the autopilot plays level 1 through the real menus, and the
// run prints each scene it passes, the outcome, the coins and the time left.
int runDemo(const Options& options, const char* argv0);
}  // namespace app
