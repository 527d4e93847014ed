/*
 * Runs a countdown component inside a whole engine and checks what it leaves in the preferences,
 * the log and its own fields. A test puts a starting value under one preference key, creates the
 * component, advances frames and reads the key back, so that stored float is the link between the
 * two. The game types are registered before the component is made.
 */
#include "../engine/TestSupport.h"

#include <cmath>
#include <optional>

#include "game/GameTypes.h"
#include "game/play/Timer.h"

using namespace testing_support;

namespace {

struct Countdown : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
    }
    game::Timer& make() {
        return engine->world().createObject("timer").addComponent<game::Timer>();
    }
};

TEST_F(Countdown, StepsOncePerSecondStoringEachValueThenRunsOut) {
    engine->prefs().setFloat("RemaningTime", 3.f);
    auto& t = make();
    std::vector<float> stored;
    std::vector<int> at;  // frame of each stored step
    int ranOut = 0;
    for (int i = 1; i <= 60 * 4; ++i) {
        frames(1);
        const float v = engine->prefs().getFloat("RemaningTime");
        // Only changes are recorded. The first frame already turns the stored 3 into 2, so the
        // list starts at 2 and at[0] is frame 1.
        if (stored.empty() || stored.back() != v) {
            stored.push_back(v);
            at.push_back(i);
        }
        // Keeps the first such frame; frames count from 1, so 0 means not yet.
        if (t.triger && !ranOut) ranOut = i;
    }
    EXPECT_EQ(stored, (std::vector<float>{2.f, 1.f, 0.f}));
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], 1);
    for (std::size_t k = 1; k < at.size(); ++k) {
        EXPECT_GE(at[k] - at[k - 1], 60) << k;  // at least a second of game time apart
        EXPECT_LE(at[k] - at[k - 1], 61) << k;
    }
    EXPECT_EQ(ranOut, at.back() + 1);  // the frame after the count reached 0
    EXPECT_TRUE(t.triger);
    EXPECT_FLOAT_EQ(t.remaningTime, 600.f);
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("RemaningTime"), 0.f);  // the reload is not stored
}

TEST_F(Countdown, NoUsableStoredValueRunsOutAtOnceAndNeverWrites) {
    const std::optional<float> cases[] = {std::nullopt, std::nanf(""), INFINITY};
    for (const auto& value : cases) {
        SCOPED_TRACE(value ? std::to_string(*value) : "absent");
        makeEngine();
        // makeEngine() replaces the engine that SetUp prepared, so the registration is repeated on
        // the new one.
        game::registerGameTypes(engine->types());
        if (value) engine->prefs().setFloat("RemaningTime", *value);
        auto& t = make();
        frames(120);
        EXPECT_TRUE(t.triger);
        EXPECT_FLOAT_EQ(t.remaningTime, 600.f);
        EXPECT_EQ(engine->prefs().hasKey("RemaningTime"), value.has_value());
        if (value) {
            EXPECT_EQ(
                engine->log().recent().front().rfind("Timer on 'timer': \"RemaningTime\" = ", 0),
                0u)
                << engine->log().recent().front();
            // NaN is unequal to itself, so a direct comparison would fail even when the value was
            // untouched.
            EXPECT_EQ(std::isnan(engine->prefs().getFloat("RemaningTime")),
                      std::isnan(*value));  // left as found
        }
    }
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
    // One frame of about 0.0167 s has passed, so the next step is due near 1.0167.
    EXPECT_EQ(engine->log().recent().back().rfind("Current Timer = 1.01", 0), 0u)
        << engine->log().recent().back();
    // Floats of this size lie 0.125 apart, so the .5 is exact and the whole text can be compared.
    t.nextUsage = 1234567.5f;  // long into a session: still plain decimals
    t.showCounter();
    EXPECT_EQ(engine->log().recent().back(), "Current Timer = 1234567.5");
}

}  // namespace
