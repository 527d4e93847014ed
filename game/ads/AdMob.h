#pragma once
// The wrapper around the primary ad SDK for banners and interstitials. A plain
// class the ad mediator owns: it creates and loads the banner views of the three
// slots, loads an interstitial, shows it at most once per load and reloads it
// after every close, retries failed loads up to 20 times in a run, and logs every
// SDK event it listens to.

#include <memory>
#include <string>

#include "engine/ads/PrimaryAdSdk.h"

namespace engine {
class Log;
}

namespace game {

class AdMob {
public:
    AdMob() = default;
    ~AdMob();
    AdMob(const AdMob&) = delete;
    AdMob& operator=(const AdMob&) = delete;

    // The SDK and log to use; the mediator binds them when it is created.
    void bind(engine::ads::PrimaryAdSdk* sdk, engine::Log* log);

    std::shared_ptr<engine::ads::BannerView> bannerView;
    std::shared_ptr<engine::ads::BannerView> bannerView02;
    std::shared_ptr<engine::ads::BannerView> bannerViewRectangle;

    void RequestBanner(const std::string& adID, const engine::ads::AdSize& adSize, engine::ads::AdPosition adPosition);
    void RequestBanner02(const std::string& adID, const engine::ads::AdSize& adSize,
                         engine::ads::AdPosition adPosition);
    void RequestBannerRectangle(const std::string& adID, const engine::ads::AdSize& adSize,
                                engine::ads::AdPosition adPosition);
    void RequestInterstitial(const std::string& adID);
    void ReinitializeIterstitial();
    // True when an interstitial was put on screen.
    bool ShowInterstitial();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const engine::ads::AdFailedToLoadArgs& args);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const engine::ads::AdFailedToLoadArgs& args);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

    int interstitialFailures() const { return interstitialFailedCounter; }
    bool interstitialGivenUp() const { return interstitialStopped; }
    const std::shared_ptr<engine::ads::InterstitialAd>& currentInterstitial() const { return interstitial; }

private:
    engine::ads::AdRequest createAdRequest() const;
    void HandleAdClosing();
    void HandleInterstitialClosing();
    void write(const std::string& line) const;
    std::shared_ptr<engine::ads::BannerView> newBanner(const std::string& adID, const engine::ads::AdSize& size,
                                                       engine::ads::AdPosition position,
                                                       std::shared_ptr<engine::ads::BannerView>& slot);

    engine::ads::PrimaryAdSdk* sdk_ = nullptr;
    engine::Log* log_ = nullptr;
    std::shared_ptr<engine::ads::InterstitialAd> interstitial;
    bool interstitialShowed = false;
    bool interstitialStopped = false;
    int interstitialFailedCounter = 0;
    std::string interstitialID;
};

}  // namespace game
