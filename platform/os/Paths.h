#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The user's data folder for the game (SDL's pref path for maker and game), or
// an empty path when the platform has none.
std::filesystem::path userDataDir();
// Where the preference store lives by default.
std::filesystem::path defaultPrefsPath();
// The content folder: the first of $BRAKENRIDGE_CONTENT, the installed share folder
// next to the executable, a content folder beside it, and the source tree.
std::filesystem::path findContentDir(const char* argv0);

}  // namespace platform
