/*
 * Describes the ad module to the type registry: three enumerations, then the sequence record that
 * uses one of them, then the components. The strings are written by hand beside member pointers,
 * so renaming a C++ member leaves its registered name unchanged unless both are edited. Odd
 * spellings among the names match the methods they stand for. Run-time state such as flags,
 * counters and SDK objects is not registered.
 */
#include "game/ads/AdsTypes.h"

#include "engine/Reflection.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdsCalling.h"
#include "game/ads/CoinRewardOffer.h"

namespace game {

void registerAdsTypes(engine::TypeRegistry& r) {
    using engine::ads::AdPosition;
    // A network added to the enum also needs a pair here, a case in adNetworkName and a case in
    // showAdNetwork; without the last it would count as shown and do nothing.
    r.enumeration<AdNetwork>("AdNetwork", {{"EMPTY", AdNetwork::EMPTY},
                                           {"ADMOBINTERSTITIAL", AdNetwork::ADMOBINTERSTITIAL},
                                           {"VORLAADS", AdNetwork::VORLAADS},
                                           {"ADMOBREWARDEDVIDEO", AdNetwork::ADMOBREWARDEDVIDEO},
                                           {"VORLAADSREWARDEDVIDEO", AdNetwork::VORLAADSREWARDEDVIDEO}});
    // A new size must be handled in AdManager::bannerSizeFor as well, which returns false for
    // values it does not know.
    r.enumeration<BannerSize>("BannerSize", {{"Banner", BannerSize::Banner},
                                             {"MediumRectangle", BannerSize::MediumRectangle},
                                             {"IABBanner", BannerSize::IABBanner},
                                             {"Leaderboard", BannerSize::Leaderboard},
                                             {"SmartBanner", BannerSize::SmartBanner},
                                             {"AdaptiveBanner", BannerSize::AdaptiveBanner}});
    // This enumeration belongs to the engine's ad interface, yet it is registered here with the
    // game's ad types because the mediator's three position fields use it.
    r.enumeration<AdPosition>("AdPosition", {{"Top", AdPosition::Top},
                                             {"Bottom", AdPosition::Bottom},
                                             {"TopLeft", AdPosition::TopLeft},
                                             {"TopRight", AdPosition::TopRight},
                                             {"BottomLeft", AdPosition::BottomLeft},
                                             {"BottomRight", AdPosition::BottomRight},
                                             {"Center", AdPosition::Center}});
    // Only the configuration of a sequence is listed. Its position and first-request flag are
    // private and start at 0 and true, so a new record begins at its first step.
    r.record<AdSequence>("AdSequence")
        .field("adSequence", &AdSequence::adSequence)
        .field("failOver", &AdSequence::failOver)
        .field("skipFirst", &AdSequence::skipFirst);
    // The fields are the settings, including the source IDs; the private copies that initialize()
    // makes are left out. The operations are a selection too: showAdNetwork, ShowDefaultFailover
    // and the two rewarded video handlers are public methods but are not registered.
    r.component<AdManager>("AdManager")
        .field("adSequences", &AdManager::adSequences)
        .field("admobBanner", &AdManager::admobBanner)
        .field("admobBannerSize", &AdManager::admobBannerSize)
        .field("admobBannerPosition", &AdManager::admobBannerPosition)
        .field("admobBannerSize02", &AdManager::admobBannerSize02)
        .field("admobBannerPosition02", &AdManager::admobBannerPosition02)
        .field("admobBannerRectanglePosition", &AdManager::admobBannerRectanglePosition)
        .field("aSAdmobAppID", &AdManager::aSAdmobAppID)
        .field("aSAdmobBannerID", &AdManager::aSAdmobBannerID)
        .field("aSAdmobBannerID02", &AdManager::aSAdmobBannerID02)
        .field("aSAdmobRectangleBannerID", &AdManager::aSAdmobRectangleBannerID)
        .field("aSAdmobInterstitialID", &AdManager::aSAdmobInterstitialID)
        .field("aSAdmobRewardedID", &AdManager::aSAdmobRewardedID)
        .field("aSVorlaAdsID", &AdManager::aSVorlaAdsID)
        .op("ShowSequence", &AdManager::ShowSequence)
        .op("RequestRewardBasedVideo", &AdManager::RequestRewardBasedVideo)
        .op("ShowBanner", &AdManager::ShowBanner)
        .op("HideBanner", &AdManager::HideBanner)
        .op("ShowBanner02", &AdManager::ShowBanner02)
        .op("HideBanner02", &AdManager::HideBanner02)
        .op("ShowAdmobBannerRectangle", &AdManager::ShowAdmobBannerRectangle)
        .op("HideAdmobBannerRectangle", &AdManager::HideAdmobBannerRectangle)
        .op("initializeAdmobBanner", &AdManager::initializeAdmobBanner)
        .op("initializeAdmobBanner02", &AdManager::initializeAdmobBanner02)
        .op("initializeAdmobBannerRectangle", &AdManager::initializeAdmobBannerRectangle)
        .op("RewardedAdReward", &AdManager::RewardedAdReward);
    // This component has operations but no fields, as it keeps no state and looks up the mediator
    // on each call.
    r.component<AdsCalling>("AdsCalling")
        .op("IntertialADmob", &AdsCalling::IntertialADmob)
        .op("REwadedAdmob", &AdsCalling::REwadedAdmob)
        .op("VorlaAd", &AdsCalling::VorlaAd)
        .op("VorlaRewarded", &AdsCalling::VorlaRewarded)
        .op("Banner", &AdsCalling::Banner)
        .op("Banner2", &AdsCalling::Banner2)
        .op("Reactanle", &AdsCalling::Reactanle);
    // Registers a single operation and no fields, like the trigger above.
    r.component<CoinRewardOffer>("CoinRewardOffer").op("ChooseCoinReward", &CoinRewardOffer::ChooseCoinReward);
}

}  // namespace game
