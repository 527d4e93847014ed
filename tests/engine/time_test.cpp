#include "TestSupport.h"

using namespace testing_support;
using engine::Object;
using engine::Routine;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::NextFrame;

namespace {

struct Clocks : EngineFixture {};

// A component whose routines note each resumption with the frame it happened in.
class Waiter : public Component {
public:
    std::vector<std::string> events;
    void mark(const std::string& what) { events.push_back(what + "@" + std::to_string(time().frameCount())); }
    Routine scaled(double s) {
        mark("begin");
        co_await WaitSeconds{s};
        mark("scaled");
    }
    Routine real(double s) {
        co_await WaitRealSeconds{s};
        mark("real");
    }
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            mark("frame");
        }
    }
    Routine chain() {
        co_await WaitSeconds{0.5};
        mark("first");
        startRoutine(scaled(0.5));
    }
    void Fire() { mark("fire"); }
};

TEST_F(Clocks, FrameTimeGameTimeAndRealTime) {
    auto& t = engine->time();
    engine->frame(0.1);
    EXPECT_FLOAT_EQ(t.frameTime(), 0.1f);
    t.setTimeScale(0.5f);
    engine->frame(0.1);
    EXPECT_FLOAT_EQ(t.frameTime(), 0.05f);
    EXPECT_FLOAT_EQ(t.unscaledFrameTime(), 0.1f);
    engine->frame(2.0);  // a stall is clamped to a third of a second before scaling
    EXPECT_FLOAT_EQ(t.frameTime(), 1.f / 6.f);
    EXPECT_NEAR(t.gameTime(), 0.1 + 0.05 + 1.0 / 6.0, 1e-6);
    EXPECT_NEAR(t.realTime(), 2.2, 1e-9);
}

TEST_F(Clocks, PhysicsStepsComeFromScaledTime) {
    // Frame time inside a step reads the step length.
    struct StepProbe : Component {
        std::vector<float> seen;
        void fixedUpdate() override { seen.push_back(time().frameTime()); }
    };
    auto& probe = engine->world().createObject("p").addComponent<StepProbe>();
    frames(60);
    EXPECT_EQ(engine->physicsSteps(), 50);
    EXPECT_EQ(probe.seen.size(), 50u);
    EXPECT_FLOAT_EQ(probe.seen.front(), 0.02f);
    engine->time().setTimeScale(0.f);
    frames(60);
    EXPECT_EQ(engine->physicsSteps(), 50);
    engine->time().setTimeScale(2.f);
    frames(30);
    EXPECT_EQ(engine->physicsSteps(), 100);
}

TEST_F(Clocks, DelayedCallsCountScaledSecondsAndSurviveDisabling) {
    Object& o = engine->world().createObject("o");
    auto& r = o.addComponent<Recorder>();
    r.invoke("Ping", 1.0f);
    frames(59);
    EXPECT_EQ(r.pings, 0);
    frames(1);  // game time reaches 1 s on frame 60
    EXPECT_EQ(r.pings, 1);

    r.invoke("Ping", 0.5f);
    r.setEnabled(false);
    o.setActive(false);
    engine->time().setTimeScale(0.f);
    frames(120);
    EXPECT_EQ(r.pings, 1);  // stands still at time scale 0
    engine->time().setTimeScale(1.f);
    frames(30);
    EXPECT_EQ(r.pings, 2);  // fires although the component is disabled and its object inactive

    r.invoke("Ping", 0.1f);
    engine->world().destroy(&o);
    frames(30);  // dropped with the component; nothing runs on freed memory
    EXPECT_EQ(engine->scheduler().pendingCalls(), 0u);
}

TEST_F(Clocks, DelayedCallOfAnUnknownOperationIsLoggedNotFatal) {
    auto& r = engine->world().createObject("o").addComponent<Recorder>();
    r.invoke("NoSuchThing", 0.f);
    frames(2);
    EXPECT_TRUE(engine->log().contains("delayed call: Recorder has no operation 'NoSuchThing'"));
}

TEST_F(Clocks, RoutineWaitsAtTimeScaleOneAndZero) {
    auto& w = engine->world().createObject("w").addComponent<Waiter>();
    frames(1);  // now at frame 1
    w.startRoutine(w.scaled(1.0));
    w.startRoutine(w.real(1.0));
    w.startRoutine(w.frames(2));
    EXPECT_EQ(w.events, (std::vector<std::string>{"begin@1"}));  // runs at once up to its first wait
    engine->time().setTimeScale(0.f);
    frames(60);
    // Real-second waits go on at time scale 0; frame waits too; scaled ones stand still.
    EXPECT_EQ(w.events, (std::vector<std::string>{"begin@1", "frame@2", "frame@3", "real@61"}));
    engine->time().setTimeScale(1.f);
    frames(60);
    EXPECT_EQ(w.events.back(), "scaled@121");
}

TEST_F(Clocks, RoutinesStartedByRoutinesWaitTheirOwnTime) {
    auto& w = engine->world().createObject("w").addComponent<Waiter>();
    w.startRoutine(w.chain());
    frames(60);
    EXPECT_EQ(w.events, (std::vector<std::string>{"first@30", "begin@30", "scaled@60"}));
}

TEST_F(Clocks, RoutinesStopWithTheirObjectButNotWithTheComponent) {
    Object& o = engine->world().createObject("w");
    auto& w = o.addComponent<Waiter>();
    w.startRoutine(w.scaled(0.5));
    w.setEnabled(false);  // disabling the component does not stop it
    frames(31);
    EXPECT_EQ(w.events.back(), "scaled@30");
    w.setEnabled(true);
    w.startRoutine(w.scaled(0.5));
    o.setActive(false);
    o.setActive(true);
    frames(60);
    EXPECT_EQ(w.events.back(), "begin@31");  // stopped by the deactivation
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
    o.setActive(false);
    w.startRoutine(w.scaled(0.1));  // refused on an inactive object
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
}

TEST_F(Clocks, DestroyAfterCountsScaledSeconds) {
    Object& o = engine->world().createObject("o");
    engine::Ref<Object> ref(&o);
    engine->scheduler().destroyAfter(o, 0.5f);
    engine->time().setTimeScale(0.f);
    frames(60);
    EXPECT_TRUE(ref);
    engine->time().setTimeScale(1.f);
    frames(30);
    EXPECT_FALSE(ref);
}

}  // namespace
