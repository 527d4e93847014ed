// The finish of a run: the vehicle trigger handler's timeline and the level
// controller's completion.

#include "play_support.h"

using namespace play_support;

namespace {

using Finish = Course;

TEST_F(Finish, ControlsGoAtOnceTheCarStopsAfterASecondAndTheRunCompletesAfterSeven) {
    play();
    seconds(4.1);
    ASSERT_TRUE(active("Controls"));
    enter("CP1");
    leave();
    enter("Ball");
    leave();
    engine::Rigidbody& body = *car().getComponent<engine::Rigidbody>();
    Object& flag = *car().child(0);

    enter("Finish");
    const float atCrossing = hud().mytime;
    EXPECT_FALSE(active("Controls"));
    seconds(0.9);
    EXPECT_TRUE(driver().enabled());
    EXPECT_FALSE(body.isKinematic);
    EXPECT_FALSE(flag.activeInHierarchy());
    seconds(0.2);
    EXPECT_FALSE(driver().enabled());
    EXPECT_TRUE(body.isKinematic);
    EXPECT_TRUE(flag.activeInHierarchy());

    // A pause holds the completion back for as long as it lasts.
    hud().pauseFunction();
    seconds(2);
    hud().resumeFunction();
    seconds(5.7);
    EXPECT_EQ(scene(), "GamePlay");
    seconds(0.3);
    EXPECT_EQ(scene(), "Game Over");
    EXPECT_EQ(prefs().getString("GameOver"), "LevelComplete");
    EXPECT_EQ(prefs().getInt("Earning"), 20);
    // The time left when the run completes, not at the crossing.
    EXPECT_NEAR(prefs().getInt("Time"), atCrossing - 7.f, 1.f);
    EXPECT_LT(prefs().getInt("Time"), atCrossing - 6.f);
}

TEST_F(Finish, TimeRunningOutDuringTheFinishWaitEndsTheRunAsTimeUp) {
    play();
    frames(1);
    enter("Ball");
    leave();
    enter("Finish");
    hud().mytime = 3.f;
    seconds(2.9);
    EXPECT_EQ(scene(), "GamePlay");
    seconds(0.2);
    EXPECT_EQ(scene(), "Game Over");
    EXPECT_EQ(prefs().getString("GameOver"), "TimeUp");
    EXPECT_EQ(prefs().getInt("Earning"), 0);
    EXPECT_EQ(prefs().getInt("Time"), 0);
}

}  // namespace
