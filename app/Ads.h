#pragma once
// The local ad network for a run, and the scenario lines that act on it.

#include <filesystem>

namespace engine {
class Engine;
}

namespace app {
class ScenarioRunner;

// Both ad SDK stand-ins, configured from the "ads" section of content settings;
// consent answers are kept in `stateFile` (none: in memory).
void installAds(engine::Engine& engine, const std::filesystem::path& stateFile);
// `ad showing interstitial|video|rewarded|banner` and `ad close|finish|skip`.
void addAdScenario(ScenarioRunner& runner, engine::Engine& engine);

}  // namespace app
