/*
 * Walks the scenes of a launch: the consent question, the splash and the timed scene changer, up
 * to the main menu. The timed tests advance the clock to just before and just after an expected
 * switch and read the current scene on both sides, which pins the delay. launch() begins a new run
 * with fresh ad SDK records and a fresh save count while stored preferences survive, and it has to
 * come before start(). The last test builds its own engine and content to show that a missing
 * reference stops a load.
 */
#include "frontend_fixture.h"

#include "../engine/TestSupport.h"

using frontend_testing::Frontend;

namespace {

using FrontendStartup = Frontend;

// Consent scene is build index 0; build index 1 is the splash.
TEST_F(FrontendStartup, FirstLaunchWaitsForAnAnswerThenStoresSavesAndMovesOnTwoSecondsLater) {
    struct Case {
        const char* button;
        bool accepted;
    };
    for (const Case c : {Case{"AcceptGdprButton", true}, Case{"RejectGdprButton", false}}) {
        SCOPED_TRACE(c.button);
        launch();
        // The second pass would otherwise find the answer stored by the first and skip the
        // question.
        engine->prefs().setInt("GDPRPenal", 0);
        start("Consent");
        // Ten seconds is well past the two-second delay, so the flow is waiting for the answer and
        // not for a timer.
        seconds(10);
        EXPECT_EQ(scene(), "Consent");
        EXPECT_TRUE(active("Privacy Panel"));

        auto& consent = component<game::GDPRScript>();
        c.accepted ? consent.AcceptGdprButton() : consent.RejectGdprButton();
        // The secondary SDK gets the answer as text under a category, the primary one as a plain
        // bool.
        ASSERT_EQ(secondary->metaData.size(), 1u);
        EXPECT_EQ(secondary->metaData[0].category, "gdpr");
        EXPECT_EQ(secondary->metaData[0].entries,
                  (std::map<std::string, std::string>{{"consent", c.accepted ? "true" : "false"}}));
        EXPECT_EQ(primary->consents, std::vector<bool>{c.accepted});
        EXPECT_EQ(pref("AdmobGdpr"), c.accepted ? 1 : 0);
        EXPECT_EQ(pref("GDPRPenal"), 1);
        EXPECT_EQ(store->saves, 1);
        EXPECT_EQ(store->answeredAtSave, 1);  // stored before the save, not after
        EXPECT_FALSE(active("Privacy Panel"));

        // 1.9 s and then 2.1 s after the answer bracket the two-second delay.
        seconds(1.9);
        EXPECT_EQ(scene(), "Consent");
        seconds(0.2);
        EXPECT_EQ(scene(), "Splash");
    }
}

TEST_F(FrontendStartup, LaterLaunchSkipsThePanelAndSendsNothing) {
    start("Consent");
    // Rejecting counts as an answer too: the question does not come back on the next launch.
    component<game::GDPRScript>().RejectGdprButton();
    launch();
    start("Consent");
    EXPECT_FALSE(active("Privacy Panel"));  // hidden at once, when the component is created
    // Skipping the panel does not skip the delay: the scene still stands for two seconds.
    seconds(1.9);
    EXPECT_EQ(scene(), "Consent");
    seconds(0.2);
    EXPECT_EQ(scene(), "Splash");
    EXPECT_TRUE(secondary->metaData.empty());
    EXPECT_TRUE(primary->consents.empty());
    EXPECT_EQ(store->saves, 0);
}

TEST_F(FrontendStartup, PrivacyLinkLeavesThePanelOpenAndTheFlowWaiting) {
    start("Consent");
    component<game::GDPRScript>().PrivacyLink();
    EXPECT_EQ(os().opened(), std::vector<std::string>{"https://maker.example.com/privacy-policy.php"});
    seconds(5);
    EXPECT_TRUE(active("Privacy Panel"));
    EXPECT_EQ(scene(), "Consent");
    // This asks whether the key exists at all, so not even a 0 may have been written.
    EXPECT_FALSE(stored("GDPRPenal"));
}

TEST_F(FrontendStartup, WithoutAdSdksTheAnswerIsStillStoredAndTheFlowGoesOn) {
    launch(/*withAds=*/false);
    start("Consent");
    component<game::GDPRScript>().AcceptGdprButton();
    EXPECT_TRUE(logged("GDPRScript on 'Consent': no secondary ad SDK; the consent answer is only stored"));
    EXPECT_EQ(pref("GDPRPenal"), 1);
    EXPECT_EQ(pref("AdmobGdpr"), 1);
    seconds(2.1);
    EXPECT_EQ(scene(), "Splash");
}

TEST_F(FrontendStartup, SplashKeepsTheScreenAwakeAndOpensTheMainMenuAfterThreeAndAHalfSeconds) {
    start("Splash");
    frames(1);
    EXPECT_EQ(engine::Screen::of(*engine).sleepTimeout(), engine::Screen::kNeverSleep);
    // The delay is bracketed again: still the splash after 3.4 s, gone once 0.2 s more have
    // passed.
    seconds(3.4);
    EXPECT_EQ(scene(), "Splash");
    seconds(0.2);
    EXPECT_EQ(scene(), "Main Menu");
}

TEST_F(FrontendStartup, SceneChangerMovesOnToBuildIndexOneAfterFiveSecondsAndStandsStillWhilePaused) {
    start("Scene Changer");
    frames(1);
    // The wait counts scaled time. The ten seconds at scale 0 add nothing, so 4.8 s afterwards is
    // still too early and 5.1 s is enough.
    engine->time().setTimeScale(0.f);
    seconds(10);
    EXPECT_EQ(scene(), "Scene Changer");
    engine->time().setTimeScale(1.f);
    seconds(4.8);
    EXPECT_EQ(scene(), "Scene Changer");
    seconds(0.3);
    EXPECT_EQ(scene(), "Splash");
}

TEST_F(FrontendStartup, AScreenWithoutAReferenceItUsesFailsToLoadNamingTheField) {
    testing_support::TempContent content;
    content.write("build.json", R"({"scenes": ["Bare"]})");
    // The component is listed without a single field, so the load has to stop at a required
    // reference.
    content.write("scenes/Bare.json", R"({"objects": [{"name": "Consent", "components": [{"type": "GDPRScript"}]}]})");
    engine::EngineConfig cfg;
    cfg.contentDir = content.dir();
    engine::Engine bare(cfg);
    bare.log().silence();
    game::registerGameTypes(bare.types());
    bare.content().loadBuildList();
    EXPECT_FALSE(bare.scenes().loadNow("Bare"));
    // The message must name both the field and the object, so that whoever edits the scene can
    // find the place.
    EXPECT_NE(bare.scenes().lastError().find("PrivacyPenal"), std::string::npos) << bare.scenes().lastError();
    EXPECT_NE(bare.scenes().lastError().find("Consent"), std::string::npos) << bare.scenes().lastError();
}

}  // namespace
