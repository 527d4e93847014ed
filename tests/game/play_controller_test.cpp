// The level controller on the test course: the start of a visit in both modes,
// the time limit and its label, the countdown, pause, and leaving the scene.

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Screen.h"
#include "play_support.h"

using namespace play_support;

namespace {

using Controller = Course;

// The time scale and the audio pause are set wrong beforehand, so the checks after the first frame
// show that a visit does not inherit them.
TEST_F(Controller, LevelModePutsTheChosenVehicleAtTheLevelsStartPose) {
    prefs().setInt("info", 0);
    engine->time().setTimeScale(0.f);  // left paused by the scene before
    engine::AudioSystem::of(*engine).setPaused(true);
    // The level comes first and the vehicle second; a third argument, used further down, picks the
    // mode.
    play(3, 2);
    HudCameraScript& h = hud();
    EXPECT_TRUE(active("Course 3"));
    EXPECT_FALSE(active("Course 1"));
    EXPECT_FALSE(active("Course 2"));
    EXPECT_TRUE(active("Car2"));
    EXPECT_FALSE(active("Car1"));
    ASSERT_EQ(h.Loader.get(), named("Car2"));
    EXPECT_EQ(&car(), named("Car2"));
    const engine::Transform& start = named("Start 3")->transform();
    EXPECT_NEAR(glm::distance(car().transform().position(), start.position()), 0.f, 1e-4f);
    // A quaternion and its negative are the same rotation, so a dot product of either 1 or -1
    // counts as equal.
    EXPECT_NEAR(std::abs(glm::dot(car().transform().rotation(), start.rotation())), 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(h.mytime, 125.4f);
    EXPECT_EQ(h.levelpref, 3);
    EXPECT_EQ(h.CurrentEndPoint.get(), named("End 3"));
    EXPECT_EQ(h.Spawnpoints.size(), 3u);
    EXPECT_TRUE(driver().enabled());
    EXPECT_FALSE(active("Loading"));
    EXPECT_FALSE(active("Controls"));
    EXPECT_EQ(engine::Screen::of(*engine).sleepTimeout(), engine::Screen::kNeverSleep);
    EXPECT_EQ(prefs().getInt("info"), 1);

    // What is checked above holds straight after the load; the values below are read after one
    // frame has run.
    frames(1);
    EXPECT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_FALSE(engine::AudioSystem::of(*engine).paused());
    EXPECT_FALSE(car().getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(route().levelPrefs, 3);
    EXPECT_EQ(handler().levelPrefs, 3);
    // 125.4 s is two minutes and five seconds, with the fraction cut off.
    EXPECT_EQ(named("Time")->getComponent<engine::Text>()->text, "2:05");  // 125.4 less one frame
    // The score label keeps the scene's text until the first point.
    EXPECT_EQ(named("Score")->getComponent<engine::Text>()->text, "0");
    // The HUD camera object sits where the vehicle is. The lift test below relies on this to know
    // where the vehicle stood.
    EXPECT_NEAR(glm::distance(h.transform().position(), car().transform().position()), 0.f, 0.05f);
}

TEST_F(Controller, StoredChoicesOutsideTheSceneFallBackToVehicleAndLevelOne) {
    struct Case {
        int vehicle, level;
        const char* said;
    };
    // The numbers sit just outside the range on both sides, 0 and one above the count, with
    // far-off values in the last row. That row has both choices wrong and looks for the level's
    // message.
    const Case cases[] = {
        {0, 1, "\"Vehicle\" = 0 is not one of the 2 vehicles"},
        {3, 2, "\"Vehicle\" = 3 is not one of the 2 vehicles"},
        {1, 0, "\"Level\" = 0 is not one of the 3 levels"},
        {2, 4, "\"Level\" = 4 is not one of the 3 levels"},
        {-7, 2147483647, "\"Level\" = 2147483647 is not one of the 3 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // Called by hand so that a case starts with a new course; log lines from the case before
        // could otherwise satisfy the check.
        SetUp();
        play(c.level, c.vehicle);
        // In this table 2 is the one value that is valid and differs from the fallback, so
        // whatever else is stored must end up as 1.
        const int vehicle = c.vehicle == 2 ? 2 : 1;
        const int level = c.level == 2 ? 2 : 1;
        EXPECT_EQ(&car(), named("Car" + std::to_string(vehicle)));
        EXPECT_TRUE(active("Course " + std::to_string(level)));
        EXPECT_EQ(hud().levelpref, level);
        // Level one allows 90 seconds and level two 45, which shows that the time follows the
        // corrected level and not the stored one.
        EXPECT_FLOAT_EQ(hud().mytime, level == 1 ? 90.f : 45.f);
        EXPECT_NE(logLine(c.said), "");
        // The route follows the same level, and the stored choice is left as it was.
        frames(1);
        // Passing the first checkpoint opens the next goal of that level: CP2 on level one, but
        // straight to the end point on level two.
        enter(level == 1 ? "CP1" : "CP2A");
        EXPECT_EQ(active(level == 1 ? "CP2" : "End 2"), true);
        EXPECT_EQ(prefs().getInt("Level"), c.level);
        EXPECT_EQ(prefs().getInt("Vehicle"), c.vehicle);
    }
}

TEST_F(Controller, TimeLabelShowsSecondsBelowAMinuteAndMinutesFromOne) {
    // Fractions are cut, not rounded: 59.99 stays "59Sec" and 89.98 is "1:29". Cutting goes
    // towards zero, so -0.99 is "0Sec" without a sign. Converting 1e12 to int directly would be
    // undefined, so it is held at 2147483647, which is 35791394 minutes and 7 seconds.
    const std::pair<float, const char*> cases[] = {
        {45.7f, "45Sec"}, {59.99f, "59Sec"}, {0.99f, "0Sec"},
        {-0.99f, "0Sec"}, {60.f, "1:00"},    {89.98f, "1:29"},
        {125.4f, "2:05"}, {3600.f, "60:00"}, {1e12f, "35791394:07"},
    };
    for (const auto& [seconds, label] : cases)
        EXPECT_EQ(HudCameraScript::timeLabel(seconds), label) << seconds;
}

TEST_F(Controller, TimesOutOnTheFrameAfterTheTimeWentBelowZero) {
    // Non-zero values from an earlier run, so the zeros at the end prove that the timed-out run
    // wrote over them.
    prefs().setInt("Earning", 70);
    prefs().setInt("Time", 12);
    play();
    frames(1);
    // With a point on the board, an Earning of 0 at the end cannot come from an empty score.
    hud().scoreadd();
    hud().mytime = 0.f;  // exactly 0 still counts down once more
    // The check for time up comes before the countdown within a frame. This frame takes 0 below
    // zero and shows "0Sec"; the next one finds it negative and ends the run.
    frames(1);
    EXPECT_LT(hud().mytime, 0.f);
    EXPECT_EQ(named("Time")->getComponent<engine::Text>()->text, "0Sec");
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_FALSE(prefs().hasKey("GameOver"));
    frames(1);
    EXPECT_EQ(scene(), "Game Over");
    EXPECT_EQ(prefs().getString("GameOver"), "TimeUp");
    EXPECT_EQ(prefs().getInt("Earning"), 0);
    EXPECT_EQ(prefs().getInt("Time"), 0);
}

TEST_F(Controller, TimeUpLeavesTheControlsAsTheyAre) {
    play();
    // The countdown takes about four seconds, so the controls are up by now.
    seconds(4.1);
    ASSERT_TRUE(active("Controls"));
    hud().mytime = -0.5f;
    // Called directly, without a frame: the next scene is then only pending and the old one can
    // still be looked at.
    hud().TimeCalcultion();
    EXPECT_TRUE(hud().gameOver);
    EXPECT_TRUE(active("Controls"));
    EXPECT_TRUE(engine->scenes().loadPending());
}

TEST_F(Controller, CountdownShowsTwoOneGoInRealSecondsThenTheControls) {
    play();
    // Reads the label by name at the moment of the call. It also works once the label is hidden,
    // which the second half of the test needs.
    const auto go = [&] { return named("Go Text")->getComponent<engine::Text>()->text; };
    seconds(0.5);
    EXPECT_EQ(go(), "3");
    // The readings fall half a second away from the changes, so a frame more or less does not
    // matter. Times count from the start of the visit.
    const std::pair<double, const char*> steps[] = {{1.5, "2"}, {2.5, "1"}, {3.5, "GO"}};
    double at = 0.5;
    for (const auto& [when, text] : steps) {
        // Only the difference is advanced, because the earlier steps have already used up the
        // rest.
        seconds(when - at);
        at = when;
        EXPECT_EQ(go(), text) << when;
        EXPECT_FALSE(active("Controls")) << when;
    }
    // 4.05 s in all: the controls come on, and the label goes away together with its counter.
    seconds(0.55);
    EXPECT_TRUE(active("Controls"));
    EXPECT_FALSE(active("Go Text"));
    EXPECT_FALSE(active("Counter"));

    // Info runs the chain again on the hidden label and shows the controls once more.
    named("Controls")->setActive(false);
    hud().OnclickInfo();
    // 3.9 s and then 4.1 s after the call: the second run takes as long as the first.
    seconds(3.9);
    EXPECT_FALSE(active("Controls"));
    EXPECT_EQ(go(), "GO");
    seconds(0.2);
    EXPECT_TRUE(active("Controls"));
    EXPECT_EQ(played("click"), 1u);
}

TEST_F(Controller, PauseStandsTheTimeStillWhileTheCountdownRunsOn) {
    play();
    seconds(0.5);
    hud().pauseFunction();
    EXPECT_EQ(engine->time().timeScale(), 0.f);
    EXPECT_TRUE(engine::AudioSystem::of(*engine).paused());
    EXPECT_FALSE(driver().enabled());
    EXPECT_TRUE(active("Pause Menu"));
    EXPECT_TRUE(hud().isPause);
    // Kept to show that neither the time nor its label moves during the pause.
    const float left = hud().mytime;
    const std::string label = named("Time")->getComponent<engine::Text>()->text;

    // 4.5 s have gone by at time scale 0, and still the countdown ends: it runs on real time and
    // not on game time.
    seconds(4);  // the countdown ends behind the pause panel
    EXPECT_FLOAT_EQ(hud().mytime, left);
    EXPECT_EQ(named("Time")->getComponent<engine::Text>()->text, label);
    EXPECT_TRUE(active("Controls"));
    // The end of the countdown shows the controls but must not switch the driver back on behind
    // the pause panel.
    EXPECT_FALSE(driver().enabled());

    hud().resumeFunction();
    EXPECT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_FALSE(engine::AudioSystem::of(*engine).paused());
    EXPECT_TRUE(driver().enabled());
    EXPECT_FALSE(active("Pause Menu"));
    EXPECT_FALSE(hud().isPause);
    // Resuming changes nothing on the clock by itself; it takes a frame to count down again.
    frames(1);
    EXPECT_LT(hud().mytime, left);
    EXPECT_EQ(played("click"), 2u);
}

TEST_F(Controller, RestartAndMenuLeaveAfterTwoSecondsWithTheStoredChoices) {
    const std::pair<void (HudCameraScript::*)(), const char*> cases[] = {
        {&HudCameraScript::restart, "GamePlay"}, {&HudCameraScript::Menu, "Main Menu"}};
    for (const auto& [op, next] : cases) {
        SCOPED_TRACE(next);
        SetUp();
        // Leaving by a button is not the end of a run, so this older outcome must still be there
        // afterwards.
        prefs().setString("GameOver", "Crash");
        play(2, 2);
        seconds(1);
        // Leaving from the pause is the harder case: the time scale has to be back at 1 at once,
        // and the wait still has to run out.
        hud().pauseFunction();
        // After a restart the scene has the same name, so only a different controller instance
        // proves that it was loaded again. The old pointer is just compared, as its object is gone
        // by then.
        HudCameraScript* before = &hud();
        (hud().*op)();
        EXPECT_EQ(engine->time().timeScale(), 1.f);
        EXPECT_TRUE(active("Loading"));
        // 1.95 s and then 2.05 s bracket the two-second wait.
        seconds(1.95);
        EXPECT_EQ(HudCameraScript::instance.get(), before);
        seconds(0.1);
        EXPECT_NE(HudCameraScript::instance.get(), before);
        EXPECT_EQ(scene(), next);
        EXPECT_EQ(prefs().getString("GameOver"), "Crash");
        EXPECT_EQ(prefs().getInt("Level"), 2);
    }
    EXPECT_EQ(scene(), "Main Menu");
}

TEST_F(Controller, RestartedVisitStartsTheSameLevelAgain) {
    play(2, 2);
    seconds(1);
    hud().restart();
    seconds(2.1);
    ASSERT_EQ(scene(), "GamePlay");
    EXPECT_TRUE(active("Course 2"));
    EXPECT_EQ(&car(), named("Car2"));
    // The restart takes two of the 2.1 seconds, so at most about 0.1 s of the new visit has been
    // counted off the 45.
    EXPECT_NEAR(hud().mytime, 45.f, 0.1f);
}

TEST_F(Controller, LiftPutsTheVehicleThreeAboveWhereItStoodLastFrame) {
    play();
    seconds(1);
    // Read before the lift and without a frame in between, so this is the position the lift starts
    // from.
    const Vec3 stood = hud().transform().position();
    hud().ResetCar1();
    EXPECT_NEAR(glm::distance(car().transform().position(), stood + Vec3(0.f, 3.f, 0.f)), 0.f,
                1e-4f);
}

TEST_F(Controller, FreeDriveWakesTheVehicleWhereTheSceneHasIt) {
    // The last argument selects free drive. Level 3 is stored as well, yet its course must stay
    // hidden below.
    play(3, 2, 2);
    EXPECT_TRUE(active("Car2"));
    EXPECT_FALSE(active("Car1"));
    // This is where the scene places the vehicle; free drive does not move it to a level's start
    // pose.
    EXPECT_NEAR(glm::distance(car().transform().position(), Vec3(0.f, 0.8f, -40.f)), 0.f, 1e-4f);
    for (const char* hidden : {"Course 1", "Course 2", "Course 3", "Time Background",
                               "Coin Background", "Spawn Points", "Loading"})
        EXPECT_FALSE(active(hidden)) << hidden;
    EXPECT_TRUE(driver().enabled());
    seconds(2);
    EXPECT_EQ(named("Time")->getComponent<engine::Text>()->text, "");
    // The time is 0 for the whole visit, and the scene check below shows that this does not count
    // as time up.
    EXPECT_EQ(hud().mytime, 0.f);
    EXPECT_EQ(scene(), "GamePlay");
}

TEST_F(Controller, ASecondRunEndInTheSameFrameKeepsTheFirstOutcome) {
    play();
    frames(1);
    // A point is scored first, so the 0 stored as Earning belongs to the failed run and not to an
    // empty score.
    hud().scoreadd();
    hud().LevelFailed();
    // No frame runs between the two calls, so the scene change is still pending and the same
    // controller receives both.
    hud().LevelComplete();
    frames(1);
    EXPECT_EQ(scene(), "Game Over");
    EXPECT_EQ(prefs().getString("GameOver"), "Crash");
    EXPECT_EQ(prefs().getInt("Earning"), 0);
    EXPECT_TRUE(logged(
        "HudCameraScript on 'HUD Camera': the run has already ended; LevelComplete ignored"));
}

TEST_F(Controller, ReferencesTheSceneMustSetFailTheLoadNamingObjectAndField) {
    // Each case loads a copy of the fixture with one field left out or emptied.
    const std::filesystem::path source = std::string(BRK_TEST_DATA_DIR) + "/content/play";
    struct Case {
        const char* object;  // id in the scene, or "car" for the car template
        const char* type;
        const char* field;
        nlohmann::json value;  // null: left out
    };
    // A single reference is left out, while a list is emptied: an empty list has to fail the load
    // just like a missing field.
    const Case cases[] = {
        {"hud", "HudCameraScript", "pauseMenu", nullptr},
        {"hud", "HudCameraScript", "Cars", nlohmann::json::array()},
        {"hud", "HudCameraScript", "levels", nlohmann::json::array()},
        {"hud", "HudCameraScript", "GoText", nullptr},
        {"hud", "HudCameraScript", "click", nullptr},
        {"car", "checkp", "checkpoint", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The process id keeps test processes that run at the same time out of each other's copy.
        // A directory left by an earlier run is cleared before copying.
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("brk-play-required-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::copy(source, dir, std::filesystem::copy_options::recursive);
        const std::filesystem::path file =
            dir / (std::string(c.object) == "car" ? "templates/car.json" : "scenes/GamePlay.json");
        // The last two arguments make a broken file throw and let the parser skip comments in the
        // JSON. The copy is written back without them.
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file), nullptr, true, true);
        // The car template is itself the object, while in a scene the owner has to be found by its
        // id.
        nlohmann::json* owner = std::string(c.object) == "car" ? &doc : nullptr;
        if (!owner)
            for (auto& o : doc["objects"])
                if (o.value("id", "") == c.object) owner = &o;
        // Stops here if an id no longer exists in the scene; the lines below would go through a
        // null pointer.
        ASSERT_TRUE(owner);
        for (auto& comp : (*owner)["components"])
            if (comp["type"] == c.type) {
                if (c.value.is_null())
                    comp.erase(c.field);
                else
                    comp[c.field] = c.value;
            }
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the engine reads it.
        std::ofstream(file) << doc.dump();

        makeEngine(dir.string());
        prefs().setInt("modeSelect", 1);
        EXPECT_FALSE(engine->scenes().loadNow("GamePlay"));
        const std::string& error = engine->scenes().lastError();
        EXPECT_NE(error.find(c.type), std::string::npos) << error;
        EXPECT_NE(error.find("'" + std::string(c.field) + "'"), std::string::npos) << error;
        // A fault in the template is reported under the name of the vehicle in the scene that uses
        // it, "Car1".
        EXPECT_NE(error.find(std::string(c.object) == "car" ? "Car1" : "HUD Camera"),
                  std::string::npos)
            << error;
        // The engine goes first, because it was created on the directory that is removed next.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
