/*
 * Drives the ad mediator, its scene trigger and the wrapper below them against a local ad network,
 * then checks how consent answers are kept. Loads are held back, so a request stays pending until
 * the test calls resolve() with success or failure; finish(), skip() or close() then ends an ad on
 * display. The mediator tests load a scene and go through AdManager, the wrapper tests bind an
 * AdMob object to the same SDK without a scene, and the consent tests build the services directly.
 * Results are read from request counts, log lines, visible banners and stored preferences. Most
 * cases depend on order, as loads, positions and counts carry over from call to call.
 */
#include <algorithm>

#include "../engine/TestSupport.h"

#include "engine/Screen.h"
#include "game/GameTypes.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdsCalling.h"
#include "platform/ads/LocalAds.h"

using namespace testing_support;
using game::AdManager;
using platform::ads::AdKind;

namespace {

// A mediator over the local network with every load held until the test resolves it.
struct Ads : EngineFixture {
    // Shared by both SDK systems and the test, so requests made through either SDK are counted and
    // resolved in one place.
    std::shared_ptr<platform::ads::LocalAdService> net;

    // The types and both SDK systems have to be in place before a scene is loaded, because the
    // mediator can request its main banner as soon as it is created.
    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
        platform::ads::LocalAdSettings s;
        for (auto& k : s.kinds) k.manual = true;
        net = std::make_shared<platform::ads::LocalAdService>(*engine, s);
        engine->addSystem(std::make_unique<platform::ads::LocalPrimaryAds>(net));
        engine->addSystem(std::make_unique<platform::ads::LocalSecondaryAds>(net));
    }
    // `sequences` is a JSON array; `extra` adds further mediator fields and must start with a
    // comma. Both scenes contain the same mediator, so going on to "Two" brings in a duplicate.
    // The frame at the end lets the components start.
    void load(const std::string& sequences, const std::string& extra = "") {
        const std::string mediator = R"({"name": "Ads", "components": [{"type": "AdManager",
            "aSAdmobAppID": "app", "aSAdmobBannerID": "banner-1", "aSAdmobBannerID02": "banner-2",
            "aSAdmobRectangleBannerID": "rect", "aSAdmobInterstitialID": "inter", "aSAdmobRewardedID": "rv",
            "aSVorlaAdsID": "game-7", "adSequences": )" + sequences + extra + "}]}";
        scenes({{"One", R"({"objects": [)" + mediator + R"(, {"name": "Trigger", "components": [{"type": "AdsCalling"}]}]})"},
                {"Two", R"({"objects": [)" + mediator + "]}"}});
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(engine->scenes().loadNow("One")) << engine->scenes().lastError();
        frames(1);
    }
    // Dereferences the lookup directly, so call it only after load() has succeeded.
    AdManager& ads() { return *find<AdManager>("Ads"); }
    // Looks through lines already logged without removing them, so a line from an earlier step
    // still satisfies a later check. Use count() where a repeat matters.
    bool logged(const std::string& line) { return engine->log().contains(line); }
    std::size_t count(const std::string& line) { return engine->log().count(line); }
};

constexpr const char* kInterThenVideo =
    R"([{"adSequence": ["ADMOBINTERSTITIAL", "VORLAADS"], "failOver": "VORLAADS", "skipFirst": true}])";

TEST_F(Ads, SequenceSwallowsTheFirstRequestThenWalksRoundRobinWithOneFailOver) {
    load(kInterThenVideo);
    AdManager& m = ads();
    m.ShowSequence(0);  // swallowed
    // Still zero after the first request: the interstitial is not loaded ahead of time but on the
    // first request that reaches its step.
    EXPECT_EQ(net->requestsMade(AdKind::Interstitial), 0);
    EXPECT_FALSE(logged("1"));

    m.ShowSequence(0);  // the interstitial is still loading: fails over to the secondary video
    // The number fits the position the sequence moves on to, not the step being shown: 0 + 1 = 1
    // here, and (1 + 1) % 2 = 0 after the second step.
    EXPECT_TRUE(logged("1"));
    EXPECT_TRUE(logged("ADMOBINTERSTITIAL"));
    EXPECT_EQ(net->requestsMade(AdKind::Interstitial), 1);
    EXPECT_TRUE(logged("Interstitial is not ready yet."));
    EXPECT_EQ(net->requestsMade(AdKind::SecondaryVideo), 1);  // the fail-over initialised the secondary SDK
    EXPECT_FALSE(net->showing());

    // Answers the load that the fail-over started. Without it the next step would find the video
    // still pending.
    net->resolve(AdKind::SecondaryVideo, true);
    m.ShowSequence(0);  // step 2: the secondary video itself
    EXPECT_TRUE(logged("0"));
    EXPECT_TRUE(logged("VORLAADS"));
    ASSERT_TRUE(net->showing());
    EXPECT_EQ(net->showing()->kind, AdKind::SecondaryVideo);
    EXPECT_TRUE(net->finish());

    // This is the load from the first round, pending all along. It had to succeed before the
    // sequence came round to the interstitial again.
    net->resolve(AdKind::Interstitial, true);
    m.ShowSequence(0);  // back to step 1, now ready
    ASSERT_TRUE(net->showing());
    EXPECT_EQ(net->showing()->kind, AdKind::Interstitial);
}

TEST_F(Ads, WithoutSkipFirstTheFirstRequestShows) {
    load(R"([{"adSequence": ["ADMOBINTERSTITIAL"], "skipFirst": false}])");
    ads().ShowSequence(0);
    EXPECT_EQ(net->requestsMade(AdKind::Interstitial), 1);
    // With one step the position wraps straight back: (0 + 1) % 1 = 0.
    EXPECT_TRUE(logged("0"));
    EXPECT_TRUE(logged("ADMOBINTERSTITIAL"));
    // Default fail-over EMPTY: nothing else is tried.
    EXPECT_EQ(net->requestsMade(AdKind::SecondaryVideo), 0);
}

TEST_F(Ads, EmptyStepsUnknownIdsAndEmptySequencesShowNothing) {
    load(R"([{"adSequence": ["EMPTY", "ADMOBINTERSTITIAL"], "failOver": "VORLAADS", "skipFirst": false},
             {"adSequence": [], "skipFirst": false}, {"adSequence": ["VORLAADS"]}, {"adSequence": ["VORLAADS"]}])");
    AdManager& m = ads();
    m.ShowSequence(0);
    EXPECT_TRUE(logged("EMPTY"));
    EXPECT_EQ(net->requestsMade(AdKind::SecondaryVideo), 0);  // EMPTY counts as shown: no fail-over
    EXPECT_EQ(m.currentSequence(), 0);
    // Valid ids here are 0 to 3, so 4 and -1 are out of range; 1 exists but has no steps. A
    // refused id leaves the current sequence as it was.
    for (int id : {4, -1, 1}) {
        m.ShowSequence(id);
        EXPECT_EQ(m.currentSequence(), 0) << id;
    }
    // Sequence 0 has the interstitial as its next step. No request for it shows that the refused
    // ids did not advance sequence 0 instead.
    EXPECT_EQ(net->requestsMade(AdKind::Interstitial), 0);
}

TEST_F(Ads, TheMediatorSurvivesLoadsKeepsItsPositionsAndDuplicatesGiveWay) {
    load(R"([{"adSequence": ["EMPTY", "VORLAADS"], "skipFirst": false}])");
    // The address is kept to prove that the mediator after the scene change is the same object,
    // not an equal one built from the second scene.
    AdManager* first = &ads();
    first->ShowSequence(0);  // step 0 used
    engine->scenes().load("Two");
    frames(2);
    // The second scene brings its own mediator, so a count of 1 means that the newcomer was
    // removed.
    EXPECT_EQ(engine->world().findComponents<AdManager>().size(), 1u);
    // Instance() must still give the first mediator: a lookup that returned the duplicate would
    // start again at step 0.
    EXPECT_EQ(AdManager::Instance(engine->world()), first);
    first->ShowSequence(0);
    EXPECT_TRUE(logged("VORLAADS"));  // went on with step 1
    EXPECT_GE(count("initialize called..."), 3u);
}

TEST_F(Ads, TriggerOperationsGoThroughTheInstance) {
    load(R"([{"adSequence": ["VORLAADS"], "skipFirst": false}])");
    auto* trigger = find<game::AdsCalling>("Trigger");
    const auto before = count("initialize called...");
    trigger->IntertialADmob();
    EXPECT_EQ(count("initialize called..."), before + 1);
    // One request for the secondary video shows that the operation really ran sequence 0 and did
    // not merely reach the mediator.
    EXPECT_EQ(net->requestsMade(AdKind::SecondaryVideo), 1);
    trigger->REwadedAdmob();  // no sequence 1: nothing
    // The log grows by one line even though nothing can be shown, so the call got as far as the
    // instance before the missing sequence stopped it.
    EXPECT_EQ(count("initialize called..."), before + 2);
}

TEST_F(Ads, SecondAndRectangleBannersAreRequestedAfreshAfterAHide) {
    load("[]");
    AdManager& m = ads();
    m.ShowBanner02();
    m.ShowBanner02();
    // The second call comes while the first banner is still pending and must not ask for another.
    EXPECT_EQ(net->requestsMade(AdKind::Banner), 1);
    m.HideBanner02();
    m.ShowBanner02();
    // Hiding gives up the banner, even one that never finished loading, so showing it again needs
    // a new request.
    EXPECT_EQ(net->requestsMade(AdKind::Banner), 2);
    m.ShowAdmobBannerRectangle();
    m.ShowAdmobBannerRectangle();
    EXPECT_EQ(net->requestsMade(AdKind::Banner), 3);
    // Three requests are open: the hidden second banner, its replacement and the rectangle. All
    // are answered, so a banner that had not been released would show up in the count below.
    net->resolve(AdKind::Banner, true);
    net->resolve(AdKind::Banner, true);
    net->resolve(AdKind::Banner, true);
    const auto shown = net->visibleBanners();
    ASSERT_EQ(shown.size(), 2u);  // the replaced second banner was released
    EXPECT_EQ(shown[1].size, engine::ads::AdSize::mediumRectangle());
    // The scene sets no position for the rectangle; this one comes from the mediator.
    EXPECT_EQ(shown[1].position, engine::ads::AdPosition::BottomLeft);
}

TEST_F(Ads, MainBannerHonoursItsFlagAndHideWorksRegardless) {
    load("[]", R"(, "admobBanner": false)");
    AdManager& m = ads();
    m.ShowBanner();
    EXPECT_EQ(net->requestsMade(AdKind::Banner), 0);

    // Starts over with a new engine and a new network, so request counts begin at zero. References
    // such as `m` belong to the old engine and must not be used from here on.
    makeEngine();
    SetUp();
    load("[]", R"(, "admobBanner": true, "admobBannerSize": "Leaderboard", "admobBannerPosition": "Bottom")");
    AdManager& on = ads();
    EXPECT_EQ(net->requestsMade(AdKind::Banner), 1);  // requested when the mediator was created
    net->resolve(AdKind::Banner, true);
    on.ShowBanner();
    ASSERT_EQ(net->visibleBanners().size(), 1u);
    EXPECT_EQ(net->visibleBanners()[0].size, engine::ads::AdSize::leaderboard());
    // Switched off while the banner is visible: the flag holds back showing, but must not leave a
    // banner on screen that can no longer be hidden.
    on.admobBanner = false;
    on.HideBanner();
    EXPECT_TRUE(net->visibleBanners().empty());
    on.admobBanner = true;
    on.ShowBanner();
    // Unlike the second and rectangle banners, the main one survives a hide and is shown again
    // without a new request.
    EXPECT_EQ(net->requestsMade(AdKind::Banner), 1);  // requested once per mediator
}

TEST_F(Ads, PrimaryRewardedVideoReloadsWhenMissingAndAfterClosing) {
    load(R"([{"adSequence": ["ADMOBREWARDEDVIDEO"], "failOver": "VORLAADS", "skipFirst": false}])");
    AdManager& m = ads();
    EXPECT_EQ(net->requestsMade(AdKind::RewardedVideo), 1);  // loaded at start
    m.ShowSequence(0);  // not loaded yet: another load is asked for, then the fail-over
    EXPECT_EQ(net->requestsMade(AdKind::SecondaryVideo), 1);
    net->resolve(AdKind::RewardedVideo, true);
    m.ShowSequence(0);
    ASSERT_TRUE(net->showing());
    EXPECT_EQ(net->showing()->kind, AdKind::RewardedVideo);
    // Taken just before closing, so the check below measures the reload after the ad alone,
    // however many loads came earlier.
    const int before = net->requestsMade(AdKind::RewardedVideo);
    engine->prefs().setInt("TotalEarning", 40);
    // The pending reward type decides what a finished video pays. Paying clears it, so the total
    // becomes 40 + 100 = 140 and the direct call further down finds nothing left to pay.
    engine->prefs().setString("RewardType", "CoinReward");
    EXPECT_TRUE(net->finish());
    EXPECT_EQ(net->requestsMade(AdKind::RewardedVideo), before + 1);  // the next one at once
    EXPECT_EQ(engine->prefs().getInt("TotalEarning"), 140);
    EXPECT_EQ(engine->prefs().getString("RewardType"), "");
    m.RewardedAdReward();  // one video pays once
    EXPECT_EQ(engine->prefs().getInt("TotalEarning"), 140);
}

TEST_F(Ads, SecondaryRewardedVideoReportsEachResult) {
    load(R"([{"adSequence": ["VORLAADS"], "skipFirst": false},
             {"adSequence": ["VORLAADSREWARDEDVIDEO"], "skipFirst": false}])");
    AdManager& m = ads();
    m.ShowSequence(1);  // the secondary SDK is not initialised yet: nothing ready, nothing shown
    EXPECT_FALSE(net->showing());
    // The video itself is not loaded yet, so nothing appears, but initialising the SDK also opens
    // the rewarded load that is resolved next.
    m.ShowSequence(0);  // a plain video request initialises it
    net->resolve(AdKind::SecondaryRewarded, true);
    engine->prefs().setString("RewardType", "CoinReward");
    m.ShowSequence(1);
    ASSERT_TRUE(net->showing());
    EXPECT_TRUE(net->skip());
    EXPECT_TRUE(logged("Ad skipped. Son, I am dissapointed in you"));
    // A skipped ad pays nothing and leaves the reward type set. The finished ad below can
    // therefore pay without the test setting it again.
    EXPECT_EQ(engine->prefs().getInt("TotalEarning"), 0);
    // The skipped ad used up its load, so a new one has to succeed before the next show.
    net->resolve(AdKind::SecondaryRewarded, true);
    m.ShowSequence(1);
    EXPECT_TRUE(net->finish());
    EXPECT_TRUE(logged("Ad Finished. Rewarding player..."));
    EXPECT_EQ(engine->prefs().getInt("TotalEarning"), game::AdManager::kCoinReward);
}

TEST_F(Ads, AdaptiveMainBannerSpansTheSafeAreaInDeviceUnits) {
    // The second pass has a safe area without width, where the banner has to fall back on the full
    // screen width.
    for (float safeWidth : {2280.f, 0.f}) {
        makeEngine();
        SetUp();
        auto& screen = engine::Screen::of(*engine);
        // Screen values are set before load(), because the banner's width is worked out for the
        // request made when the mediator is created.
        screen.setSize(2400, 1080);
        screen.setDeviceScale(2.75f);
        screen.setSafeArea({60.f, 0.f, safeWidth, 1080.f});
        load("[]", R"(, "admobBanner": true, "admobBannerSize": "AdaptiveBanner")");
        net->resolve(AdKind::Banner, true);
        ads().ShowBanner();
        ASSERT_EQ(net->visibleBanners().size(), 1u);
        const auto size = net->visibleBanners()[0].size;
        EXPECT_EQ(size.kind, engine::ads::AdSize::Kind::AnchoredAdaptive);
        // Fractions are dropped, not rounded: 2400 / 2.75 = 872.7 gives 872, and 2280 / 2.75 =
        // 829.1 gives 829.
        EXPECT_EQ(size.width, safeWidth > 0 ? 829 : 872);  // 2280 / 2.75; else 2400 / 2.75
    }
}

// --- The wrapper ----------------------------------------------------------------------

struct Wrapper : Ads {
    // Used on its own, with no scene loaded. No mediator adds requests, so the counts in these
    // tests come from this object alone.
    game::AdMob adMob;
    void SetUp() override {
        Ads::SetUp();
        // Needs the SDK system that the base SetUp adds, so it has to come after it.
        adMob.bind(engine->system<engine::ads::PrimaryAdSdk>(), &engine->log());
    }
};

TEST_F(Wrapper, ShowsOncePerLoadAndReloadsAfterClosing) {
    adMob.RequestInterstitial("unit-9");
    EXPECT_FALSE(adMob.ShowInterstitial());
    EXPECT_TRUE(logged("Interstitial is not ready yet."));
    net->resolve(AdKind::Interstitial, true);
    EXPECT_TRUE(logged("HandleInterstitialLoaded event received."));
    EXPECT_TRUE(adMob.ShowInterstitial());
    // A loaded interstitial can be shown once. The second call is refused with a different log
    // line from the one for an ad still loading.
    EXPECT_FALSE(adMob.ShowInterstitial());
    EXPECT_TRUE(logged("Interstitial already showed"));
    // Held across the close so that it can be compared with its replacement and still be asked
    // whether it is loaded.
    auto old = adMob.currentInterstitial();
    const auto& recent = engine->log().recent();
    EXPECT_TRUE(net->close());
    // Copied after the close, since `recent` refers to the live log. Taking the last two lines
    // checks their order and also that the reload adds no line after them.
    const std::vector<std::string> tail(recent.end() - 2, recent.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"HandleInterstitialClosing event received",
                                              "HandleInterstitialClosed event received"}));
    EXPECT_NE(adMob.currentInterstitial(), old);  // destroyed and made anew
    EXPECT_FALSE(old->isLoaded());
    EXPECT_EQ(net->requestsMade(AdKind::Interstitial), 2);
    EXPECT_FALSE(adMob.ShowInterstitial());  // the new one is still loading
}

TEST_F(Wrapper, TwentyFailedLoadsReloadAndTheTwentyFirstGivesUp) {
    adMob.RequestInterstitial("unit-9");
    // Each failure starts the next load at once, so after failure i there have been 1 + i
    // requests: 2 after the first and 21 after the twentieth.
    for (int i = 1; i <= 20; ++i) {
        net->resolve(AdKind::Interstitial, false);
        EXPECT_EQ(net->requestsMade(AdKind::Interstitial), 1 + i);
    }
    EXPECT_TRUE(logged("HandleInterstitialFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(logged("AdFailedToLoadEventArgs: No fill"));
    net->resolve(AdKind::Interstitial, false);
    // The count stays at 21: the last failure starts no further load, and none is open that could
    // still succeed.
    EXPECT_EQ(net->requestsMade(AdKind::Interstitial), 21);
    EXPECT_TRUE(adMob.interstitialGivenUp());
    EXPECT_FALSE(adMob.ShowInterstitial());
    // After giving up, a show is answered as if the ad had been used, not as if it were still
    // loading.
    EXPECT_EQ(engine->log().recent().back(), "Interstitial already showed");
}

TEST_F(Wrapper, SuccessesDoNotResetTheFailureCount) {
    adMob.RequestInterstitial("unit-9");
    for (int i = 0; i < 3; ++i) net->resolve(AdKind::Interstitial, false);
    net->resolve(AdKind::Interstitial, true);
    ASSERT_TRUE(adMob.ShowInterstitial());
    net->close();
    // Closing has opened a new load for these failures to hit. The count goes on from 3 to 6, so
    // the limit applies to the wrapper's whole life and not to one run of failures.
    for (int i = 0; i < 3; ++i) net->resolve(AdKind::Interstitial, false);
    EXPECT_EQ(adMob.interstitialFailures(), 6);
}

TEST_F(Wrapper, EveryBannerAndInterstitialRequestCarriesExactlyTheOneExtra) {
    adMob.RequestBanner("b1", engine::ads::AdSize::banner(), engine::ads::AdPosition::Top);
    adMob.RequestBanner02("b2", engine::ads::AdSize::banner(), engine::ads::AdPosition::Bottom);
    adMob.RequestBannerRectangle("r", engine::ads::AdSize::mediumRectangle(), engine::ads::AdPosition::Center);
    adMob.RequestInterstitial("i");
    // Requests are recorded when they are made, so nothing has to be resolved here.
    ASSERT_EQ(net->requests().size(), 4u);
    // Whole maps are compared, so an additional key fails as surely as a missing or changed one.
    for (const auto& r : net->requests())
        EXPECT_EQ(r.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
}

TEST_F(Wrapper, ClosingTheMainBannerLogsClosingThenClosed) {
    adMob.RequestBanner("b1", engine::ads::AdSize::banner(), engine::ads::AdPosition::Top);
    net->resolve(AdKind::Banner, false);
    EXPECT_TRUE(logged("HandleFailedToReceiveAd event received with message: No fill"));
    // Raises the view's event directly. This single event must produce both lines, and it does so
    // even though the load has failed.
    adMob.bannerView->closed.raise();
    const auto& recent = engine->log().recent();
    EXPECT_EQ(std::vector<std::string>(recent.end() - 2, recent.end()),
              (std::vector<std::string>{"HandleAdClosing event received", "HandleAdClosed event received"}));
}

}  // namespace

namespace {

// The consent answers of the start-up panel, as each stand-in keeps them.
struct Consent : EngineFixture {
    // Each call describes the same file in the test's content directory, which is how a second
    // service finds what the first one saved.
    platform::ads::LocalAdSettings settings() const {
        platform::ads::LocalAdSettings s;
        for (auto& k : s.kinds) k.manual = true;
        s.stateFile = content.dir() / "ads-state.json";
        return s;
    }
};

TEST_F(Consent, EachStandInKeepsItsAnswerAcrossLaunchesAndARefusalServesPlainAds) {
    {
        // The block ends the first service and both SDK objects before the next one is built, so
        // the answers can only come from the file.
        auto net = std::make_shared<platform::ads::LocalAdService>(*engine, settings());
        platform::ads::LocalPrimaryAds primary(net);
        platform::ads::LocalSecondaryAds secondary(net);
        // The two SDKs are told in different ways: the primary one takes a bool, the secondary one
        // a "gdpr" record whose answer is the text "false". Opposite answers show that neither
        // overwrites the other.
        primary.setConsent(true);
        engine::ads::MetaData gdpr{"gdpr", {}};
        gdpr.set("consent", "false");
        secondary.setMetaData(gdpr);
    }
    // The next launch reads both answers back.
    auto net = std::make_shared<platform::ads::LocalAdService>(*engine, settings());
    EXPECT_TRUE(net->consent("primary"));
    EXPECT_FALSE(net->consent("secondary"));
    platform::ads::LocalSecondaryAds secondary(net);
    // Opens the video load that is resolved next.
    secondary.initialize("game-7", false);
    net->resolve(AdKind::SecondaryVideo, true);
    ASSERT_TRUE(secondary.isReady());  // an empty placement is the default one
    secondary.show();
    ASSERT_TRUE(net->showing());
    // The refusal is known only from the file, as this service was never given an answer itself.
    // The ad is still shown, just not personalised.
    EXPECT_FALSE(net->showing()->personalised);
}

TEST_F(Consent, AnUnreadableStateFileIsNamedAndCountsAsNoAnswer) {
    // Written before the service exists, so the broken file is what it finds at start-up.
    content.write("ads-state.json", "{ not json");
    platform::ads::LocalAdService net(*engine, settings());
    // Neither a failed load nor an exception is expected: the service still works, and both
    // answers read as not given.
    EXPECT_FALSE(net.consent("primary"));
    EXPECT_FALSE(net.consent("secondary"));
    const auto& lines = engine->log().recent();
    // Both parts must be in the same line, so the message about the failure itself names the file.
    // Its place among the recent lines does not matter.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("unreadable state file") != std::string::npos && l.find("ads-state.json") != std::string::npos;
    }));
}

}  // namespace
