// The desktop game in a real window (under Xvfb): a click sent as an SDL mouse
// event runs the button's operation, the screen follows the window, "never
// sleep" keeps the screen saver off, focus loss pauses the sound, quitting ends
// the loop after its frame; and without any display a plain launch says so and
// runs headless.

#include <AL/al.h>
#include <SDL2/SDL.h>

#include "GlSupport.h"
#include "app/Ads.h"
#include "app/Desktop.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/os/OsServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/input/InputMapper.h"
#include "platform/window/SdlWindow.h"

using engine::Vec2;

namespace {

struct Window : ::testing::Test {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<app::Desktop> desktop;

    // As the game starts: the desktop's services, then the ads, types and the fixture scene.
    void open(const app::Options& options = {}) {
        desktop.reset();
        engine.reset();
        engine::EngineConfig cfg;
        cfg.contentDir = BRK_DESKTOP_CONTENT;
        engine = std::make_unique<engine::Engine>(cfg);
        engine->log().silence();
        desktop = app::Desktop::open(*engine, options);
        ASSERT_TRUE(desktop);
        app::installAds(*engine, {});
        platform::input::registerInputTypes(engine->types());
        engine->content().loadBuildList();
        ASSERT_TRUE(engine->scenes().loadNow("Fixture"));
    }
    void TearDown() override {
        desktop.reset();
        engine.reset();
    }
    void SetUp() override {
        if (!platform::window::displayConfigured()) GTEST_SKIP() << "needs a display (runs under Xvfb)";
    }
    // A widget's centre in window coordinates (origin at the top left).
    SDL_Point windowPoint(const char* name) {
        std::array<Vec2, 4> q;
        auto* ui = engine->system<engine::UiSystem>();
        EXPECT_TRUE(ui->screenCorners(*engine->world().findByName(name)->getComponent<engine::RectTransform>(), q));
        const Vec2 c = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
        int dw = 0, dh = 0;
        desktop->window().drawableSize(dw, dh);
        const float ratio = desktop->window().pixelRatio();
        return {int(c.x / ratio), int((float(dh) - c.y) / ratio)};
    }
    void push(Uint32 type, SDL_Point p) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = desktop->window().id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = p.x;
        e.button.y = p.y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) desktop->step(1.0 / 60.0);
    }
    std::string status() { return engine->world().findByName("Status")->getComponent<engine::Text>()->text; }
};

TEST_F(Window, AMouseClickSentThroughSdlRunsTheButtonsOperation) {
    open();
    steps(2);
    ASSERT_EQ(status(), "Waiting");
    const SDL_Point button = windowPoint("Press");
    push(SDL_MOUSEBUTTONDOWN, button);
    steps(1);
    EXPECT_EQ(status(), "Waiting");                    // a click is the press and the release
    EXPECT_EQ(desktop->input().pressed().size(), 1u);  // drawn pressed meanwhile
    push(SDL_MOUSEBUTTONUP, button);
    steps(1);
    EXPECT_EQ(status(), "Pressed");

    // A click beside every widget goes nowhere.
    engine->world().findByName("Status")->getComponent<engine::Text>()->setText("Waiting");
    push(SDL_MOUSEBUTTONDOWN, {20, 20});
    push(SDL_MOUSEBUTTONUP, {20, 20});
    steps(1);
    EXPECT_EQ(status(), "Waiting");
}

TEST_F(Window, TheScreenFollowsTheWindowAndFocusLossPausesTheSound) {
    app::Options o;
    o.screenWidth = 800;
    o.screenHeight = 450;
    open(o);
    steps(1);
    int dw = 0, dh = 0;
    desktop->window().drawableSize(dw, dh);
    const auto* screen = engine->system<engine::Screen>();
    EXPECT_EQ(screen->width(), dw);
    EXPECT_EQ(screen->height(), dh);
    EXPECT_EQ(desktop->renderer().width(), dw);
    // "Never sleep" keeps the screen saver away while the game runs.
    engine->system<engine::Screen>()->setSleepTimeout(engine::Screen::kNeverSleep);
    steps(1);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    engine->system<engine::Screen>()->setSleepTimeout(engine::Screen::kSystemSetting);
    steps(1);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());

    // The box hums through OpenAL (its null output on a machine without sound).
    auto& audio = desktop->audio();
    ASSERT_TRUE(audio.hasDevice());
    ASSERT_EQ(audio.voicesPlaying(), 1u);
    const std::uint64_t hum = 1;
    EXPECT_EQ(audio.sourceState(hum), AL_PLAYING);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = desktop->window().id();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    desktop->handle(e);
    EXPECT_EQ(audio.sourceState(hum), AL_PAUSED);
    EXPECT_FALSE(engine::AudioSystem::of(*engine).paused());  // the game's own pause is untouched
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    desktop->handle(e);
    EXPECT_EQ(audio.sourceState(hum), AL_PLAYING);
    // The game's pause holds it too, and only its end lets it go on.
    engine::AudioSystem::of(*engine).setPaused(true);
    EXPECT_EQ(audio.sourceState(hum), AL_PAUSED);
    engine::AudioSystem::of(*engine).setPaused(false);
    EXPECT_EQ(audio.sourceState(hum), AL_PLAYING);
}

class Quitter : public engine::Component {
public:
    int frames = 0;
    void update() override {
        if (++frames == 3) engine::OsServices::of(engine()).quit();
    }
};

TEST_F(Window, QuittingEndsTheLoopAfterTheFrameAndAScreenshotIsWritten) {
    // The window closed: SDL's quit event ends the loop once that frame has run.
    open();
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_EQ(desktop->run({}), 0);
    EXPECT_EQ(engine->time().frameCount(), 1);

    // The game quits through the OS services: the loop stops after that frame.
    app::Options o;
    o.screenshot =
        (std::filesystem::temp_directory_path() / ("brk-window-" + std::to_string(getpid()) + ".png")).string();
    open(o);
    auto& q = engine->world().createObject("Quitter").addComponent<Quitter>();
    EXPECT_EQ(desktop->run(o), 0);
    EXPECT_EQ(q.frames, 3);
    EXPECT_EQ(engine->time().frameCount(), 3);
    EXPECT_GT(std::filesystem::file_size(o.screenshot), 1000u);  // written after the first frame
    std::filesystem::remove(o.screenshot);
}

TEST(NoDisplay, APlainLaunchSaysSoInOneLineAndGetsNoWindow) {
    if (platform::window::displayConfigured()) GTEST_SKIP() << "runs without a display";
    engine::Engine e;
    e.log().silence();
    ::testing::internal::CaptureStderr();
    auto desktop = app::Desktop::open(e, {});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(desktop);
    EXPECT_EQ(said, "brakenridge: no display (DISPLAY and WAYLAND_DISPLAY are unset): running headless\n");
    EXPECT_FALSE(e.system<engine::Screen>());  // nothing installed: the caller goes headless
}

}  // namespace
