#pragma once
// A local ad network behind both ad SDK interfaces, so the mediator runs for real
// without any network: loads complete after a latency and fill by a seeded
// chance per ad kind; interstitials and videos become "showing" overlays that end
// when the player closes, finishes or skips them; banners are shown and hidden at
// their position and size. The house ads advertise the maker's other games.
// Tests script each load's outcome and the moment it arrives.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "engine/ads/PrimaryAdSdk.h"
#include "engine/ads/SecondaryAdSdk.h"

namespace engine {
class Engine;
}

namespace platform::ads {

enum class AdKind { Banner, Interstitial, RewardedVideo, SecondaryVideo, SecondaryRewarded };
constexpr int kAdKindCount = 5;
const char* adKindName(AdKind k);

struct AdKindSettings {
    double fillRate = 1.0;  // chance that a load fills
    double latency = 0.5;   // seconds of real time until a load completes
    std::uint64_t seed = 1;
    bool manual = false;    // loads wait until resolve() (tests)
};

struct LocalAdSettings {
    AdKindSettings kinds[kAdKindCount];
    bool secondarySupported = true;
    float deviceScale = 0.f;  // 0: the screen's
    std::string houseAdTitle = "More games from Quillmoor";
    std::string houseAdLink;  // the developer page
    // Where consent answers are kept across launches; empty keeps them in memory.
    std::filesystem::path stateFile;
    // From content settings {"ads": {"banner": {"fillRate": .., "latency": .., "seed": ..}, ...}}.
    static LocalAdSettings fromJson(const nlohmann::json& ads);
    AdKindSettings& operator[](AdKind k) { return kinds[static_cast<int>(k)]; }
};

// What the network has on screen: at most one full-screen ad, and the banners.
struct ShowingAd {
    AdKind kind;
    std::string title;
    std::string link;
    bool personalised = true;
    double shownAt = 0;
    bool skippable = true;
};

struct BannerState {
    std::string unitId;
    engine::ads::AdSize size;
    engine::ads::AdPosition position;
    bool loaded = false;
    bool visible = false;
    bool personalised = true;
};

class LocalAdService {
public:
    LocalAdService(engine::Engine& engine, LocalAdSettings settings);

    // --- The player's side (overlay buttons, scenarios) ---
    const std::optional<ShowingAd>& showing() const { return showing_; }
    bool close();   // close an interstitial, or leave a video early
    bool finish();  // watch a video to the end
    bool skip();    // skip a video
    std::vector<BannerState> visibleBanners() const;

    // --- Tests: script the network ---
    void script(AdKind kind, std::deque<bool> outcomes);  // forced fills for the next loads
    void resolve(AdKind kind, bool filled);               // completes the oldest held load
    std::size_t pendingLoads(AdKind kind) const;
    int requestsMade(AdKind kind) const { return requests_[static_cast<int>(kind)]; }
    const std::vector<engine::ads::AdRequest>& requests() const { return requestLog_; }

    // --- The stand-ins' side ---
    struct Load {
        AdKind kind;
        double due;
        std::function<void(bool filled)> done;
        std::weak_ptr<void> owner;  // dropped when the owner goes
    };
    void requestLoad(AdKind kind, const engine::ads::AdRequest& request, std::weak_ptr<void> owner,
                     std::function<void(bool)> done);
    void present(ShowingAd ad, std::function<void(int outcome)> ended);  // 0 closed, 1 skipped, 2 finished
    void tick();
    bool consent(const std::string& sdk) const;
    void setConsent(const std::string& sdk, bool personalised);
    LocalAdSettings& settings() { return settings_; }
    engine::Engine& engine() { return engine_; }
    void registerBanner(const std::shared_ptr<BannerState>& b) { banners_.push_back(b); }

private:
    void end(int outcome);
    void saveState() const;
    void loadState();

    engine::Engine& engine_;
    LocalAdSettings settings_;
    engine::Random random_[kAdKindCount];
    std::deque<bool> scripted_[kAdKindCount];
    int requests_[kAdKindCount] = {};
    std::vector<engine::ads::AdRequest> requestLog_;
    std::vector<Load> loads_;
    std::optional<ShowingAd> showing_;
    std::function<void(int)> ended_;
    std::vector<std::weak_ptr<BannerState>> banners_;
    std::optional<bool> consentPrimary_, consentSecondary_;
};

class LocalPrimaryAds : public engine::ads::PrimaryAdSdk {
public:
    explicit LocalPrimaryAds(std::shared_ptr<LocalAdService> service);
    ~LocalPrimaryAds() override;

    void initialize(const std::string& appId) override { appId_ = appId; }
    std::shared_ptr<engine::ads::BannerView> createBanner(const std::string& unitId, const engine::ads::AdSize& size,
                                                          engine::ads::AdPosition position) override;
    std::shared_ptr<engine::ads::InterstitialAd> createInterstitial(const std::string& unitId) override;
    engine::ads::RewardedVideoAd& rewardedVideo() override;
    engine::ads::AdSize adaptiveBannerSize(int widthDp) override;
    float deviceScale() const override;
    void setConsent(bool personalisedAllowed) override;
    void endFrame() override;

    LocalAdService& service() { return *service_; }
    const std::string& appId() const { return appId_; }

private:
    std::shared_ptr<LocalAdService> service_;
    std::shared_ptr<engine::ads::RewardedVideoAd> rewarded_;
    std::string appId_;
};

class LocalSecondaryAds : public engine::ads::SecondaryAdSdk {
public:
    explicit LocalSecondaryAds(std::shared_ptr<LocalAdService> service);

    bool isSupported() const override;
    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement = {}) const override;
    void show(const std::string& placement = {}) override;
    void show(const std::string& placement, const engine::ads::ShowOptions& options) override;
    void setMetaData(const engine::ads::MetaData& metaData) override;

    LocalAdService& service() { return *service_; }
    const std::string& gameId() const { return gameId_; }

private:
    void loadPlacement(AdKind kind);
    std::shared_ptr<LocalAdService> service_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool initialized_ = false;
    std::string gameId_;
    bool ready_[kAdKindCount] = {};
};

}  // namespace platform::ads
