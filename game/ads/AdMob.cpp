/*
 * Keeps three banner views and one interstitial alive on top of the SDK handed over by bind().
 * Banner requests go through newBanner, which swaps the view in a slot, and then load it. The
 * interstitial keeps itself supplied: its close and failure events lead to
 * ReinitializeIterstitial, which requests a new one under the stored ID. Until bind() supplies an
 * SDK, requests create nothing, and without a log the messages are dropped.
 */
#include "game/ads/AdMob.h"

#include "engine/Log.h"

namespace game {

using namespace engine::ads;

namespace {
// Compared with the number of failures before the current one, over the wrapper's whole life.
constexpr int kMaxInterstitialReloads = 20;
}

AdMob::~AdMob() {
    // The SDK must not call back into a wrapper that is gone.
    for (auto* view : {&bannerView, &bannerView02, &bannerViewRectangle})
        if (*view) (*view)->destroy();
    // The interstitial's handlers capture this, just as those of the main banner do, so it has to
    // be destroyed along with the views.
    if (interstitial) interstitial->destroy();
}

void AdMob::bind(PrimaryAdSdk* sdk, engine::Log* log) {
    sdk_ = sdk;
    log_ = log;
}

void AdMob::write(const std::string& line) const {
    if (log_) log_->write(line);
}

// Shared by the banners and the interstitial; the mediator builds its own request for rewarded
// videos, without this extra.
AdRequest AdMob::createAdRequest() const { return AdRequestBuilder().addExtra("color_bg", "9B30FF").build(); }

// Takes the slot by reference and replaces its view, handing back the same view for the caller to
// load. Without an SDK it returns null and leaves the slot untouched.
std::shared_ptr<BannerView> AdMob::newBanner(const std::string& adID, const AdSize& size, AdPosition position,
                                             std::shared_ptr<BannerView>& slot) {
    if (!sdk_) return nullptr;
    if (slot) slot->destroy();  // a replaced view is released, not left loading on screen
    slot = sdk_->createBanner(adID, size, position);
    return slot;
}

void AdMob::RequestBanner(const std::string& adID, const AdSize& adSize, AdPosition adPosition) {
    auto view = newBanner(adID, adSize, adPosition, bannerView);
    if (!view) return;
    // Handlers are attached before load() so that no event raised by the load is missed. The
    // closed event has two of them, so one close writes two log lines.
    view->loaded.subscribe([this] { HandleAdLoaded(); });
    view->failedToLoad.subscribe([this](const AdFailedToLoadArgs& a) { HandleAdFailedToLoad(a); });
    view->opening.subscribe([this] { HandleAdOpened(); });
    view->closed.subscribe([this] { HandleAdClosing(); });
    view->closed.subscribe([this] { HandleAdClosed(); });
    view->leavingApplication.subscribe([this] { HandleAdLeftApplication(); });
    view->load(createAdRequest());
}

// The second banner and the rectangle attach no handlers, so their loads and failures leave no
// trace in the log.
void AdMob::RequestBanner02(const std::string& adID, const AdSize& adSize, AdPosition adPosition) {
    if (auto view = newBanner(adID, adSize, adPosition, bannerView02)) view->load(createAdRequest());
}

void AdMob::RequestBannerRectangle(const std::string& adID, const AdSize& adSize, AdPosition adPosition) {
    if (auto view = newBanner(adID, adSize, adPosition, bannerViewRectangle)) view->load(createAdRequest());
}

void AdMob::RequestInterstitial(const std::string& adID) {
    // Stored before the SDK check because ReinitializeIterstitial has no other source for the ID.
    interstitialID = adID;
    if (!sdk_) return;
    interstitial = sdk_->createInterstitial(adID);
    interstitial->loaded.subscribe([this] { HandleInterstitialLoaded(); });
    interstitial->failedToLoad.subscribe([this](const AdFailedToLoadArgs& a) { HandleInterstitialFailedToLoad(a); });
    interstitial->opening.subscribe([this] { HandleInterstitialOpened(); });
    interstitial->closed.subscribe([this] { HandleInterstitialClosing(); });
    interstitial->closed.subscribe([this] { HandleInterstitialClosed(); });
    interstitial->leavingApplication.subscribe([this] { HandleInterstitialLeftApplication(); });
    interstitial->load(createAdRequest());
    // A new ad has not been shown yet, so ShowInterstitial may use it once.
    interstitialShowed = false;
}

void AdMob::ReinitializeIterstitial() {
    // RequestInterstitial overwrites the pointer without destroying the old ad, so that has to
    // happen first.
    if (interstitial) interstitial->destroy();
    RequestInterstitial(interstitialID);
    interstitialShowed = false;
}

bool AdMob::ShowInterstitial() {
    // After a show the flag stays set until a new request clears it, normally when the ad closes.
    // Once reloading has been given up, this refuses every call.
    if (interstitialShowed || interstitialStopped) {
        write("Interstitial already showed");
        return false;
    }
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        interstitialShowed = true;
        return true;
    }
    write("Interstitial is not ready yet.");
    return false;
}

void AdMob::HandleAdLoaded() { write("HandleAdLoaded event received."); }
void AdMob::HandleAdFailedToLoad(const AdFailedToLoadArgs& args) {
    write("HandleFailedToReceiveAd event received with message: " + args.message);
}
void AdMob::HandleAdOpened() { write("HandleAdOpened event received"); }
void AdMob::HandleAdClosing() { write("HandleAdClosing event received"); }
void AdMob::HandleAdClosed() { write("HandleAdClosed event received"); }
void AdMob::HandleAdLeftApplication() { write("HandleAdLeftApplication event received"); }

void AdMob::HandleInterstitialLoaded() { write("HandleInterstitialLoaded event received."); }

void AdMob::HandleInterstitialFailedToLoad(const AdFailedToLoadArgs& args) {
    write("HandleInterstitialFailedToLoad event received with message: " + args.message);
    write(args.describe());
    // The count before this failure decides. Failures 1 to 20 see k from 0 to 19 and reload; the
    // 21st sees 20 and stops for good. Successful loads do not reset the count, so the failures
    // need not be consecutive.
    const int k = interstitialFailedCounter;
    interstitialFailedCounter = k + 1;
    if (k >= kMaxInterstitialReloads)
        interstitialStopped = true;
    else
        ReinitializeIterstitial();
}

void AdMob::HandleInterstitialOpened() { write("HandleInterstitialOpened event received"); }
void AdMob::HandleInterstitialClosing() { write("HandleInterstitialClosing event received"); }

void AdMob::HandleInterstitialClosed() {
    write("HandleInterstitialClosed event received");
    // The shown ad is spent, so its replacement is requested as soon as it closes.
    ReinitializeIterstitial();
}

void AdMob::HandleInterstitialLeftApplication() { write("HandleInterstitialLeftApplication event received"); }

}  // namespace game
