#include "app/GameScenario.h"

#include <memory>

#include "app/Scenario.h"
#include "engine/Engine.h"
#include "game/play/Autopilot.h"

namespace app {

void addGameScenario(ScenarioRunner& runner, engine::Engine& engine) {
    runner.addCommand(
        "autopilot",
        [](const Words& a) -> std::optional<std::string> {
            if (a.size() != 1 || (a[0].text != "on" && a[0].text != "off")) return "expected autopilot on|off";
            return std::nullopt;
        },
        [&engine](const Words& a) -> std::optional<std::string> {
            auto* pilot = engine.system<game::Autopilot>();
            if (!pilot) pilot = &engine.addSystem(std::make_unique<game::Autopilot>(engine));
            pilot->setEnabled(a[0].text == "on");
            return std::nullopt;
        });
}

}  // namespace app
