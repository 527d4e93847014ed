// The screen's values and how orientation requests change them.

#include "TestSupport.h"
#include "engine/Screen.h"

using engine::Screen;
using engine::ScreenOrientation;

namespace {

TEST(ScreenValues, HeadlessDefaultsAndResizes) {
    Screen s;
    EXPECT_EQ(s.width(), 1280);
    EXPECT_EQ(s.height(), 720);
    EXPECT_EQ(s.orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(s.safeArea(), (engine::ScreenRect{0, 0, 1280, 720}));
    EXPECT_FLOAT_EQ(s.deviceScale(), 1.f);
    s.setSleepTimeout(Screen::kNeverSleep);
    EXPECT_EQ(s.sleepTimeout(), Screen::kNeverSleep);

    // Made narrower than the screen on purpose, so that the reset to the full area after the
    // resize below can be seen.
    s.setSafeArea({0, 0, 1200, 720});
    const auto v = s.version();
    // One bad dimension refuses the pair. The unchanged version shows that neither this call nor
    // the negative scale counted as a change.
    s.setSize(0, 500);  // refused
    s.setDeviceScale(-2.f);
    EXPECT_EQ(s.width(), 1280);
    EXPECT_FLOAT_EQ(s.deviceScale(), 1.f);
    EXPECT_EQ(s.version(), v);
    s.setSize(2280, 1080);
    EXPECT_GT(s.version(), v);
    EXPECT_EQ(s.safeArea(), (engine::ScreenRect{0, 0, 2280, 1080}));
}

TEST(ScreenValues, OrientationRequestsTurnARotatingScreen) {
    struct Case {
        // The size swaps only when its shape disagrees with the request: 1080x1920 asked for
        // landscape becomes 1920x1080, while 1920x1080 stays. AutoRotation demands no shape and
        // leaves the size alone.
        int w, h;
        ScreenOrientation ask;
        bool rotates;
        int wantW, wantH;
    } cases[] = {
        {1080, 1920, ScreenOrientation::LandscapeLeft, true, 1920, 1080},
        {1920, 1080, ScreenOrientation::LandscapeLeft, true, 1920, 1080},
        {1920, 1080, ScreenOrientation::LandscapeRight, true, 1920, 1080},
        {1920, 1080, ScreenOrientation::Portrait, true, 1080, 1920},
        {1080, 1920, ScreenOrientation::AutoRotation, true, 1080, 1920},
        {1080, 1920, ScreenOrientation::LandscapeLeft, false, 1080, 1920},  // a desktop window
    };
    for (const auto& c : cases) {
        Screen s(c.w, c.h);
        s.setRotates(c.rotates);
        s.setOrientation(c.ask);
        // The request is recorded even when the screen cannot turn, so orientation() may disagree
        // with the actual width and height.
        EXPECT_EQ(s.orientation(), c.ask);
        EXPECT_EQ(s.width(), c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(s.height(), c.wantH) << c.w << "x" << c.h;
    }
}

}  // namespace
