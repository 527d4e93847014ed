/*
 * Adds two commands to a scenario runner: one switches the autopilot system on or off, the other
 * prints the share of time a run had left. Each is a pair of functions, a check that refuses a
 * malformed line and a run that relies on that check having passed. The runs hold the engine by
 * reference, so it must outlive the commands.
 */
#include "app/GameScenario.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/Scenario.h"
#include "engine/Engine.h"
#include "game/core/Keys.h"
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
            // The system is added the first time the command runs, even for off; later lines find
            // it and just change its state.
            if (!pilot) pilot = &engine.addSystem(std::make_unique<game::Autopilot>(engine));
            pilot->setEnabled(a[0].text == "on");
            return std::nullopt;
        });
    // A finished run's time left as a share of the time it had (the level's time
    // and its checkpoints' bonuses), printed for the record of course tests.
    runner.addCommand(
        "report",
        [](const Words& a) -> std::optional<std::string> {
            int available = 0;
            if (a.size() != 2 || a[0].text != "share") return "expected report share AVAILABLE";
            const auto& t = a[1].text;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), available);
            // Requiring the parse to reach the end refuses text such as 90s. Zero must be refused
            // too, since the run divides by this number.
            if (ec != std::errc() || end != t.data() + t.size() || available <= 0)
                return "expected the seconds available as a whole number above 0";
            return std::nullopt;
        },
        [&engine](const Words& a) -> std::optional<std::string> {
            const int available = std::stoi(a[1].text);
            const auto left = engine.prefs().getInt(game::keys::kTime);
            char line[160];
            // With 30 s left of 120 the share prints as 0.250.
            std::snprintf(line, sizeof line, "level %d: %s, %lld s left of %d s available: share %.3f",
                          static_cast<int>(engine.prefs().getInt(game::keys::kLevel)),
                          engine.prefs().getString(game::keys::kGameOver).c_str(), static_cast<long long>(left),
                          available, static_cast<double>(left) / available);
            std::cout << line << std::endl;
            return std::nullopt;
        });
}

}  // namespace app
