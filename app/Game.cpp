/*
 * Puts a whole run together and sees it to its end, in a window, headless or driven by a scenario.
 * The engine comes first, then its log and preference store, physics, the desktop or headless
 * services, the ads and the game's types; after that the build list, the scenario and the first
 * scene are loaded. One of three loops then runs the frames: the scenario runner's, the desktop's
 * or a plain fixed-step one. A setup failure returns early with a nonzero status.
 */
#include "app/Game.h"

#include <iostream>
#include <memory>

#include "app/Ads.h"
#include "app/Desktop.h"
#include "app/GameScenario.h"
#include "app/Scenario.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/os/OsServices.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "platform/input/InputControls.h"
#include "platform/os/Paths.h"
#include "platform/physics/BulletPhysics.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace app {

namespace {

constexpr double kHeadlessFrameTime = 1.0 / 60.0;

std::string startScene(const Options& o, engine::Engine& e) {
    if (!o.scene.empty()) return o.scene;
    const auto& scenes = e.content().scenes();
    return scenes.empty() ? std::string() : scenes.front().name;
}

// The headless twins: the screen the command line gives, silent audio that
// records what played, an OS that records links and quits; and the UI input.
void installHeadlessServices(engine::Engine& e, const Options& o) {
    e.addSystem(std::make_unique<engine::Screen>(o.screenWidth, o.screenHeight));
    e.addSystem(std::make_unique<engine::UiSystem>(e));
    e.addSystem(std::make_unique<engine::AudioSystem>(e));
    e.addSystem(std::make_unique<engine::RecordingOs>(e));
}

}  // namespace

// Prints each scene as it loads, so a headless run can be followed.
class Narrator : public engine::System {
public:
    explicit Narrator(engine::Engine& e) : engine_(e) {}
    void sceneLoaded() override {
        // endl flushes, so the line shows as the scene loads even when the output is a pipe.
        std::cout << "[" << static_cast<long>(engine_.time().realTime()) << " s] scene \"" << engine_.scenes().current()
                  << "\"" << std::endl;
    }

private:
    engine::Engine& engine_;
};

// Returns 2 when the named log or scenario file cannot be used, 1 when the build list or first
// scene cannot be loaded, and otherwise the status of the loop that ran.
int runGame(const Options& options, const char* argv0) {
    engine::EngineConfig config;
    config.contentDir =
        options.contentDir.empty() ? platform::findContentDir(argv0) : std::filesystem::path(options.contentDir);
    config.seed = options.seed;
    // Desktop::open switches this off again for a windowed run.
    config.deterministicLoads = true;
    auto engine = std::make_unique<engine::Engine>(config);
    engine::Engine& e = *engine;

    if (!options.logFile.empty() && !e.log().toFile(options.logFile)) {
        std::cerr << "brakenridge: cannot write the log file " << options.logFile << "\n";
        return 2;
    }

    // The store has to be in place before the desktop opens, which reads the volume and dead zone
    // from it.
    std::filesystem::path prefsPath = options.prefsPath;
    if (prefsPath.empty()) prefsPath = platform::defaultPrefsPath();
    if (prefsPath.empty())
        e.log().warn("no user data folder: progress is kept in memory for this run only");
    else
        e.setPrefs(platform::openPrefStore(prefsPath, e.log()));

    e.addSystem(platform::makeBulletPhysics(e));
    // Without --headless: the window, or (no display) one line saying so and a headless run.
    std::unique_ptr<Desktop> desktop = options.headless ? nullptr : Desktop::open(e, options);
    // Desktop::open gives up before it has added a system, so the engine gets just one set of
    // services.
    if (!desktop) installHeadlessServices(e, options);
    // The ad stand-ins keep their consent answers beside the store they belong to,
    // so two stores in one folder (players, test runs) never share an answer.
    installAds(e, prefsPath.empty() ? std::filesystem::path()
                                    : prefsPath.parent_path() / (prefsPath.stem().string() + ".ads.json"));
    if (options.narrate) e.addSystem(std::make_unique<Narrator>(e));
    game::registerGameTypes(e.types());
    platform::input::registerInputTypes(e.types());
    e.types().validate();

    try {
        e.content().loadBuildList();
    } catch (const engine::LoadError& err) {
        std::cerr << "brakenridge: " << err.what() << "\n";
        return 1;
    }

    // Declared after the engine it draws and before the runner whose command refers to it, so that
    // destruction goes runner, shots, engine.
    OffscreenShots shots(e);  // headless screenshots, drawn only when one is asked for
    std::unique_ptr<ScenarioRunner> runner;
    if (!options.scenario.empty()) {
        runner = std::make_unique<ScenarioRunner>(e, [&e] { e.frame(kHeadlessFrameTime); }, kHeadlessFrameTime);
        addAdScenario(*runner, e);
        addGameScenario(*runner, e);
        addScreenshotScenario(*runner, [&shots](const auto& file, std::string& err) { return shots.take(file, err); });
        // Loaded after the commands and conditions are added, so that its lines can use them.
        if (auto bad = runner->load(options.scenario)) {
            std::cerr << *bad << "\n";
            return 2;
        }
        runner->runPrelude();
    }

    const std::string scene = startScene(options, e);
    if (scene.empty() || !e.scenes().loadNow(scene)) {
        std::cerr << "brakenridge: cannot start: "
                  << (scene.empty() ? std::string("the build list is empty") : e.scenes().lastError()) << "\n";
        return 1;
    }

    int status = 0;
    if (runner) {
        status = runner->run(std::cerr);
    } else if (desktop) {
        status = desktop->run(options);
    } else {
        const std::int64_t shotAt = options.screenshot.empty() ? -1 : screenshotFrame(options);
        for (std::int64_t n = 0;; ++n) {
            std::string error;
            // At the top of pass n, n frames have run. The shot comes before the break, so with
            // --frames 10 the file is written at n = 10, and with --frames 0 before any frame.
            // Without --frames the loop goes on until the game asks to quit.
            if (n == shotAt && !shots.take(options.screenshot, error)) {
                std::cerr << "brakenridge: " << error << "\n";
                status = 1;
            }
            if (e.quitRequested() || (options.frames && n >= *options.frames)) break;
            e.frame(kHeadlessFrameTime);
        }
    }
    // A run that got as far as its loop is saved whatever its status; the early returns above do
    // not come here.
    e.prefs().save();
    return status;
}

}  // namespace app
