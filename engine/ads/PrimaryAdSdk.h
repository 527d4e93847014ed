#pragma once
// The primary ad SDK as the game uses it: banner views with a size and a
// position, interstitials, one shared rewarded-video object, requests with
// key/value extras, standard and anchored adaptive banner sizes, the device scale.

#include <map>
#include <memory>
#include <string>

#include "engine/System.h"
#include "engine/ads/Event.h"

namespace engine::ads {

struct AdRequest {
    std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addExtra(const std::string& key, const std::string& value) {
        request_.extras[key] = value;
        return *this;
    }
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

struct AdSize {
    enum class Kind { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner, AnchoredAdaptive };
    Kind kind = Kind::Banner;
    int width = 0;   // density-independent units; for adaptive banners, the width asked for
    int height = 0;  // density-independent units
    bool operator==(const AdSize&) const = default;

    static AdSize banner() { return {Kind::Banner, 320, 50}; }
    static AdSize mediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
    static AdSize iabBanner() { return {Kind::IABBanner, 468, 60}; }
    static AdSize leaderboard() { return {Kind::Leaderboard, 728, 90}; }
    static AdSize smartBanner() { return {Kind::SmartBanner, -1, 50}; }  // full width
};

// Banner positions: 0 top, 1 bottom, 2 top left, 3 top right, 4 bottom left,
// 5 bottom right, 6 centre.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

struct AdFailedToLoadArgs {
    std::string message;
    std::string describe() const { return "AdFailedToLoadEventArgs: " + message; }
};

struct Reward {
    std::string type;
    double amount = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;

    Event<> loaded;
    Event<const AdFailedToLoadArgs&> failedToLoad;
    Event<> opening;
    Event<> closed;
    Event<> leavingApplication;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;

    Event<> loaded;
    Event<const AdFailedToLoadArgs&> failedToLoad;
    Event<> opening;
    Event<> closed;
    Event<> leavingApplication;
};

// The one rewarded-video object of the app.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    Event<> loaded;
    Event<const AdFailedToLoadArgs&> failedToLoad;
    Event<> opening;
    Event<> started;
    Event<const Reward&> rewarded;
    Event<> closed;
    Event<> leavingApplication;
};

class PrimaryAdSdk : public System {
public:
    virtual void initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, const AdSize& size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual RewardedVideoAd& rewardedVideo() = 0;
    // The anchored adaptive banner size of the current orientation for a width in
    // density-independent units.
    virtual AdSize adaptiveBannerSize(int widthDp) = 0;
    // Pixels per density-independent unit.
    virtual float deviceScale() const = 0;
    // The player's consent answer; without consent only non-personalised ads are served.
    virtual void setConsent(bool personalisedAllowed) = 0;
};

}  // namespace engine::ads
