/*
 * Works out where the game keeps its user data and where its content lies, trying an override,
 * then places around the executable.
 */
#include "platform/os/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {
constexpr const char* kMaker = "Quillmoor";
constexpr const char* kGame = "Brakenridge";
}  // namespace

std::filesystem::path userDataDir() {
    char* p = SDL_GetPrefPath(kMaker, kGame);
    if (!p) return {};
    std::filesystem::path dir(p);
    // SDL allocated the string, so it is freed once the path has its copy.
    SDL_free(p);
    return dir;
}

std::filesystem::path defaultPrefsPath() {
    const auto dir = userDataDir();
    // An empty folder stays empty instead of turning into prefs.db in the working directory.
    return dir.empty() ? std::filesystem::path() : dir / "prefs.db";
}

std::filesystem::path findContentDir(const char* argv0) {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("BRAKENRIDGE_CONTENT"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Used where /proc/self/exe cannot be read, such as outside Linux.
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    const fs::path dir = exe.parent_path();
    for (const fs::path& candidate :
         {dir / "../share/brakenridge/content", dir / "content", dir / "../content", dir / "../../content"}) {
        if (fs::exists(candidate / "build.json", ec)) return fs::weakly_canonical(candidate, ec);
    }
#ifdef BRK_SOURCE_CONTENT
    return BRK_SOURCE_CONTENT;
#else
    return "content";
#endif
}

}  // namespace platform
