/*
 * Plays a fixed scenario through the ordinary runGame in a temporary folder, then reads the
 * results back from the store that run left behind. The script, the store and the log all live in
 * that folder, which is removed at the end, so the demo does not write to a player's own store.
 * The exit status is that of the run.
 */
#include "app/Demo.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Game.h"
#include "engine/Log.h"
#include "platform/os/Paths.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace app {

namespace {

// The player's way through: consent, splash, menu, garage, level mode, level 1,
// the autopilot at the wheel, the results and back to the menu.
constexpr const char* kDemoScript = R"(
expect scene Consent
frames 2
click GDPRScript.AcceptGdprButton
until scene "Main Menu" within 10
frames 2
click MainMenu.Play
frames 30
click VehicleSelection.NextBtnFun
frames 2
click Levelselection.levelSelect
frames 2
click Levelselection.LoadLevel 1
until scene GamePlay within 5
frames 2
autopilot on
until scene "Game Over" within 300
frames 120
click FinalGameOver.mainMenu
until scene "Main Menu" within 5
frames 30
)";

}  // namespace

int runDemo(const Options& options, const char* argv0) {
    namespace fs = std::filesystem;
    // mkdtemp writes the real name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/brakenridge-demo-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir) {
        std::cerr << "brakenridge: cannot make a folder for the demo's store\n";
        return 1;
    }
    const fs::path folder(dir);
    const fs::path script = folder / "demo.scenario";
    // The temporary stream closes at the semicolon, so the script is on disk before runGame opens
    // it.
    std::ofstream(script) << kDemoScript;

    Options run = options;
    run.headless = true;
    run.prefsPath = (folder / "prefs.db").string();
    run.scenario = script.string();
    // A --scene option would break the script's first line, which expects the Consent scene.
    run.scene.clear();
    run.narrate = true;
    run.logFile = (folder / "game.log").string();  // the narration, not the game's log, on the terminal
    std::cout << "Brakenridge demo: the autopilot plays level 1 through the menus, from a fresh store.\n";
    const int status = runGame(run, argv0);

    engine::Log quiet;
    quiet.silence();
    // runGame has destroyed its engine by now, so this opens the file a second time and sees what
    // was saved.
    auto store = platform::openPrefStore(run.prefsPath, quiet);
    std::cout << "outcome: " << store->getString("GameOver") << "\n"
              << "coins earned: " << store->getInt("Earning") << "\n"
              << "time left: " << store->getInt("Time") << " s\n"
              << "coin balance: " << store->getInt("TotalEarning") << "\n";
    const fs::path home = platform::defaultPrefsPath();
    std::cout << "a player's progress lives in " << (home.empty() ? std::string("memory only") : home.string())
              << " (this demo used " << run.prefsPath << ")\n";
    std::cout << (status == 0 ? "demo finished\n" : "demo stopped early\n");
    // The store must let go of its file before the folder is removed.
    store.reset();
    std::error_code ec;
    // With an error code, a failed removal neither throws nor changes the status.
    fs::remove_all(folder, ec);
    return status;
}

}  // namespace app
