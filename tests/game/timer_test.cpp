#include "../engine/TestSupport.h"

#include "game/GameTypes.h"
#include "game/play/Timer.h"

using namespace testing_support;

namespace {

struct Countdown : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
    }
    game::Timer& make() { return engine->world().createObject("timer").addComponent<game::Timer>(); }
};

TEST_F(Countdown, StepsOncePerSecondStoringEachValueThenRunsOut) {
    engine->prefs().setFloat("RemaningTime", 3.f);
    auto& t = make();
    std::vector<float> stored;
    for (int i = 0; i < 60 * 4; ++i) {
        frames(1);
        const float v = engine->prefs().getFloat("RemaningTime");
        if (stored.empty() || stored.back() != v) stored.push_back(v);
    }
    EXPECT_EQ(stored, (std::vector<float>{2.f, 1.f, 0.f}));
    EXPECT_TRUE(t.triger);
    EXPECT_FLOAT_EQ(t.remaningTime, 600.f);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("RemaningTime"), 0.f);  // the reload is not stored
}

TEST_F(Countdown, NoStoredValueRunsOutAtOnceAndNeverWrites) {
    auto& t = make();
    frames(120);
    EXPECT_TRUE(t.triger);
    EXPECT_FALSE(engine->prefs().hasKey("RemaningTime"));
}

TEST_F(Countdown, StandsStillAtTimeScaleZeroAndLogsItsNextStep) {
    engine->prefs().setFloat("RemaningTime", 5.f);
    auto& t = make();
    frames(1);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("RemaningTime"), 4.f);
    engine->time().setTimeScale(0.f);
    frames(300);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("RemaningTime"), 4.f);
    t.showCounter();
    EXPECT_EQ(engine->log().recent().back().rfind("Current Timer = 1.01", 0), 0u) << engine->log().recent().back();
}

}  // namespace
