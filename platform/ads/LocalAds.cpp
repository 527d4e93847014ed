/*
 * Simulates two ad networks on this machine, on top of LocalAdService. An ad object calls
 * requestLoad, which queues the load; tick later completes the due ones through their callbacks,
 * as filled or not. Showing goes through present, which holds a single full-screen ad until close,
 * skip or finish ends it with outcome 0, 1 or 2, and the ad's callback turns that number into
 * events or a result. The callbacks hold weak references, so they do nothing once their owner is
 * gone. The service also keeps each network's consent and stores it in a state file.
 */
#include "platform/ads/LocalAds.h"

#include <algorithm>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Screen.h"

namespace platform::ads {

using namespace engine::ads;
using Json = nlohmann::json;

namespace {

constexpr const char* kRewardedPlacement = "rewardedVideo";

// Indexed by the numeric value of AdKind, so the order must match the enumerators. The same
// strings are the keys that fromJson looks up.
const char* const kKindKeys[kAdKindCount] = {"banner", "interstitial", "rewardedVideo", "secondaryVideo",
                                             "secondaryRewarded"};

// A loaded full-screen ad of the local network.
struct Loadable {
    bool loading = false;
    bool loaded = false;
    bool destroyed = false;
};

// Loading and showing are independent and may come in either order: visibleBanners lists the
// banner once both flags are set. It must be owned by a shared_ptr, because load calls
// shared_from_this.
class LocalBanner : public BannerView, public std::enable_shared_from_this<LocalBanner> {
public:
    LocalBanner(LocalAdService& s, std::shared_ptr<BannerState> state) : service_(s), state_(std::move(state)) {}
    void load(const AdRequest& request) override {
        if (destroyed_) return;
        // Consent is read at load time, so a later change reaches this banner with its next load.
        state_->personalised = service_.consent("primary");
        std::weak_ptr<LocalBanner> weak = shared_from_this();
        service_.requestLoad(AdKind::Banner, request, weak, [weak](bool filled) {
            auto self = weak.lock();
            if (!self || self->destroyed_) return;
            if (filled) {
                self->state_->loaded = true;
                self->loaded.raise();
            } else {
                self->failedToLoad.raise(AdFailedToLoadArgs{"No fill"});
            }
        });
    }
    void show() override {
        if (!destroyed_) state_->visible = true;
    }
    void hide() override { state_->visible = false; }
    void destroy() override {
        // Final: load and show do nothing from here on, and a load still under way ends without an
        // event.
        destroyed_ = true;
        state_->visible = false;
        state_->loaded = false;
    }

private:
    LocalAdService& service_;
    std::shared_ptr<BannerState> state_;
    bool destroyed_ = false;
};

// A single-use ad: shown_ is not reset, so after one show isLoaded stays false even if another
// load fills. The next ad needs a new object.
class LocalInterstitial : public InterstitialAd, public std::enable_shared_from_this<LocalInterstitial> {
public:
    LocalInterstitial(LocalAdService& s, std::string unit) : service_(s), unit_(std::move(unit)) {}
    void load(const AdRequest& request) override {
        if (state_.destroyed || state_.loading) return;
        state_.loading = true;
        std::weak_ptr<LocalInterstitial> weak = shared_from_this();
        service_.requestLoad(AdKind::Interstitial, request, weak, [weak](bool filled) {
            auto self = weak.lock();
            if (!self || self->state_.destroyed) return;
            self->state_.loading = false;
            if (filled) {
                self->state_.loaded = true;
                self->loaded.raise();
            } else {
                self->failedToLoad.raise(AdFailedToLoadArgs{"No fill"});
            }
        });
    }
    bool isLoaded() const override { return state_.loaded && !shown_ && !state_.destroyed; }
    void show() override {
        if (!isLoaded()) return;
        shown_ = true;
        std::weak_ptr<LocalInterstitial> weak = shared_from_this();
        ShowingAd ad{AdKind::Interstitial, service_.settings().houseAdTitle, service_.settings().houseAdLink,
                     service_.consent("primary"), service_.engine().time().realTime(), true};
        service_.present(ad, [weak](int) {
            // An ad destroyed while it is on screen raises no closed event.
            if (auto self = weak.lock(); self && !self->state_.destroyed) self->closed.raise();
        });
        opening.raise();
    }
    void destroy() override {
        state_.destroyed = true;
        state_.loaded = false;
    }

private:
    LocalAdService& service_;
    std::string unit_;
    Loadable state_;
    bool shown_ = false;
};

// One object serves video after video, unlike the interstitial: showing clears the loaded flag,
// which lets load be called again.
class LocalRewardedVideo : public RewardedVideoAd, public std::enable_shared_from_this<LocalRewardedVideo> {
public:
    explicit LocalRewardedVideo(LocalAdService& s) : service_(s) {}
    void load(const AdRequest& request, const std::string& unitId) override {
        if (state_.loading || state_.loaded) return;  // one video at a time
        unit_ = unitId;
        state_.loading = true;
        std::weak_ptr<LocalRewardedVideo> weak = shared_from_this();
        service_.requestLoad(AdKind::RewardedVideo, request, weak, [weak](bool filled) {
            auto self = weak.lock();
            if (!self) return;
            self->state_.loading = false;
            if (filled) {
                self->state_.loaded = true;
                self->loaded.raise();
            } else {
                self->failedToLoad.raise(AdFailedToLoadArgs{"No fill"});
            }
        });
    }
    bool isLoaded() const override { return state_.loaded; }
    void show() override {
        if (!state_.loaded) return;
        // Cleared before present, which may end the ad at once; a closed handler can then already
        // request the next video.
        state_.loaded = false;
        std::weak_ptr<LocalRewardedVideo> weak = shared_from_this();
        ShowingAd ad{AdKind::RewardedVideo, service_.settings().houseAdTitle, service_.settings().houseAdLink,
                     service_.consent("primary"), service_.engine().time().realTime(), true};
        service_.present(ad, [weak](int outcome) {
            auto self = weak.lock();
            if (!self) return;
            // Only a video watched to its end (outcome 2) pays, and the reward is raised before
            // closed.
            if (outcome == 2) self->rewarded.raise(Reward{"coins", 100});
            self->closed.raise();
        });
        opening.raise();
        started.raise();
    }

private:
    LocalAdService& service_;
    std::string unit_;
    Loadable state_;
};

// Every name but the rewarded one maps to the plain video; show relies on isReady to turn unknown
// names away.
AdKind placementKind(const std::string& placement) {
    return placement == kRewardedPlacement ? AdKind::SecondaryRewarded : AdKind::SecondaryVideo;
}

}  // namespace

const char* adKindName(AdKind k) { return kKindKeys[static_cast<int>(k)]; }

// Missing keys keep their defaults, and a value that is not an object gives all defaults. A key
// that is present with the wrong type makes the JSON library's value() throw.
LocalAdSettings LocalAdSettings::fromJson(const Json& ads) {
    LocalAdSettings s;
    if (!ads.is_object()) return s;
    for (int i = 0; i < kAdKindCount; ++i) {
        auto it = ads.find(kKindKeys[i]);
        if (it == ads.end() || !it->is_object()) continue;
        AdKindSettings& k = s.kinds[i];
        k.fillRate = std::clamp(it->value("fillRate", k.fillRate), 0.0, 1.0);
        k.latency = std::max(0.0, it->value("latency", k.latency));
        k.seed = it->value("seed", k.seed);
    }
    s.secondarySupported = ads.value("secondarySupported", s.secondarySupported);
    s.deviceScale = ads.value("deviceScale", s.deviceScale);
    s.houseAdTitle = ads.value("houseAdTitle", s.houseAdTitle);
    return s;
}

// --- Service -----------------------------------------------------------------------

LocalAdService::LocalAdService(engine::Engine& engine, LocalAdSettings settings)
    : engine_(engine), settings_(std::move(settings)) {
    // Each kind draws from its own generator, so loads of one kind do not shift the results of
    // another.
    for (int i = 0; i < kAdKindCount; ++i) random_[i].reseed(settings_.kinds[i].seed);
    loadState();
}

void LocalAdService::requestLoad(AdKind kind, const AdRequest& request, std::weak_ptr<void> owner,
                                 std::function<void(bool)> done) {
    ++requests_[static_cast<int>(kind)];
    requestLog_.push_back(request);
    const AdKindSettings& k = settings_[kind];
    loads_.push_back({kind, engine_.time().realTime() + k.latency, std::move(done), std::move(owner)});
}

void LocalAdService::tick() {
    const double now = engine_.time().realTime();
    // Completions may request new loads; those wait for a later tick.
    std::vector<Load> due;
    // Due loads leave loads_ before any callback runs, since a callback that calls requestLoad
    // pushes onto loads_ and would invalidate a loop over it. Kinds set to manual stay queued
    // until resolve picks them.
    std::erase_if(loads_, [&](Load& l) {
        if (settings_[l.kind].manual || l.due > now + 1e-9) return false;
        due.push_back(std::move(l));
        return true;
    });
    for (Load& l : due) {
        // A load whose owner is gone uses up neither a scripted outcome nor a random draw.
        if (l.owner.expired()) continue;
        const int i = static_cast<int>(l.kind);
        bool filled;
        // Scripted outcomes go first, one per load: after script(kind, {false, true}) the next
        // load fails, the one after it fills, and then the fill rate decides again.
        if (!scripted_[i].empty()) {
            filled = scripted_[i].front();
            scripted_[i].pop_front();
        } else {
            filled = random_[i].value() < settings_.kinds[i].fillRate;
        }
        l.done(filled);
    }
}

void LocalAdService::script(AdKind kind, std::deque<bool> outcomes) {
    auto& q = scripted_[static_cast<int>(kind)];
    q.insert(q.end(), outcomes.begin(), outcomes.end());
}

// Completes the oldest queued load of the kind, whether or not it is due; with none queued it does
// nothing.
void LocalAdService::resolve(AdKind kind, bool filled) {
    auto it = std::find_if(loads_.begin(), loads_.end(), [&](const Load& l) { return l.kind == kind; });
    if (it == loads_.end()) return;
    // Taken out of the queue before the callback, which may add to loads_ and so invalidate the
    // iterator.
    Load l = std::move(*it);
    loads_.erase(it);
    if (!l.owner.expired()) l.done(filled);
}

std::size_t LocalAdService::pendingLoads(AdKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(loads_.begin(), loads_.end(), [&](const Load& l) { return l.kind == kind && !l.owner.expired(); }));
}

void LocalAdService::present(ShowingAd ad, std::function<void(int)> ended) {
    if (showing_) {
        ended(0);  // one full-screen ad at a time: the new one closes at once
        return;
    }
    showing_ = std::move(ad);
    ended_ = std::move(ended);
}

// Both members are cleared before the callback runs, so that it can present another ad at once:
// otherwise present would still find showing_ set and refuse.
void LocalAdService::end(int outcome) {
    auto done = std::move(ended_);
    // A moved-from std::function is in an unspecified state, hence the explicit null.
    ended_ = nullptr;
    showing_.reset();
    if (done) done(outcome);
}

// Works on every kind. Outcome 0 is also what present reports for an ad it turns away, so a closed
// rewarded video earns nothing.
bool LocalAdService::close() {
    if (!showing_) return false;
    end(0);
    return true;
}

// An interstitial can be neither skipped nor finished; close is its only way out.
bool LocalAdService::skip() {
    if (!showing_ || showing_->kind == AdKind::Interstitial) return false;
    end(1);
    return true;
}

bool LocalAdService::finish() {
    if (!showing_ || showing_->kind == AdKind::Interstitial) return false;
    end(2);
    return true;
}

// Returns copies. Banners that no longer exist fail the lock and drop out.
std::vector<BannerState> LocalAdService::visibleBanners() const {
    std::vector<BannerState> out;
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->visible && b->loaded) out.push_back(*b);
    return out;
}

// Any name other than "primary" means the secondary network, here and in setConsent.
bool LocalAdService::consent(const std::string& sdk) const {
    const auto& c = sdk == "primary" ? consentPrimary_ : consentSecondary_;
    return c.value_or(false);  // no answer: non-personalised
}

void LocalAdService::setConsent(const std::string& sdk, bool personalised) {
    (sdk == "primary" ? consentPrimary_ : consentSecondary_) = personalised;
    saveState();
}

void LocalAdService::loadState() {
    if (settings_.stateFile.empty()) return;
    std::ifstream in(settings_.stateFile);
    if (!in) return;
    // A file that does not parse costs a warning and leaves consent unanswered, as does, silently,
    // a value that is not a boolean.
    try {
        const Json j = Json::parse(in);
        if (j.contains("primaryConsent") && j["primaryConsent"].is_boolean()) consentPrimary_ = j["primaryConsent"].get<bool>();
        if (j.contains("secondaryConsent") && j["secondaryConsent"].is_boolean())
            consentSecondary_ = j["secondaryConsent"].get<bool>();
    } catch (const std::exception& e) {
        engine_.log().warn("ads: ignoring unreadable state file " + settings_.stateFile.string() + ": " + e.what());
    }
}

void LocalAdService::saveState() const {
    if (settings_.stateFile.empty()) return;
    Json j = Json::object();
    // An unanswered consent is left out rather than written as false, so it is still unanswered
    // after the next loadState.
    if (consentPrimary_) j["primaryConsent"] = *consentPrimary_;
    if (consentSecondary_) j["secondaryConsent"] = *consentSecondary_;
    std::error_code ec;
    // The error is not checked here because a missing directory shows up when the file is opened
    // below.
    std::filesystem::create_directories(settings_.stateFile.parent_path(), ec);
    // Written beside the real file and then renamed over it, so an interrupted write leaves the
    // previous state whole.
    const auto tmp = settings_.stateFile.string() + ".tmp";
    {
        // The enclosing block closes the stream, and so flushes it, before the rename.
        std::ofstream out(tmp);
        if (!out) {
            engine_.log().warn("ads: cannot write " + tmp);
            return;
        }
        out << j.dump(2) << "\n";
    }
    std::filesystem::rename(tmp, settings_.stateFile, ec);
    if (ec) engine_.log().warn("ads: cannot replace " + settings_.stateFile.string() + ": " + ec.message());
}

// --- Primary stand-in ----------------------------------------------------------------

LocalPrimaryAds::LocalPrimaryAds(std::shared_ptr<LocalAdService> service)
    : service_(std::move(service)), rewarded_(std::make_shared<LocalRewardedVideo>(*service_)) {}

LocalPrimaryAds::~LocalPrimaryAds() = default;

std::shared_ptr<BannerView> LocalPrimaryAds::createBanner(const std::string& unitId, const AdSize& size,
                                                          AdPosition position) {
    auto state = std::make_shared<BannerState>(BannerState{unitId, size, position});
    // The service gets the state rather than the banner object, and sees later changes through it.
    service_->registerBanner(state);
    return std::make_shared<LocalBanner>(*service_, state);
}

std::shared_ptr<InterstitialAd> LocalPrimaryAds::createInterstitial(const std::string& unitId) {
    return std::make_shared<LocalInterstitial>(*service_, unitId);
}

RewardedVideoAd& LocalPrimaryAds::rewardedVideo() { return *rewarded_; }

AdSize LocalPrimaryAds::adaptiveBannerSize(int widthDp) {
    // Anchored adaptive banners are about a sixth as high as wide, within 50..90.
    const int h = std::clamp(widthDp / 6, 50, 90);
    // A width of 320 gives 53 by integer division; 240 would give 40 and is raised to 50, and 800
    // would give 133 and is cut to 90.
    return {AdSize::Kind::AnchoredAdaptive, widthDp, h};
}

float LocalPrimaryAds::deviceScale() const {
    const float configured = service_->settings().deviceScale;
    return configured > 0.f ? configured : engine::Screen::of(service_->engine()).deviceScale();
}

void LocalPrimaryAds::setConsent(bool personalisedAllowed) { service_->setConsent("primary", personalisedAllowed); }

// LocalSecondaryAds makes no tick call of its own, so its loads complete here when both networks
// share one service.
void LocalPrimaryAds::endFrame() { service_->tick(); }

// --- Secondary stand-in --------------------------------------------------------------

LocalSecondaryAds::LocalSecondaryAds(std::shared_ptr<LocalAdService> service) : service_(std::move(service)) {}

bool LocalSecondaryAds::isSupported() const { return service_->settings().secondarySupported; }

// Only the first call counts; a later one, even with another id, changes nothing.
void LocalSecondaryAds::initialize(const std::string& gameId, bool testMode) {
    if (initialized_) return;
    initialized_ = true;
    gameId_ = gameId;
    loadPlacement(AdKind::SecondaryVideo);
    loadPlacement(AdKind::SecondaryRewarded);
}

// The callback captures a plain `this`, so the alive_ token tells it whether the object still
// exists. A failed load queues a fresh one, which waits out the latency again instead of
// recursing.
void LocalSecondaryAds::loadPlacement(AdKind kind) {
    std::weak_ptr<int> alive = alive_;
    service_->requestLoad(kind, AdRequest{}, alive, [this, alive, kind](bool filled) {
        if (alive.expired()) return;
        ready_[static_cast<int>(kind)] = filled;
        if (!filled) loadPlacement(kind);  // the SDK keeps trying in the background
    });
}

// An unnamed placement counts as the plain video, and an unknown name is never ready.
bool LocalSecondaryAds::isReady(const std::string& placement) const {
    if (!placement.empty() && placement != kRewardedPlacement && placement != "video") return false;
    return initialized_ && ready_[static_cast<int>(placementKind(placement))];
}

void LocalSecondaryAds::show(const std::string& placement) { show(placement, ShowOptions{}); }

void LocalSecondaryAds::show(const std::string& placement, const ShowOptions& options) {
    const AdKind kind = placementKind(placement);
    if (!isReady(placement)) {
        if (options.resultCallback) options.resultCallback(ShowResult::Failed);
        return;
    }
    // Spent before the ad appears, so the placement is not ready again until a new load has
    // filled.
    ready_[static_cast<int>(kind)] = false;
    std::weak_ptr<int> alive = alive_;
    ShowingAd ad{kind, service_->settings().houseAdTitle, service_->settings().houseAdLink,
                 service_->consent("secondary"), service_->engine().time().realTime(),
                 kind == AdKind::SecondaryVideo};
    auto callback = options.resultCallback;
    service_->present(ad, [this, alive, kind, callback](int outcome) {
        if (alive.expired()) return;
        // The next load is queued before the caller hears the result, but it completes in a later
        // tick, so the placement is not yet ready inside the callback.
        loadPlacement(kind);
        if (callback) callback(outcome == 2 ? ShowResult::Finished : ShowResult::Skipped);
    });
}

// Any consent value other than "true" counts as a refusal, while a missing entry leaves the stored
// answer alone.
void LocalSecondaryAds::setMetaData(const MetaData& metaData) {
    if (metaData.category != "gdpr") return;
    auto it = metaData.entries.find("consent");
    if (it != metaData.entries.end()) service_->setConsent("secondary", it->second == "true");
}

}  // namespace platform::ads
