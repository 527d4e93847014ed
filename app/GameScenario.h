#pragma once
// Scenario lines that drive the game itself: `autopilot on|off`.

namespace engine {
class Engine;
}

namespace app {
class ScenarioRunner;
void addGameScenario(ScenarioRunner& runner, engine::Engine& engine);
}  // namespace app
