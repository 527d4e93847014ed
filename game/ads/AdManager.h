#pragma once
// The ad mediator: one component for the whole run of the app. Walks numbered ad
// sequences round-robin with one fail-over per request, shows rewarded videos of
// both networks with a reward hook, and shows and hides three banner slots of the
// primary network through the AdMob wrapper it owns. Only the ad trigger
// component calls it, from UI buttons.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ads/PrimaryAdSdk.h"
#include "engine/ads/SecondaryAdSdk.h"
#include "game/ads/AdMob.h"
#include "game/ads/AdTypes.h"

namespace game {

class AdManager : public engine::Component {
public:
    std::vector<AdSequence> adSequences;
    bool admobBanner = false;
    BannerSize admobBannerSize = BannerSize::Banner;
    engine::ads::AdPosition admobBannerPosition = engine::ads::AdPosition::Top;
    BannerSize admobBannerSize02 = BannerSize::Banner;
    engine::ads::AdPosition admobBannerPosition02 = engine::ads::AdPosition::Top;
    engine::ads::AdPosition admobBannerRectanglePosition = engine::ads::AdPosition::BottomLeft;
    std::string aSAdmobAppID;
    std::string aSAdmobBannerID;
    std::string aSAdmobBannerID02;
    std::string aSAdmobRectangleBannerID;
    std::string aSAdmobInterstitialID;
    std::string aSAdmobRewardedID;
    std::string aSVorlaAdsID;

    // The mediator in use, found among the loaded scenes if needed; never created.
    static AdManager* Instance(engine::World& world);

    void awake() override;
    void start() override;

    void ShowSequence(int sequenceId);
    bool showAdNetwork(AdNetwork currNetwork);
    void ShowDefaultFailover(AdNetwork current);
    void RequestRewardBasedVideo();
    void ShowBanner();
    void HideBanner();
    void ShowBanner02();
    void HideBanner02();
    void ShowAdmobBannerRectangle();
    void HideAdmobBannerRectangle();
    void initializeAdmobBanner();
    void initializeAdmobBanner02();
    void initializeAdmobBannerRectangle();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void RewardedAdReward();

    AdMob& adMob() { return adMob_; }
    int currentSequence() const { return currentSeqNum; }
    // Coins a watched rewarded video pays when the player asked for coins.
    static constexpr int kCoinReward = 100;

private:
    void initialize();
    void initializeAdmobInterstitial();
    bool ShowAdmobInterstitial();
    bool ShowAdmobRewardedVideo();
    void initializeVorlaAds();
    bool ShowVorlaAds();
    bool ShowVorlaRewardedVideo(const std::string& zone);
    void AdCallbackhandler(engine::ads::ShowResult result);
    void ShowFailover(AdNetwork current, AdNetwork failOver);
    // The primary SDK's size for a BannerSize value; false for a value outside the table.
    bool bannerSizeFor(BannerSize size, engine::ads::AdSize& out);
    engine::ads::PrimaryAdSdk* primary();
    engine::ads::SecondaryAdSdk* secondary();

    static engine::Ref<AdManager> _instance;

    int currentSeqNum = 0;
    bool isShowingBanner02 = false;
    bool isShowingRectangle = false;
    engine::ads::RewardedVideoAd* rewardBasedVideo = nullptr;
    bool initialized = false;
    std::string admobBannerID;
    std::string admobBannerID02;
    std::string admobInterstitialID;
    std::string vorlaAdsID;
    bool initAdmobBanner = false;
    bool initAdmobInterstitial = false;
    bool missingSdkLogged_ = false;
    AdMob adMob_;
};

}  // namespace game
