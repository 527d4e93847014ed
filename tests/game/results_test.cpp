/*
 * Opens small JSON scenes in a running engine, calls the button methods of the results screen and
 * the free-drive manager directly, and reads back preferences, panels, labels, sounds and log
 * lines. Stored preferences link the two scenes: the free drive writes outcome, earnings and time,
 * and the results screen reads them as it starts, so a test must store its values before opening a
 * scene. Within one engine, preferences and sound counts outlive a scene load. Tests either build
 * on that or cancel it by storing values again, comparing with an earlier count or making a new
 * engine.
 */
#include "../engine/TestSupport.h"

#include <climits>

#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/os/OsServices.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameTypes.h"
#include "game/results/FinalGameOver.h"
#include "game/results/FreeModeGameManager.h"
#include "game/vehicle/SmoothFollowCSharp.h"

using namespace testing_support;
using engine::Vec3;

namespace {

// The results scene: outcome panels, loading panel, rate prompt and next-level
// button start hidden except `next`; two labels; the screen with its audio source.
constexpr const char* kGameOverScene = R"({"objects": [
    {"id": "crash", "name": "Crash", "active": false}, {"id": "timeUp", "name": "TimeUp", "active": false},
    {"id": "complete", "name": "Complete", "active": false}, {"id": "loading", "name": "Loading", "active": false},
    {"id": "dialog", "name": "Dialog", "active": false}, {"id": "next", "name": "Next"},
    {"id": "earning", "name": "Earning", "components": [{"type": "Text"}]},
    {"id": "time", "name": "Time", "components": [{"type": "Text"}]},
    {"name": "Results", "components": [{"type": "AudioSource"}, {"type": "FinalGameOver",
        "crash": "crash", "timeUp": "timeUp", "levelComplete": "complete", "loading": "loading",
        "earningTxt": "earning", "timeTxt": "time", "dialog": "dialog", "next": "next",
        "levelCompleteClip": "complete", "CrashClip": "crash", "click": "click"}]}]})";

// The free-drive scene: three vehicles (hidden), a start pose, the chase camera
// and the three dashboard objects, panels and a settings toggle.
std::string freeModeScene(const std::string& chaseCamera = R"({"type": "SmoothFollowCSharp"})") {
    // The chaseCamera text is spliced in as the single component of OutSide, so it must be one
    // complete JSON object. Passing another component type gives a scene without a chase script.
    return R"({"objects": [
    {"id": "v1", "name": "V1", "active": false, "position": [-5, 0, 0]},
    {"id": "v2", "name": "V2", "active": false, "position": [0, 0, 0]},
    {"id": "v3", "name": "V3", "active": false, "position": [5, 0, 0]},
    {"id": "start", "name": "Start", "position": [10, 2, 30], "rotation": [0, 90, 0]},
    {"id": "outside", "name": "OutSide", "tag": "MainCamera", "components": [)" + chaseCamera + R"(]},
    {"id": "main", "name": "MainCam", "tag": "MainCamera"},
    {"id": "dash", "name": "DashCam"}, {"id": "green", "name": "Green"}, {"id": "black", "name": "Black"},
    {"id": "pause", "name": "Pause", "active": false}, {"id": "loading", "name": "Loading", "active": false},
    {"id": "toggle", "name": "Toggle", "components": [{"type": "Toggle"}]},
    {"name": "Manager", "components": [{"type": "AudioSource"}, {"type": "FreeModeGameManager",
        "pauseMenu": "pause", "OutSideCamera": "outside", "settingtoggle": "toggle", "cameradash": "dash",
        "maincamea": "main", "greencam": "green", "blackcam": "black", "click": "click", "Loading": "loading",
        "BicycleList": ["v1", "v2", "v3"], "vehicles": ["v1", "v2", "v3"], "levelstart": "start"}]}]})";
}

// Fixture shared by both groups of tests. It supplies the scenes and sounds, and short accessors
// that look objects up by name on each call, so they follow the scene that is currently open.
struct Results : EngineFixture {
    // The base SetUp has to run first because the lines after it already use the engine. The
    // game's component types are registered before any test opens a scene that names them.
    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
        // These are the clip names the two scenes refer to. The tests count plays by name, so one
        // short tone serves for each of them.
        for (const char* clip : {"click", "complete", "crash"})
            content.write(std::string("sounds/") + clip + ".json",
                          R"({"layers": [{"wave": "sine", "frequency": 440, "duration": 0.05}]})");
        useScenes(freeModeScene());
    }
    // Lets a test swap in a changed free-drive or results scene. GamePlay and Main Menu stay empty
    // because the tests check only that they became the current scene.
    void useScenes(const std::string& freeMode, const std::string& gameOver = kGameOverScene) {
        scenes({{"Game Over", gameOver}, {"GamePlay", R"({"objects": []})"},
                {"Main Menu", R"({"objects": []})"}, {"FreeMode", freeMode}});
    }
    // Writes only the keys given. Within one engine a key left out keeps what an earlier step or
    // the game itself stored, so loops must list each key they depend on.
    void setInts(std::initializer_list<std::pair<const char*, int>> values) {
        for (const auto& [k, v] : values) engine->prefs().setInt(k, v);
    }
    // Loads a scene and runs its first frame.
    void open(const std::string& scene) {
        // A failed ASSERT returns from this helper only, not from the calling test. The frame is
        // then skipped, and the caller carries on with its next statement.
        ASSERT_TRUE(engine->scenes().loadNow(scene)) << engine->scenes().lastError();
        frames(1);
    }
    // The lookup result is dereferenced at once, so the results scene must be open when this is
    // called. The same goes for manager() and the free-drive scene.
    game::FinalGameOver& results() { return *find<game::FinalGameOver>("Results"); }
    game::FreeModeGameManager& manager() { return *find<game::FreeModeGameManager>("Manager"); }
    // Takes the first object with this name and asks for its state in the hierarchy, so a hidden
    // parent counts too. A name that no object has also gives false, so names in negative checks
    // must match the scene exactly.
    bool active(const std::string& name) {
        Object* o = nullptr;
        engine->world().visit([&](Object& x) {
            if (!o && x.name() == name) o = &x;
        });
        return o && o->activeInHierarchy();
    }
    std::string label(const std::string& name) { return find<engine::Text>(name)->text; }
    // The count runs from the start of the engine, not of the scene. Tests that open a scene
    // repeatedly therefore compare with a count taken just before the button.
    std::size_t played(const std::string& clip) {
        return engine::AudioSystem::of(*engine).recorder()->count(clip);
    }
    // The cast is to a reference, so it throws std::bad_cast if the engine does not use the
    // recording OS services.
    const std::vector<std::string>& opened() {
        return dynamic_cast<engine::RecordingOs&>(engine::OsServices::of(*engine)).opened();
    }
    // A key that was never stored reads as 0, so a check against 0 cannot tell a missing key from
    // a stored zero. Use hasKey where that matters.
    int pref(const char* key) { return engine->prefs().getInt(key); }
    const std::string& scene() { return engine->scenes().current(); }
    // Turns seconds into whole frames at 60 per second. Adding 0.5 rounds to nearest, so a product
    // just below a whole number does not lose a frame: 1.9 gives 114 frames and 0.2 gives 12.
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }
};

// ---------------------------------------------------------------------------
// Results screen.

TEST_F(Results, CompletedHighestLevelCreditsUnlocksAsksForARatingAndShowsTheRun) {
    engine::AudioSystem::of(*engine).setPaused(true);  // as a paused play scene leaves it
    // Level equals UnlockedLevel, so completing it unlocks one more, 3 to 4. It is also a multiple
    // of 3 with RateUs at 0, which brings up the rate prompt. The credit is 500 + 60 = 560.
    setInts({{"Level", 3}, {"UnlockedLevel", 3}, {"RateUs", 0}, {"Earning", 60}, {"Time", 41}, {"TotalEarning", 500}});
    engine->prefs().setString("GameOver", "LevelComplete");
    open("Game Over");

    EXPECT_EQ(pref("TotalEarning"), 560);
    EXPECT_EQ(results().totalEarning, 560);
    EXPECT_EQ(pref("UnlockedLevel"), 4);
    EXPECT_TRUE(active("Dialog"));
    EXPECT_TRUE(active("Complete"));
    EXPECT_FALSE(active("Crash") || active("TimeUp") || active("Loading"));
    EXPECT_TRUE(active("Next"));
    EXPECT_EQ(label("Earning"), "60");
    EXPECT_EQ(label("Time"), " 41 Sec");
    EXPECT_EQ(played("complete"), 1u);
    EXPECT_EQ(played("crash") + played("click"), 0u);
    // "Rateus" and "RateUs" are two separate keys, differing in one letter's case. The screen
    // writes "Rateus" when it shows the prompt, while "RateUs" is the one that keeps the prompt
    // away.
    EXPECT_EQ(pref("Rateus"), 1);
    EXPECT_FALSE(engine::AudioSystem::of(*engine).paused());
    // "Earning" is left as it was: the screen only credits it.
    EXPECT_EQ(pref("Earning"), 60);
}

// Each row changes one condition of the outcome handling. The unlocked level rises only when the
// outcome is LevelComplete and the level played is the highest unlocked: 6 of 6 gives 7, but 3 of
// 5 stays at 5. The earnings are credited in each row, even for an outcome that shows no panel.
TEST_F(Results, EachOutcomeShowsItsPanelAndSoundAndAlwaysCredits) {
    struct Case {
        const char* outcome;
        int level, unlocked, rateUs, earning, time;
        const char* panel;  // nullptr: none
        const char* sound;  // nullptr: none
        int unlockedAfter;
        bool prompt;
    } cases[] = {
        {"LevelComplete", 3, 5, 0, 60, 41, "Complete", "complete", 5, true},  // older level replayed
        {"LevelComplete", 6, 6, 1, 30, 12, "Complete", "complete", 7, false},  // already rated
        {"LevelComplete", 4, 4, 0, 20, 5, "Complete", "complete", 5, false},   // not a multiple of 3
        {"LevelComplete", 10, 10, 0, 40, 3, "Complete", "complete", 11, false},
        {"Crash", 3, 3, 0, 0, 0, "Crash", "crash", 3, false},
        {"TimeUp", 3, 3, 0, 0, 0, "TimeUp", "crash", 3, false},
        {"LevelSkipped", 3, 3, 0, 0, 0, nullptr, nullptr, 3, false},
        {"levelcomplete", 3, 3, 0, 10, 0, nullptr, nullptr, 3, false},  // exact case only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + " level " + std::to_string(c.level));
        // A new engine per case drops the "Rateus" key and the sound counts of the case before.
        // Without it the first row's prompt would make the later hasKey checks fail, and the
        // counts of 1 would add up.
        makeEngine();
        // SetUp registered the types on the engine it made, so the replacement needs them again,
        // and its build list too, before the scene is opened.
        game::registerGameTypes(engine->types());
        engine->content().loadBuildList();
        setInts({{"Level", c.level}, {"UnlockedLevel", c.unlocked}, {"RateUs", c.rateUs},
                 {"Earning", c.earning}, {"Time", c.time}, {"TotalEarning", 500}});
        engine->prefs().setString("GameOver", c.outcome);
        open("Game Over");

        EXPECT_EQ(pref("TotalEarning"), 500 + c.earning);
        EXPECT_EQ(label("Earning"), std::to_string(c.earning));
        EXPECT_EQ(label("Time"), " " + std::to_string(c.time) + " Sec");
        // The null test must come first, since building a std::string from a null pointer is
        // undefined. A row with no panel thus expects all three to be hidden.
        for (const char* panel : {"Complete", "Crash", "TimeUp"})
            EXPECT_EQ(active(panel), c.panel && std::string(c.panel) == panel) << panel;
        // The conditional operator binds more loosely than &&, so the whole test picks between 1
        // and 0.
        EXPECT_EQ(played("complete"), c.sound && std::string(c.sound) == "complete" ? 1u : 0u);
        EXPECT_EQ(played("crash"), c.sound && std::string(c.sound) == "crash" ? 1u : 0u);
        EXPECT_EQ(pref("UnlockedLevel"), c.unlockedAfter);
        EXPECT_EQ(active("Dialog"), c.prompt);
        // Asks whether the key exists rather than for its value, because a missing key would read
        // as 0 just the same.
        EXPECT_EQ(engine->prefs().hasKey("Rateus"), c.prompt);
    }
}

TEST_F(Results, LeavingButtonsShowTheLoadingPanelAndLoadTwoSecondsLater) {
    struct Case {
        void (game::FinalGameOver::*button)();
        const char* scene;
        int levelAfter;
    } cases[] = {
        {&game::FinalGameOver::Restart, "GamePlay", 4},
        {&game::FinalGameOver::Next, "GamePlay", 5},
        {&game::FinalGameOver::mainMenu, "Main Menu", 4},
    };
    // The cases share one engine, so Level is stored again each time. Otherwise the 5 written by
    // Next would carry over into the mainMenu case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        setInts({{"Level", 4}});
        open("Game Over");
        const auto clicks = played("click");
        (results().*c.button)();
        EXPECT_EQ(played("click"), clicks + 1);
        EXPECT_TRUE(active("Loading"));
        EXPECT_EQ(pref("Level"), c.levelAfter);  // Next writes before the wait
        // The wait of two seconds is 120 frames. This stops at frame 114, before the load, and the
        // next step reaches frame 126, after it.
        seconds(1.9);
        EXPECT_EQ(scene(), "Game Over");
        seconds(0.2);
        EXPECT_EQ(scene(), c.scene);
        EXPECT_EQ(pref("Level"), c.levelAfter);
    }
}

// Hiding the button and refusing to advance are separate rules. At 10 the button is hidden, at 11
// it is still visible, and at both Next plays its click without changing Level or starting a load.
TEST_F(Results, TheLastLevelHidesNextAndNextOnlyClicks) {
    for (int level : {10, 11}) {
        SCOPED_TRACE(level);
        setInts({{"Level", level}});
        open("Game Over");
        // Only level 10 hides the button; any other number leaves it as the scene has it.
        EXPECT_EQ(active("Next"), level != 10);
        const auto clicks = played("click");
        results().Next();
        EXPECT_EQ(played("click"), clicks + 1);
        EXPECT_FALSE(active("Loading"));
        // Longer than the two-second wait, so a load that had been started would show by now.
        seconds(3);
        EXPECT_EQ(scene(), "Game Over");
        EXPECT_EQ(pref("Level"), level);
    }
}

TEST_F(Results, OnceLeavingBeganFurtherButtonsOnlyClick) {
    setInts({{"Level", 4}});
    open("Game Over");
    results().Next();
    // Ten frames keep the next taps well inside the 120-frame wait, while the first load is still
    // pending.
    frames(10);
    results().Next();  // a second tap must not skip level 5
    results().mainMenu();
    EXPECT_EQ(played("click"), 3u);
    EXPECT_EQ(pref("Level"), 5);
    seconds(2);
    EXPECT_EQ(scene(), "GamePlay");
    // A wait started by the ignored mainMenu tap at frame 10 would end around frame 130, just
    // where the previous check stands. Another 60 frames would bring such a late load to light.
    seconds(1);
    EXPECT_EQ(scene(), "GamePlay");
}

// Both buttons close the prompt and click, but only rateusnow stores RateUs and opens a page.
// After rateuslater the prompt therefore returns at level 6, and after rateusnow it stays away at
// level 9, although 9 is a multiple of 3 as well.
TEST_F(Results, RateButtonsCloseThePromptAndOnlyRateNowStopsIt) {
    setInts({{"Level", 3}, {"UnlockedLevel", 3}});
    engine->prefs().setString("GameOver", "LevelComplete");
    open("Game Over");
    ASSERT_TRUE(active("Dialog"));
    results().rateuslater();
    EXPECT_FALSE(active("Dialog"));
    EXPECT_EQ(played("click"), 1u);
    EXPECT_EQ(pref("RateUs"), 0);
    EXPECT_TRUE(opened().empty());

    // Only Level changes here. The LevelComplete outcome is still stored from the first half of
    // the test, and the prompt needs it.
    setInts({{"Level", 6}});
    open("Game Over");
    ASSERT_TRUE(active("Dialog"));  // back after the next multiple of 3
    results().rateusnow();
    EXPECT_FALSE(active("Dialog"));
    EXPECT_EQ(played("click"), 2u);
    EXPECT_EQ(pref("RateUs"), 1);
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], "https://example.com/store/apps/developer?id=com.quillmoor.brakenridge");

    setInts({{"Level", 9}});
    open("Game Over");
    EXPECT_FALSE(active("Dialog"));
}

TEST_F(Results, StoreButtonsOpenTheDeveloperPageWithoutAClick) {
    // The store entry has a host of its own, and the expected address uses that one instead of the
    // general host beside it.
    content.write("settings.json", R"({"links": {"scheme": "https", "host": "example.com",
        "store": {"host": "store.example.com"}}})");
    open("Game Over");
    results().ad_complete();
    results().ad_fail();
    // Two equal entries are expected, because both buttons lead to the same page.
    EXPECT_EQ(opened(), (std::vector<std::string>(2, "https://store.example.com/store/apps/developer?id=Quillmoor")));
    EXPECT_EQ(played("click"), 0u);
    EXPECT_EQ(scene(), "Game Over");  // the app keeps running
}

// Checks the edges of the credit and unlock sums. Earnings of -40 count as 0, INT_MAX - 10 plus 60
// stops at INT_MAX, -20 plus 30 gives 10, and an unlocked level of INT_MAX stays put.
TEST_F(Results, OutOfRangeStoredValuesNeverTakeCoinsOrWrapRound) {
    struct Case {
        int total, earning, unlocked;
        int totalAfter, unlockedAfter;
        const char* logged;  // nullptr: nothing to say
    } cases[] = {
        {500, -40, 3, 500, 4, "FinalGameOver on 'Results': \"Earning\" is -40, crediting 0"},
        {INT_MAX - 10, 60, 3, INT_MAX, 4, nullptr},
        {-20, 30, 3, 10, 4, nullptr},  // a balance below 0 is kept and credited
        {500, 60, INT_MAX, 560, INT_MAX, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " + " + std::to_string(c.earning));
        // The level must equal the unlocked one for the unlock step to apply. In the INT_MAX row
        // this makes the screen face an increment that would overflow.
        const int level = c.unlocked == INT_MAX ? INT_MAX : 3;
        setInts({{"Level", level}, {"UnlockedLevel", c.unlocked}, {"Earning", c.earning}, {"TotalEarning", c.total}});
        engine->prefs().setString("GameOver", "LevelComplete");
        open("Game Over");
        EXPECT_EQ(pref("TotalEarning"), c.totalAfter);
        EXPECT_EQ(pref("UnlockedLevel"), c.unlockedAfter);
        if (c.logged) {
            EXPECT_TRUE(engine->log().contains(c.logged));
            EXPECT_EQ(label("Earning"), "0");
        }
    }
}

TEST_F(Results, SceneFaultsAreNamed) {
    // An empty required field fails the load naming it.
    std::string noDialog = kGameOverScene;
    // Must match the text of kGameOverScene exactly, spaces included. If find returned npos,
    // replace would throw std::out_of_range. The timeLabel text further down has the same need.
    const std::string dialogField = R"("dialog": "dialog", )";
    noDialog.replace(noDialog.find(dialogField), dialogField.size(), "");
    useScenes(freeModeScene(), noDialog);
    // Calls loadNow directly, since open() would record the expected failure as a test failure.
    EXPECT_FALSE(engine->scenes().loadNow("Game Over"));
    EXPECT_NE(engine->scenes().lastError().find("field 'dialog': must be set"), std::string::npos)
        << engine->scenes().lastError();

    // A label holder without a text label: the other label and the credit still work.
    std::string noText = kGameOverScene;
    const std::string timeLabel = R"({"id": "time", "name": "Time", "components": [{"type": "Text"}]})";
    noText.replace(noText.find(timeLabel), timeLabel.size(), R"({"id": "time", "name": "Time"})");
    useScenes(freeModeScene(), noText);
    // Time is left unset, so it reads as 0 and the logged label text is " 0 Sec". TotalEarning
    // also starts from 0, which makes the credited balance 5.
    setInts({{"Earning", 5}});
    open("Game Over");
    EXPECT_TRUE(engine->log().contains("FinalGameOver on 'Results': timeTxt 'Time' has no Text to show \" 0 Sec\""));
    EXPECT_EQ(label("Earning"), "5");
    EXPECT_EQ(pref("TotalEarning"), 5);
}

// ---------------------------------------------------------------------------
// Free-drive scene.

void expectNear(const Vec3& a, const Vec3& b) {
    // Compares axis by axis with a small tolerance, because positions that went through float
    // transform arithmetic need not be bit-identical.
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Results, FreeDriveStartsTheChosenVehicleAtTheStartPoseInTheFarView) {
    // The stored number counts from 1, so 3 selects index 2 of BicycleList.
    setInts({{"Vehicle", 3}});
    open("FreeMode");
    auto& m = manager();
    Object* v3 = m.BicycleList[2].get();
    EXPECT_EQ(m.Loader.get(), v3);
    EXPECT_TRUE(v3->activeInHierarchy());
    EXPECT_FALSE(active("V1") || active("V2"));
    expectNear(v3->transform().position(), {10, 2, 30});
    EXPECT_NEAR(v3->transform().eulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(m.target.get(), &v3->transform());
    expectNear(m.transform().position(), {10, 2, 30});  // follows the target

    ASSERT_TRUE(m.smoothFollowScript);
    EXPECT_EQ(m.smoothFollowScript.get(), find<game::SmoothFollowCSharp>("OutSide"));
    EXPECT_FLOAT_EQ(m.smoothFollowScript->distance, 8.18f);
    EXPECT_FLOAT_EQ(m.smoothFollowScript->height, 4.62f);
    EXPECT_TRUE(active("MainCam"));
    EXPECT_FALSE(active("DashCam") || active("Green") || active("Black"));
    // Holds the view that the next press will switch to, not the one on display: 2 is near, 3
    // dashboard, 1 far. The scene opens in the far view, so 2 is waiting.
    EXPECT_EQ(m.cameraPosition, 2);
    EXPECT_EQ(m.CameraTarget.get()->name(), "OutSide");
    // Opening the scene plays one click before any button is pressed. Click counts in the other
    // free-drive tests include it.
    EXPECT_EQ(played("click"), 1u);
    EXPECT_EQ(engine::Screen::of(*engine).sleepTimeout(), engine::Screen::kNeverSleep);
    EXPECT_EQ(game::FreeModeGameManager::instance.get(), &m);
}

// The table follows four presses, the last one closing the circle. In the dashboard row the
// distance and height are still those of the near view: that step swaps objects and leaves the
// chase camera's numbers alone.
TEST_F(Results, CameraButtonCyclesNearDashboardFar) {
    open("FreeMode");
    auto& m = manager();
    auto& chase = *m.smoothFollowScript;
    struct Step {
        float distance, height;
        bool dashboard;
        int next;
    } steps[] = {{5.2f, 5.82f, false, 3}, {5.2f, 5.82f, true, 1}, {8.18f, 4.62f, false, 2}, {5.2f, 5.82f, false, 3}};
    int press = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++press);
        m.switchCameraFunction();
        EXPECT_FLOAT_EQ(chase.distance, s.distance);
        EXPECT_FLOAT_EQ(chase.height, s.height);
        EXPECT_EQ(active("MainCam"), !s.dashboard);
        for (const char* o : {"DashCam", "Green", "Black"}) EXPECT_EQ(active(o), s.dashboard) << o;
        EXPECT_EQ(m.cameraPosition, s.next);
    }
    // One click from opening the scene plus one for each of the four presses.
    EXPECT_EQ(played("click"), 5u);

    // Another view number switches nothing.
    m.cameraPosition = 7;
    m.switchCameraFunction();
    EXPECT_EQ(m.cameraPosition, 7);
    EXPECT_TRUE(active("MainCam"));
}

TEST_F(Results, WithoutAChaseCameraTheViewsStillSwitchTheirObjects) {
    useScenes(freeModeScene(R"({"type": "Text"})"));
    open("FreeMode");
    auto& m = manager();
    EXPECT_FALSE(m.smoothFollowScript);
    EXPECT_EQ(m.cameraPosition, 2);
    // The first press goes to the near view and the second to the dashboard, so two are needed
    // before the objects change.
    m.switchCameraFunction();
    m.switchCameraFunction();
    EXPECT_TRUE(active("DashCam"));
    EXPECT_FALSE(active("MainCam"));
    m.switchCameraFunction();
    EXPECT_TRUE(active("MainCam"));
}

TEST_F(Results, PauseStopsTimeOnlyAndResumeBringsItBackWithoutAClick) {
    open("FreeMode");
    auto& m = manager();
    m.PauseButton();
    EXPECT_EQ(engine->time().timeScale(), 0.f);
    EXPECT_TRUE(active("Pause"));
    EXPECT_TRUE(m.isPause);
    EXPECT_FALSE(engine::AudioSystem::of(*engine).paused());
    // One click from opening and one from PauseButton. The count stays at 2 after resumeFunction,
    // which is silent.
    EXPECT_EQ(played("click"), 2u);
    m.resumeFunction();
    EXPECT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_FALSE(active("Pause"));
    EXPECT_FALSE(m.isPause);
    EXPECT_EQ(played("click"), 2u);
}

TEST_F(Results, SkipQuestionNoGoesBackToDriving) {
    open("FreeMode");
    auto& m = manager();
    m.pauseFunction();
    m.skipLevelButtonClick();
    EXPECT_EQ(engine->time().timeScale(), 0.f);
    // One click comes from opening the scene, and the two calls above add just one between them.
    EXPECT_EQ(played("click"), 2u);
    m.skipLevelNoButton();
    EXPECT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_FALSE(active("Pause"));
    EXPECT_FALSE(m.isPause);
    EXPECT_EQ(scene(), "FreeMode");
}

TEST_F(Results, EndingTheDriveHandsOverToTheResultsScreen) {
    struct Case {
        void (game::FreeModeGameManager::*end)();
        const char* outcome;
        int coins;
        const char* panel;  // nullptr: none
        int unlockedAfter;
    } cases[] = {
        {&game::FreeModeGameManager::skipLevelyesButton, "LevelSkipped", 0, nullptr, 4},
        {&game::FreeModeGameManager::LevelComplete, "LevelComplete", 150, "Complete", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // An earlier level run left its time and earnings behind.
        setInts({{"Level", 4}, {"UnlockedLevel", 4}, {"Earning", 70}, {"Time", 41}, {"TotalEarning", 500}});
        open("FreeMode");
        manager().skipLevelButtonClick();  // from a stopped game: the results screen must run again
        (manager().*c.end)();
        EXPECT_EQ(engine->time().timeScale(), 1.f);
        EXPECT_EQ(engine->prefs().getString("GameOver"), c.outcome);
        EXPECT_EQ(pref("Earning"), c.coins);
        EXPECT_EQ(pref("Time"), 0);
        // Ending the drive has no two-second wait. Within two frames the results scene is current
        // and has already made its credit.
        frames(2);
        ASSERT_EQ(scene(), "Game Over");
        EXPECT_EQ(pref("TotalEarning"), 500 + c.coins);
        EXPECT_EQ(label("Earning"), std::to_string(c.coins));
        EXPECT_EQ(label("Time"), " 0 Sec");
        EXPECT_EQ(pref("UnlockedLevel"), c.unlockedAfter);
        for (const char* panel : {"Complete", "Crash", "TimeUp"})
            EXPECT_EQ(active(panel), c.panel && std::string(c.panel) == panel) << panel;
        results().mainMenu();
        seconds(2.1);
        EXPECT_EQ(scene(), "Main Menu");  // the waits run: time is not left stopped
    }
}

TEST_F(Results, RestartReloadsAfterTwoSecondsAndMenuLeavesAtOnce) {
    open("FreeMode");
    manager().pauseFunction();
    manager().restart();
    EXPECT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_TRUE(active("Loading"));
    EXPECT_EQ(played("click"), 2u);
    // The reloaded scene has the same name, so scene() cannot show that anything happened. The
    // load counter can.
    const int loads = engine->scenes().loadsCompleted();
    seconds(1.9);
    EXPECT_EQ(engine->scenes().loadsCompleted(), loads);
    seconds(0.2);
    EXPECT_EQ(engine->scenes().loadsCompleted(), loads + 1);
    EXPECT_EQ(scene(), "FreeMode");
    EXPECT_FALSE(active("Loading"));

    manager().pauseFunction();
    manager().Menu();
    EXPECT_EQ(engine->time().timeScale(), 1.f);
    // A single frame is enough here, unlike restart(), because Menu does not wait.
    frames(1);
    EXPECT_EQ(scene(), "Main Menu");
}

// The lift starts from the position noted during the last frame, not from the current one. The car
// stood at height 1, so it ends at 1 + 3 = 4 with z back at -2. Starting from the moved position
// would give height 3 and z -3.
TEST_F(Results, LiftPutsTheVehicleThreeUnitsAboveWhereItStoodLastFrame) {
    setInts({{"Vehicle", 2}});
    open("FreeMode");
    auto& m = manager();
    Object& car = *m.Loader;
    car.transform().setPosition({4, 1, -2});
    car.transform().setEulerAngles({10, 45, 0});
    const engine::Quat turned = car.transform().rotation();
    frames(1);
    car.transform().setPosition({4, 0, -3});  // moved since the frame
    m.ResetCar1();
    expectNear(car.transform().position(), {4, 4, -2});
    const engine::Quat now = car.transform().rotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1. The tilt and heading must both survive the lift.
    EXPECT_NEAR(std::abs(glm::dot(now, turned)), 1.f, 1e-5f);
}

TEST_F(Results, SettingsToggleIsStored) {
    open("FreeMode");
    auto& toggle = *manager().settingtoggle;
    // On comes first, so a real 1 is stored before the 0 is checked. A missing key would read as 0
    // by itself.
    for (bool on : {true, false}) {
        toggle.setIsOn(on);
        manager().SettingTootgle();
        EXPECT_EQ(pref("Control"), on ? 1 : 0);
    }
}

TEST_F(Results, AnUnknownVehicleNumberDrivesVehicleOne) {
    // Valid numbers are 1 to 3. These values lie just below, just above and in the negative range,
    // and each falls back to index 0 with a log line naming the number.
    for (int number : {0, 4, -2}) {
        SCOPED_TRACE(number);
        setInts({{"Vehicle", number}});
        open("FreeMode");
        auto& m = manager();
        ASSERT_EQ(m.Loader.get(), m.BicycleList[0].get());
        EXPECT_TRUE(active("V1"));
        EXPECT_EQ(m.target.get(), m.vehicles[0].get());
        EXPECT_TRUE(engine->log().contains("FreeModeGameManager on 'Manager': \"Vehicle\" is " + std::to_string(number) +
                                           ", not one of the 3 vehicles of BicycleList and 3 of vehicles; driving vehicle 1"));
    }
}

}  // namespace
