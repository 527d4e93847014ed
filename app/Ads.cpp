/*
 * Sets up one ad service shared by two engine systems and gives scenario files words to act on it.
 * The configuration comes from content settings, then gets the caller's state path and a store
 * link before the service takes it over. The scenario half finds that same service through the
 * primary system, so a script can close, finish or skip the ad that is up and check what is
 * showing.
 */
#include "app/Ads.h"

#include <memory>

#include "app/Scenario.h"
#include "engine/Engine.h"
#include "engine/os/WebAddress.h"
#include "game/core/Links.h"
#include "platform/ads/LocalAds.h"

namespace app {

using platform::ads::AdKind;

void installAds(engine::Engine& engine, const std::filesystem::path& stateFile) {
    auto settings = platform::ads::LocalAdSettings::fromJson(engine.content().setting("ads", nlohmann::json::object()));
    // Assigned after the JSON is read, so the caller's path is the one that counts.
    settings.stateFile = stateFile;
    // The house ads link to the maker's page in the app store.
    const auto link = engine::buildWebAddress(engine.content(), game::links::kStoreSite, game::links::kStorePath,
                                              {{game::links::kStoreQueryKey, game::links::kDeveloperId}});
    // A link that cannot be built costs a warning: the ads are still installed, with the link left
    // as the settings had it.
    if (link.address)
        settings.houseAdLink = *link.address;
    else
        engine.log().warn("ads: no link for the house ads: " + link.error);
    auto service = std::make_shared<platform::ads::LocalAdService>(engine, std::move(settings));
    engine.addSystem(std::make_unique<platform::ads::LocalPrimaryAds>(service));
    engine.addSystem(std::make_unique<platform::ads::LocalSecondaryAds>(service));
}

void addAdScenario(ScenarioRunner& runner, engine::Engine& engine) {
    // Looks the service up anew at each use and gives null when the primary ads are not installed.
    // It holds the engine by reference, so the engine must outlive the runner.
    auto service = [&engine]() -> platform::ads::LocalAdService* {
        auto* p = engine.system<platform::ads::LocalPrimaryAds>();
        return p ? &p->service() : nullptr;
    };
    runner.addCommand(
        "ad",
        [](const Words& a) -> std::optional<std::string> {
            if (a.size() != 1 || (a[0].text != "close" && a[0].text != "finish" && a[0].text != "skip"))
                return "expected ad close|finish|skip";
            return std::nullopt;
        },
        [service](const Words& a) -> std::optional<std::string> {
            auto* s = service();
            if (!s || !s->showing()) return "expected an ad on screen to " + a[0].text + ", got none";
            // The check above lets three words through, so the last branch can only be skip.
            const bool done = a[0].text == "close" ? s->close() : a[0].text == "finish" ? s->finish() : s->skip();
            if (!done) return "expected an ad that can be " + a[0].text + (a[0].text == "skip" ? "ped" : "ed") + ", got " +
                              platform::ads::adKindName(s->showing()->kind);
            return std::nullopt;
        });
    runner.addCondition(
        "ad",
        [](const Words& a) -> std::optional<std::string> {
            if (a.size() != 2 || a[0].text != "showing" ||
                (a[1].text != "interstitial" && a[1].text != "video" && a[1].text != "rewarded" &&
                 a[1].text != "banner"))
                return "expected ad showing interstitial|video|rewarded|banner";
            return std::nullopt;
        },
        [service](const Words& a) {
            auto* s = service();
            if (!s) return ScenarioRunner::Outcome{false, "no ad network"};
            const std::string& want = a[1].text;
            // Banners have a list of their own and are not looked for in showing(), so this case
            // is settled first.
            if (want == "banner") {
                const auto n = s->visibleBanners().size();
                return ScenarioRunner::Outcome{n > 0, std::to_string(n) + " banners shown"};
            }
            const auto& showing = s->showing();
            const std::string got = showing ? std::string(platform::ads::adKindName(showing->kind)) : "no ad";
            bool holds = false;
            // Three script words cover four kinds here, as both rewarded kinds answer to
            // "rewarded". With RewardedVideo up, "ad showing video" does not hold and reports the
            // kind it got.
            if (showing) {
                switch (showing->kind) {
                    case AdKind::Interstitial: holds = want == "interstitial"; break;
                    case AdKind::SecondaryVideo: holds = want == "video"; break;
                    case AdKind::RewardedVideo:
                    case AdKind::SecondaryRewarded: holds = want == "rewarded"; break;
                    default: break;
                }
            }
            return ScenarioRunner::Outcome{holds, got};
        });
}

}  // namespace app
