// The checkpoint route and the trigger volumes of the test course, entered by
// the car on the real physics backend.

#include "engine/physics/BoxCollider.h"
#include "play_support.h"

using namespace play_support;

namespace {

using Route = Course;

TEST_F(Route, CheckpointsInOrderEachGiveThirtySecondsAndTenPoints) {
    play();
    frames(1);
    hud().mytime = 45.f;  // below a minute, so the bonus shows in the label's format
    const char* const gates[] = {"CP1", "CP2", "CP3"};
    const char* const next[] = {"CP2", "CP3", "End 1"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(gates[i]);
        ASSERT_TRUE(active(gates[i]));
        EXPECT_FALSE(active(next[i]));
        const float before = hud().mytime;
        enter(gates[i]);
        EXPECT_FALSE(active(gates[i]));
        EXPECT_TRUE(active(next[i]));
        EXPECT_NEAR(hud().mytime - before, 30.f - 2 * kFrame, 1e-3f);
        EXPECT_EQ(hud().gscore, 10 * (i + 1));
        EXPECT_EQ(named("Score")->getComponent<engine::Text>()->text, std::to_string(10 * (i + 1)));
        EXPECT_EQ(played("checkpoint"), std::size_t(i + 1));
        leave();
    }
    // Back above a minute: "2:14" or so.
    EXPECT_EQ(named("Time")->getComponent<engine::Text>()->text.find("Sec"), std::string::npos);
    EXPECT_EQ(route().count, 3);
    EXPECT_EQ(handler().count, 3);
    EXPECT_EQ(engine->log().count("is triggerd"), 3u);
}

TEST_F(Route, EntriesCountInOrderWhateverVolumeWasEnteredAndNothingBeyondTheEnd) {
    play();
    frames(1);
    named("CP3")->setActive(true);  // a scene that leaves a later checkpoint active
    enter("CP3");
    EXPECT_TRUE(active("CP2"));  // the second of the route, not the one after CP3
    leave();
    enter("CP1");
    EXPECT_TRUE(active("CP3"));
    leave();
    enter("CP3");
    EXPECT_TRUE(active("End 1"));
    leave();

    // One entry more than the route has: time and points, nothing else shown.
    named("CP1")->setActive(true);
    const float before = hud().mytime;
    enter("CP1");
    EXPECT_EQ(route().count, 4);
    EXPECT_NEAR(hud().mytime - before, 30.f - 2 * kFrame, 1e-3f);
    EXPECT_EQ(hud().gscore, 40);
    EXPECT_FALSE(active("CP1"));
    EXPECT_TRUE(active("CP2"));  // never entered, as the scene left it
    EXPECT_FALSE(active("CP3"));
    EXPECT_TRUE(active("End 1"));
    EXPECT_EQ(scene(), "GamePlay");
}

TEST_F(Route, CrashRoutesWriteTheCrashOutcome) {
    // A failure zone (any "Player" collider), a "Fail" volume, a "GameOver" volume.
    for (const char* volume : {"Drop", "Fail Volume", "Game Over Volume"}) {
        SCOPED_TRACE(volume);
        SetUp();
        prefs().setInt("Earning", 55);
        prefs().setInt("Time", 21);
        prefs().setString("GameOver", "LevelComplete");
        play();
        frames(1);
        enter("Ball");  // points that a crash does not pay
        leave();
        EXPECT_EQ(hud().gscore, 10);
        enter(volume);
        EXPECT_EQ(scene(), "Game Over");
        EXPECT_EQ(prefs().getString("GameOver"), "Crash");
        EXPECT_EQ(prefs().getInt("Earning"), 0);
        EXPECT_EQ(prefs().getInt("Time"), 0);
    }
    EXPECT_TRUE(logged("okie"));
}

TEST_F(Route, FailureZonesIgnoreWhatIsNotThePlayer) {
    play();
    frames(1);
    Object& crate = engine->world().createObject("Crate");
    crate.transform().setPosition(Vec3(-40.f, 1.f, -10.f));
    crate.addComponent<engine::Rigidbody>().useGravity = false;
    crate.addComponent<engine::BoxCollider>();
    frames(2);
    crate.transform().setPosition(Vec3(-40.f, 1.f, 0.f));  // into "Drop"
    frames(3);
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_FALSE(prefs().hasKey("GameOver"));
}

TEST_F(Route, GameOverVolumeLeavesTheControlsAlone) {
    play();
    seconds(4.1);
    ASSERT_TRUE(active("Controls"));
    engine::Collider* volume = named("Game Over Volume")->getComponent<engine::Collider>();
    route().onTriggerEnter(*volume);
    EXPECT_TRUE(active("Controls"));
    EXPECT_FALSE(hud().gameOver);
    EXPECT_EQ(prefs().getString("GameOver"), "Crash");
    EXPECT_TRUE(engine->scenes().loadPending());
}

TEST_F(Route, BallHitScoresShowsOneEffectAndRemovesTheBallHalfASecondLater) {
    play();
    frames(1);
    enter("Ball");
    EXPECT_EQ(hud().gscore, 10);
    EXPECT_EQ(played("ball_hit"), 1u);
    ASSERT_TRUE(named("Ball"));
    EXPECT_FALSE(active("Ball"));
    const int shown = int(active("Spark 1")) + int(active("Spark 2"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(handler().currtparticle.get(),
              handler().particls[std::size_t(handler().index)].get());
    EXPECT_TRUE(handler().currtparticle->activeInHierarchy());
    seconds(0.5);
    EXPECT_FALSE(active("Spark 1"));
    EXPECT_FALSE(active("Spark 2"));
    EXPECT_EQ(named("Ball"), nullptr);
}

TEST_F(Route, ASecondBallWithinHalfASecondTakesOverTheSlots) {
    // The first hit's routines act on the latest ball: it goes early, the first stays hidden.
    play();
    frames(1);
    enter("Ball");
    leave();
    enter("Ball 2");
    seconds(0.47);  // past the first hit's half second, short of the second's
    EXPECT_EQ(named("Ball 2"), nullptr);
    ASSERT_NE(named("Ball"), nullptr);
    seconds(1);
    EXPECT_NE(named("Ball"), nullptr);
    EXPECT_FALSE(active("Ball"));
    EXPECT_EQ(hud().gscore, 20);
}

TEST_F(Route, BalloonTriggersShowTheirBalloonByName) {
    play();
    frames(1);
    enter("c9b9");  // not a balloon name
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(active("Balloon " + std::to_string(i)));
    leave();
    enter("c1b1");
    leave();
    enter("c2b2");
    EXPECT_TRUE(active("Balloon 1"));
    EXPECT_TRUE(active("Balloon 2"));
    EXPECT_FALSE(active("Balloon 3"));
}

TEST_F(Route, MissingEffectsAndBalloonsAreSkippedAndSaidOnce) {
    play();
    frames(1);
    handler().particls.clear();
    engine->world().destroy(named("Balloons"));
    enter("Ball");
    leave();
    enter("Ball 2");
    leave();
    enter("c1b1");
    EXPECT_EQ(hud().gscore, 20);
    seconds(0.5);
    EXPECT_EQ(named("Ball 2"), nullptr);
    EXPECT_EQ(engine->log().count("checkp on 'Car1': particls is empty; ball hits show no effect"),
              1u);
    EXPECT_TRUE(logged("checkp on 'Car1': no ballonmovement in the scene; balloons stay hidden"));
}

TEST_F(Route, WaypointsHideAndCountOverEveryVisit) {
    prefs().setInt("NextTarget", 4);
    for (int visit = 1; visit <= 2; ++visit) {
        play();
        frames(1);
        enter("Waypoint");
        EXPECT_FALSE(active("Waypoint"));
        EXPECT_EQ(prefs().getInt("NextTarget"), 4 + visit);
    }
    EXPECT_EQ(engine->log().count("Trigger Entered"), 2u);
    prefs().setInt("NextTarget", 2147483647);  // a full count stays full
    play();
    frames(1);
    enter("Waypoint");
    EXPECT_EQ(prefs().getInt("NextTarget"), 2147483647);
}

TEST_F(Route, JumpVolumesLoadTheirScene) {
    play();
    frames(1);
    enter("Jump");
    EXPECT_EQ(scene(), "Main Menu");
}

}  // namespace
