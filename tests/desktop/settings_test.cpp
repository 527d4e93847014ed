// Player settings of the desktop game in the preference store, and the command
// line options that set them.

#include "app/CommandLine.h"
#include "app/Desktop.h"
#include "tests/engine/TestSupport.h"

using namespace testing_support;

namespace {

// Checks how the player's volume and stick dead zone settle between the options, the preference
// store and the defaults. The fixture tests read them through loadDesktopSettings on the fixture's
// engine, while the parser test needs no engine at all. Options reach the store in two steps:
// parseCommandLine fills an Options, and loading with it applies and stores the values.
struct Settings : EngineFixture {};

TEST_F(Settings, StoredValuesOutOfRangeAreReportedAndTheDefaultsPlay) {
    EXPECT_FLOAT_EQ(app::loadDesktopSettings(*engine, {}).masterVolume, 1.f);
    EXPECT_FLOAT_EQ(app::loadDesktopSettings(*engine, {}).stickDeadZone, 0.15f);

    engine->prefs().setFloat("settings.masterVolume", 7.f);
    engine->prefs().setInt("settings.stickDeadZone", 1);  // the wrong kind
    const app::DesktopSettings s = app::loadDesktopSettings(*engine, {});
    EXPECT_FLOAT_EQ(s.masterVolume, 1.f);
    EXPECT_FLOAT_EQ(s.stickDeadZone, 0.15f);
    EXPECT_TRUE(engine->log().contains("preference settings.masterVolume: expected a number from 0 to 1; using 1"));
    // Left as stored: reading a setting never changes the player's store.
    EXPECT_FLOAT_EQ(engine->prefs().getFloat("settings.masterVolume"), 7.f);
}

TEST_F(Settings, TheCommandLineSetsThemForLaterRuns) {
    app::Options o;
    // The parser's result tests true on refusal, so false here means both options were accepted.
    ASSERT_FALSE(app::parseCommandLine({"--volume", "0.25", "--dead-zone", "0.3"}, o));
    EXPECT_FLOAT_EQ(app::loadDesktopSettings(*engine, o).masterVolume, 0.25f);
    // Empty options carry no values, so 0.25 and 0.3 can only come from the store, written by the
    // load with o above.
    const app::DesktopSettings later = app::loadDesktopSettings(*engine, {});
    EXPECT_FLOAT_EQ(later.masterVolume, 0.25f);
    EXPECT_FLOAT_EQ(later.stickDeadZone, 0.3f);
}

TEST(DesktopOptions, ParseAndRefuseBadValues) {
    app::Options o;
    ASSERT_FALSE(app::parseCommandLine({"--fullscreen", "--screenshot", "shot.png", "--frames", "5"}, o));
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(app::screenshotFrame(o), 5);
    // Without --frames the screenshot falls on frame 1.
    EXPECT_EQ(app::screenshotFrame(app::Options{}), 1);
    // "nan" does parse as a floating-point number, but it compares false with both bounds, so a
    // plain below-or-above check would let it through.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--screenshot"},
                                                {"--volume", "1.5"},
                                                {"--volume", "-0.1"},
                                                {"--volume", "nan"},
                                                {"--dead-zone", "0.99"},
                                                {"--dead-zone", "x"}}) {
        app::Options b;
        EXPECT_TRUE(app::parseCommandLine(bad, b)) << bad[0];
    }
}

}  // namespace
