/*
 * Turns numbered ad requests into calls on two ad networks and runs the banner slots of the
 * primary one. A request enters at ShowSequence, which picks a step, lets showAdNetwork dispatch
 * it and tries one fail-over if that reports false. Interstitials and banners go through adMob_,
 * while rewarded videos and the secondary network are driven from here directly. Rewards of both
 * networks meet in RewardedAdReward, which changes the saved coin total. initialize() copies four
 * configured IDs into working fields once, so later changes to those settings have no effect.
 */
#include "game/ads/AdManager.h"

#include "engine/Engine.h"
#include "game/ads/AdScreen.h"
#include "game/core/Keys.h"

namespace game {

using namespace engine::ads;

engine::Ref<AdManager> AdManager::_instance;

namespace {
// Passed as the zone both when asking whether a video is ready and when showing it, so the two
// always concern the same placement.
constexpr const char* kRewardedPlacement = "rewardedVideo";
}  // namespace

// Null when the engine has no such system, so callers test the result. The flag keeps the log to
// one line per component however often this is asked.
PrimaryAdSdk* AdManager::primary() {
    auto* sdk = engine().system<PrimaryAdSdk>();
    if (!sdk && !missingSdkLogged_) {
        missingSdkLogged_ = true;
        log().write("ads: no primary ad SDK in this build; ads are off");
    }
    return sdk;
}

SecondaryAdSdk* AdManager::secondary() { return engine().system<SecondaryAdSdk>(); }

// Searches the world only while no manager is held. initialize() is called every time, but its
// flag lets only the first call do the work; the others just write a log line.
AdManager* AdManager::Instance(engine::World& world) {
    if (!_instance) {
        _instance = world.findComponent<AdManager>();
        if (_instance) _instance->object().keepAcrossLoads();
    }
    if (_instance) _instance->initialize();
    return _instance.get();
}

void AdManager::awake() {
    // Binding comes before initialize(), which may request the main banner through adMob_; an
    // unbound wrapper would create no view.
    adMob_.bind(primary(), &log());
    if (!_instance) {
        _instance = this;
        initialize();
        object().keepAcrossLoads();
    } else if (_instance.get() != this) {
        // A mediator placed in a later scene gives way to the first one.
        world().destroy(&object());
    }
}

void AdManager::start() {
    _instance = this;
    initialize();
    object().keepAcrossLoads();
    PrimaryAdSdk* sdk = primary();
    // Without the SDK rewardBasedVideo stays null, and the rewarded video methods check for that.
    if (!sdk) return;
    sdk->initialize(aSAdmobAppID);
    rewardBasedVideo = &sdk->rewardedVideo();
    RequestRewardBasedVideo();
    // The handlers capture a handle and test it before use, so an event that arrives after this
    // component is gone does not reach a dead object.
    engine::Ref<AdManager> self(this);
    rewardBasedVideo->rewarded.subscribe([self](const Reward&) {
        if (self) self->HandleRewardBasedVideoRewarded();
    });
    rewardBasedVideo->closed.subscribe([self] {
        if (self) self->HandleRewardBasedVideoClosed();
    });
}

void AdManager::initialize() {
    log().write("initialize called...");
    if (initialized) return;
    admobBannerID = aSAdmobBannerID;
    admobBannerID02 = aSAdmobBannerID02;
    admobInterstitialID = aSAdmobInterstitialID;
    vorlaAdsID = aSVorlaAdsID;
    // The IDs must be copied first, because the banner request reads admobBannerID.
    if (admobBanner) initializeAdmobBanner();
    initialized = true;
}

// --- Sequences -------------------------------------------------------------------

void AdManager::ShowSequence(int sequenceId) {
    if (sequenceId < 0 || sequenceId >= static_cast<int>(adSequences.size())) return;
    AdSequence& s = adSequences[static_cast<std::size_t>(sequenceId)];
    // A sequence without steps has no step to take.
    if (s.adSequence.empty()) return;
    // Recorded even if the request is swallowed below, since ShowDefaultFailover takes its
    // fail-over from this sequence.
    currentSeqNum = sequenceId;
    const int steps = static_cast<int>(s.adSequence.size());
    // A stored position outside the steps falls back to 0. With three steps and a count of 2, step
    // 2 is used and the count wraps to (2 + 1) % 3 = 0.
    const int at = s.Count() >= 0 && s.Count() < steps ? s.Count() : 0;
    const AdNetwork n = s.adSequence[static_cast<std::size_t>(at)];
    // Returns before the count moves, so the swallowed request uses up no step. IsFirst() clears
    // its flag when read, and it is read only if skipFirst is set.
    if (s.skipFirst && s.IsFirst()) return;
    // The count advances before the ad is tried, so a step that fails is not repeated by the next
    // request.
    s.Count((at + 1) % steps);
    log().write(std::to_string(s.Count()));
    log().write(adNetworkName(n));
    if (showAdNetwork(n)) return;
    ShowFailover(n, s.failOver);
}

// The result decides about the fail-over: false means this network had nothing to show. EMPTY
// lands in the default case and returns true, so an empty step shows nothing and triggers no
// fail-over.
bool AdManager::showAdNetwork(AdNetwork currNetwork) {
    switch (currNetwork) {
        case AdNetwork::ADMOBINTERSTITIAL: return ShowAdmobInterstitial();
        case AdNetwork::VORLAADS: return ShowVorlaAds();
        case AdNetwork::ADMOBREWARDEDVIDEO: return ShowAdmobRewardedVideo();
        case AdNetwork::VORLAADSREWARDEDVIDEO: return ShowVorlaRewardedVideo(kRewardedPlacement);
        default: return true;  // nothing to show counts as shown
    }
}

// Makes one attempt and ignores its result, so fail-overs cannot chain. A fail-over equal to the
// network that just failed is skipped.
void AdManager::ShowFailover(AdNetwork current, AdNetwork failOver) {
    if (failOver != current) showAdNetwork(failOver);
}

void AdManager::ShowDefaultFailover(AdNetwork current) {
    // currentSeqNum starts at 0, so this check also covers an empty list of sequences.
    if (currentSeqNum < 0 || currentSeqNum >= static_cast<int>(adSequences.size())) return;
    const AdNetwork f = adSequences[static_cast<std::size_t>(currentSeqNum)].failOver;
    if (f != current) showAdNetwork(f);
}

// --- Primary network: interstitial and rewarded video ---------------------------

void AdManager::initializeAdmobInterstitial() {
    if (initAdmobInterstitial) return;
    adMob_.RequestInterstitial(admobInterstitialID);
    initAdmobInterstitial = true;
}

// The first call creates the interstitial and asks to show it straight away. Unless it already
// reports loaded, this returns false and the caller moves to the fail-over.
bool AdManager::ShowAdmobInterstitial() {
    initializeAdmobInterstitial();
    return adMob_.ShowInterstitial();
}

bool AdManager::ShowAdmobRewardedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        return true;
    }
    // Nothing was ready, so a load is started for a later request while the current one is
    // reported as failed.
    RequestRewardBasedVideo();
    return false;
}

void AdManager::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) return;
    rewardBasedVideo->load(AdRequestBuilder().build(), aSAdmobRewardedID);
}

void AdManager::HandleRewardBasedVideoRewarded() { RewardedAdReward(); }
// A closed video is used up; loading again here prepares the next one.
void AdManager::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

void AdManager::RewardedAdReward() {
    // One watched video pays once, and only when the player asked for coins.
    if (prefs().getString(keys::kRewardType) != keys::kCoinReward) return;
    // With a saved total of 250 and a reward of 100, the new total is 350.
    prefs().setInt(keys::kTotalEarning, prefs().getInt(keys::kTotalEarning) + kCoinReward);
    prefs().setString(keys::kRewardType, "");
}

// --- Secondary network -------------------------------------------------------------

void AdManager::initializeVorlaAds() {
    // The isInitialized() check makes this harmless to repeat, which matters because ShowVorlaAds
    // calls it on every attempt.
    SecondaryAdSdk* sdk = secondary();
    if (sdk && sdk->isSupported() && !sdk->isInitialized()) sdk->initialize(vorlaAdsID, false);
}

bool AdManager::ShowVorlaAds() {
    initializeVorlaAds();
    SecondaryAdSdk* sdk = secondary();
    if (sdk && sdk->isSupported() && sdk->isReady()) {
        sdk->show();
        return true;
    }
    return false;
}

bool AdManager::ShowVorlaRewardedVideo(const std::string& zone) {
    SecondaryAdSdk* sdk = secondary();
    if (!sdk) return false;
    ShowOptions options;
    engine::Ref<AdManager> self(this);
    options.resultCallback = [self](ShowResult r) {
        if (self) self->AdCallbackhandler(r);
    };
    if (!sdk->isReady(zone)) return false;
    sdk->show(zone, options);
    return true;
}

// Only a finished video pays; a failed or skipped one leaves the coins and the pending reward
// choice as they were.
void AdManager::AdCallbackhandler(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: log().write("I swear this has never happened to me before"); break;
        case ShowResult::Skipped: log().write("Ad skipped. Son, I am dissapointed in you"); break;
        case ShowResult::Finished:
            RewardedAdReward();
            log().write("Ad Finished. Rewarding player...");
            break;
    }
}

// --- Banners ------------------------------------------------------------------------

bool AdManager::bannerSizeFor(BannerSize size, AdSize& out) {
    switch (size) {
        case BannerSize::Banner: out = AdSize::banner(); return true;
        case BannerSize::MediumRectangle: out = AdSize::mediumRectangle(); return true;
        case BannerSize::IABBanner: out = AdSize::iabBanner(); return true;
        case BannerSize::Leaderboard: out = AdSize::leaderboard(); return true;
        case BannerSize::SmartBanner: out = AdSize::smartBanner(); return true;
        case BannerSize::AdaptiveBanner: {
            PrimaryAdSdk* sdk = primary();
            if (!sdk) return false;
            // The pixel width is divided by the device scale, and a scale of zero or less counts
            // as 1 to avoid a bad division. 1080 pixels at scale 2.75 give 392.7, which the cast
            // cuts to 392.
            const float scale = sdk->deviceScale() > 0.f ? sdk->deviceScale() : 1.f;
            const int widthPx = adaptiveBannerWidthPixels(engine());
            out = sdk->adaptiveBannerSize(static_cast<int>(static_cast<float>(widthPx) / scale));
            return true;
        }
    }
    return false;
}

// The main banner is requested at most once per component, since the flag is set after the first
// attempt whatever came of it.
void AdManager::initializeAdmobBanner() {
    if (initAdmobBanner) return;
    AdSize size;
    if (bannerSizeFor(admobBannerSize, size)) adMob_.RequestBanner(admobBannerID, size, admobBannerPosition);
    initAdmobBanner = true;
}

void AdManager::ShowBanner() {
    if (!admobBanner) return;
    if (adMob_.bannerView) {
        initializeAdmobBanner();
        adMob_.bannerView->show();
    }
}

void AdManager::HideBanner() {
    if (adMob_.bannerView) adMob_.bannerView->hide();
}

// The flag stops a second request while the banner counts as shown. Hiding clears it, so showing
// again after a hide requests a new view, and the wrapper destroys the old one.
void AdManager::ShowBanner02() {
    if (isShowingBanner02) return;
    initializeAdmobBanner02();
    if (adMob_.bannerView02) adMob_.bannerView02->show();
    isShowingBanner02 = true;
}

void AdManager::initializeAdmobBanner02() {
    AdSize size;
    // An unresolved size falls back to the standard banner here, whereas the main banner makes no
    // request in that case.
    if (!bannerSizeFor(admobBannerSize02, size)) size = AdSize::banner();
    adMob_.RequestBanner02(admobBannerID02, size, admobBannerPosition02);
}

void AdManager::HideBanner02() {
    if (!adMob_.bannerView02) return;
    adMob_.bannerView02->hide();
    isShowingBanner02 = false;
}

// Follows the same pattern as the second banner, with its own flag, so the two slots are shown and
// hidden independently.
void AdManager::ShowAdmobBannerRectangle() {
    if (isShowingRectangle) return;
    initializeAdmobBannerRectangle();
    if (adMob_.bannerViewRectangle) adMob_.bannerViewRectangle->show();
    isShowingRectangle = true;
}

void AdManager::initializeAdmobBannerRectangle() {
    adMob_.RequestBannerRectangle(aSAdmobRectangleBannerID, AdSize::mediumRectangle(), admobBannerRectanglePosition);
}

void AdManager::HideAdmobBannerRectangle() {
    if (!adMob_.bannerViewRectangle) return;
    adMob_.bannerViewRectangle->hide();
    isShowingRectangle = false;
}

}  // namespace game
