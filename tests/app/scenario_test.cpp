/*
 * Plays small scenario scripts against a real engine and checks the exit code, the error text and
 * the state they leave behind. The first fixture writes two scenes and a runner whose callback
 * advances the engine one frame at a time; its run helper takes a script through parsing, prelude,
 * scene load and the remaining lines. The second fixture adds a screen, UI and physics, and swaps
 * in a scene laid out for taps. Failures are read from a shared error stream, which has to be
 * emptied before a later script's message is compared.
 */
#include <algorithm>
#include <sstream>

#include "../engine/TestSupport.h"
#include "app/Scenario.h"
#include "engine/Screen.h"
#include "engine/ui/UiSystem.h"
#include "platform/physics/BulletPhysics.h"

using namespace testing_support;
using app::ScenarioRunner;

namespace {

struct Scenarios : EngineFixture {
    std::unique_ptr<ScenarioRunner> runner;
    std::ostringstream err;

    void SetUp() override {
        EngineFixture::SetUp();
        // Two buttons run the same operation with different arguments, so clicks can be tested
        // with and without naming the argument. The last object moves on to Play after a delay of
        // 1, which gives the until line something to wait for.
        scenes({{"Menu", R"({"objects": [
            {"id": "r", "name": "R", "components": [{"type": "Recorder", "label": "menu", "other": "label"}]},
            {"id": "label", "name": "Label", "active": false, "components": [{"type": "Text", "text": "Go on"}]},
            {"name": "Say", "components": [{"type": "Button", "onClick": [
                {"target": "r", "type": "Recorder", "op": "Say", "arg": "hi"}]}]},
            {"name": "Say Other", "components": [{"type": "Button", "onClick": [
                {"target": "r", "type": "Recorder", "op": "Say", "arg": "other"}]}]},
            {"name": "Switch", "components": [{"type": "SceneSwitch", "sceneName": "Play", "delay": 1}]}
        ]})"},
                {"Play", R"({"objects": []})"}});
        // The callback advances the engine by the same 1/60 s that the last argument tells the
        // runner; keep the two equal.
        runner = std::make_unique<ScenarioRunner>(*engine, [this] { engine->frame(1.0 / 60.0); }, 1.0 / 60.0);
    }
    // Loads the text, runs the prelude, loads the start scene and runs the rest.
    int run(const std::string& text) {
        // Code 2 means the text was rejected and 3 that the scene did not load, so neither can be
        // taken for the runner's own 0 for success or 1 for a failed expectation.
        if (auto bad = runner->loadText("t.scenario", text)) {
            err << *bad;
            return 2;
        }
        runner->runPrelude();
        if (!engine->scenes().loadNow("Menu")) return 3;
        return runner->run(err);
    }
};

// The line splits into expect, text, A.b, Main "Menu" and x\y. Inside quotes a backslash escapes
// the quote after it; outside them it stays an ordinary character. A quote left open makes the
// split fail.
TEST(ScenarioWords, QuotesGroupAndEscape) {
    std::string error;
    auto w = app::splitWords(R"(expect text A.b "Main \"Menu\"" x\y)", error);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->size(), 5u);
    EXPECT_EQ((*w)[3].text, "Main \"Menu\"");
    EXPECT_TRUE((*w)[3].quoted);
    EXPECT_EQ((*w)[4].text, "x\\y");
    EXPECT_FALSE(app::splitWords(R"(log "open)", error));
}

// Each line breaks one rule of the script language, such as an unknown command, a word where a
// number belongs, an operator that does not fit the type, or a missing argument.
TEST_F(Scenarios, MalformedLinesAreNamedBeforeAnythingRuns) {
    const char* bad[] = {
        "jump 3",
        "wait soon",
        "expect pref int K ~ 3",
        "expect pref text K < x",
        "expect nothing",
        "click Recorder",
        "key Hyper down",
        "set pref long K 3",
        "set pref int K 1.5",
        "until scene Play within later",
        "expect active Recorder.other maybe",
        "log \"open",
    };
    for (const char* line : bad) {
        runner = std::make_unique<ScenarioRunner>(*engine, [this] { engine->frame(1.0 / 60.0); }, 1.0 / 60.0);
        auto msg = runner->loadText("t.scenario", std::string("# comment\n\nframes 1\n") + line + "\n");
        ASSERT_TRUE(msg) << line;
        // Searching backwards from position 0 can only match at the very start, so this checks the
        // prefix.
        EXPECT_EQ(msg->rfind("t.scenario:4: ", 0), 0u) << *msg;
    }
}

// The first script has to pass to its end, including negated expectations about a field and an
// object that do not exist. Clicking with "other" picks the second Say button, while clicking
// without an argument runs the first one and leaves "hi".
TEST_F(Scenarios, ExpectationsHoldOrStopWithTheLine) {
    EXPECT_EQ(run(R"(
        expect scene Menu
        expect active Recorder.other false
        expect text Recorder.other "Go on"
        expect field Recorder.label == menu
        expect field Recorder.pings == 0
        expect not field Recorder.nothing == 1
        expect not field Nope.x == 1
        click Recorder.Say other
        expect field Recorder.label == menu
        expect field Recorder.said == other
        click Recorder.Say
        expect field Recorder.said == hi
        until scene Play within 2
        expect scene Play
    )"),
              0)
        << err.str();
    err.str("");
    EXPECT_EQ(run("frames 1\nexpect field Recorder.pings > 0\n"), 1);
    EXPECT_EQ(err.str(), "t.scenario:2: expected field Recorder.pings > 0, got 0\n");
}

TEST_F(Scenarios, UntilGivesUpAfterItsLimit) {
    EXPECT_EQ(run("until log \"never\" within 0.5\n"), 1);
    EXPECT_NE(err.str().find("t.scenario:1: expected log \"never\" within 0.5 s"), std::string::npos) << err.str();
    // Half a second is 30 frames of 1/60 s; one frame of slack allows for the limit being noticed
    // a step late.
    EXPECT_NEAR(engine->time().realTime(), 0.5, 1.0 / 60.0 + 1e-9);
}

// The lines above "frames 1" belong to the prelude, which run plays before it loads Menu. The
// values must still be there afterwards. 0.25 is exact in binary, so comparing the float with ==
// is reliable.
TEST_F(Scenarios, PrefLinesBeforeTheFirstTimeStepComeBeforeTheScene) {
    EXPECT_EQ(run(R"(
        set pref int Coins 5
        expect pref int Coins == 5
        set pref text Name "A B"
        frames 1
        set pref float F 0.25
        expect pref float F == 0.25
        expect pref text Name == "A B"
        expect not pref int Coins == 6
    )"),
              0)
        << err.str();
}

// Neither button in Menu runs Ping on the recorder, so the click finds no match.
TEST_F(Scenarios, ClickNeedsAnActiveInteractableButton) {
    EXPECT_EQ(run("click Recorder.Ping\n"), 1);
    EXPECT_NE(err.str().find("expected an active, interactable button that runs Recorder.Ping"), std::string::npos);
}

// The last line would fail with code 1 if it ran, so a result of 0 shows that quit ended the
// script. The wait is exactly 90 frames of 1/60 s, hence the tight tolerance.
TEST_F(Scenarios, WaitAdvancesRealTimeAndQuitStops) {
    EXPECT_EQ(run("wait 1.5\nquit\nexpect scene Nowhere\n"), 0);
    EXPECT_NEAR(engine->time().realTime(), 1.5, 1e-6);
}

// A camera looking down +z at targets: one in view, one behind a wall, one behind
// the camera, one under a widget; and a canvas button under a panel.
struct Taps : Scenarios {
    void SetUp() override {
        Scenarios::SetUp();
        engine->addSystem(std::make_unique<engine::Screen>(800, 480));
        engine->addSystem(std::make_unique<engine::UiSystem>(*engine));
        engine->addSystem(platform::makeBulletPhysics(*engine));
        // Builds one collider object as JSON. Its label is what the journal shows when the object
        // is tapped, so each target needs a different one.
        const auto target = [](const char* name, const char* label, const char* pos) {
            return std::string(R"({"name": ")") + name + R"(", "position": )" + pos +
                   R"(, "components": [{"type": "BoxCollider"}, {"type": "Recorder", "label": ")" + label + R"("}]})";
        };
        // This replaces the Menu scene of the base fixture, so run loads it under the same name.
        // Seen from the camera at z -10, the wall at z 5 stands before Walled at z 10, and Behind
        // at z -20 is at its back. Badge is 120 wide around x -150, covering canvas x from -210 to
        // -90, over the spot where Under appears. Cover shares its centre with Go and comes later
        // among the children, so it lies on top.
        scenes({{"Menu", R"({"objects": [
            {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            )" + target("In View", "seen", "[2, 0, 0]") + ", " + target("Walled", "walled", "[0, 0, 10]") + ", " +
                               target("Behind", "behind", "[0, 0, -20]") + ", " + target("Under", "under", "[-3, 0, 0]") +
                               R"(,
            {"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [3, 3, 0.2]}]},
            {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [800, 480]}], "children": [
                {"name": "Badge", "components": [{"type": "RectTransform", "anchoredPosition": [-150, 0],
                    "sizeDelta": [120, 120]}, {"type": "Image"}]},
                {"name": "Go", "components": [{"type": "RectTransform", "anchoredPosition": [0, -150],
                    "sizeDelta": [100, 40]}, {"type": "Image"}, {"type": "EventTrigger", "entries": [
                    {"event": "PointerClick", "bindings": [{"target": "r", "type": "Recorder", "op": "Ping"}]}]}]},
                {"name": "Cover", "components": [{"type": "RectTransform", "anchoredPosition": [0, -150],
                    "sizeDelta": [60, 20]}, {"type": "Image"}]}
            ]},
            {"id": "r", "name": "R", "components": [{"type": "Recorder", "label": "menu"}]}
        ]})"}});
    }
    bool tapped(const std::string& label) {
        const auto& j = journal();
        return std::find(j.begin(), j.end(), label + ":tap") != j.end();
    }
};

// One tap must reach its target; the five after it must each fail with the reason that fits,
// naming the blocker where there is one.
TEST_F(Taps, ATapLandsWhereTheObjectIsOnTheScreenAndWhatIsInFrontTakesIt) {
    EXPECT_EQ(run("frames 1\ntap \"In View\"\n"), 0) << err.str();
    EXPECT_TRUE(tapped("seen"));
    struct Case {
        const char* line;
        const char* message;
    };
    for (const Case& c : {Case{"tap Walled", "got 'Wall' in front"},
                          Case{"tap Behind", "got it off the screen"},
                          Case{"tap Under", "got 'Badge' in front"},
                          Case{"tap Go", "got 'Cover' on top"},
                          Case{"tap Nobody", "expected an active object named \"Nobody\""}}) {
        err.str("");
        // Every case gets a new runner and an emptied error stream, but they share one engine and
        // therefore one journal.
        runner = std::make_unique<ScenarioRunner>(*engine, [this] { engine->frame(1.0 / 60.0); }, 1.0 / 60.0);
        EXPECT_EQ(run(std::string("frames 1\n") + c.line + "\n"), 1) << c.line;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << ": " << err.str();
    }
    // Checked after all cases, so a tap that reported failure yet still reached its target would
    // show up here.
    EXPECT_FALSE(tapped("walled") || tapped("behind") || tapped("under"));
}

}  // namespace
