#pragma once
// Drawing in tests: one GL context for the whole test program (an X window
// under Xvfb, or SDL's offscreen driver when there is no X server), a renderer
// per engine, and pixel reading with the origin at the bottom left.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Screen.h"
#include "engine/ui/UiSystem.h"
#include "platform/input/InputControls.h"
#include "platform/render/Renderer.h"
#include "platform/window/SdlWindow.h"
#include "tests/engine/TestSupport.h"

namespace gl_support {

inline platform::window::SdlWindow* context() {
    static std::unique_ptr<platform::window::SdlWindow> window = [] {
        platform::window::WindowOptions o;
        o.width = 320;
        o.height = 180;
        o.offscreen = !platform::window::displayConfigured();
        std::string error;
        auto w = platform::window::SdlWindow::open(o, error);
        if (!w) ADD_FAILURE() << "no GL context: " << error;
        return w;
    }();
    return window.get();
}

struct Rgb {
    int r, g, b;
};

inline Rgb at(const platform::render::FrameImage& img, int x, int yFromBottom) {
    x = std::clamp(x, 0, img.width - 1);
    const int y = std::clamp(img.height - 1 - yFromBottom, 0, img.height - 1);
    const std::size_t i = (std::size_t(y) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// An engine over a temporary content folder with a screen, UI input and a renderer.
struct GlFixture : testing_support::EngineFixture {
    std::unique_ptr<platform::render::Renderer> renderer;
    int width = 640, height = 360;
    int shots_ = 0;

    void SetUp() override {
        testing_support::EngineFixture::SetUp();
        if (!context()) GTEST_SKIP() << "no GL context";
        context()->makeCurrent();
        platform::input::registerInputTypes(engine->types());
        engine->addSystem(std::make_unique<engine::Screen>(width, height));
        engine->addSystem(std::make_unique<engine::UiSystem>(*engine));
    }
    void TearDown() override { renderer.reset(); }
    platform::render::Renderer& draw() {
        if (!renderer)
            renderer = std::make_unique<platform::render::Renderer>(
                *engine, platform::render::RenderOptions{context()->gles(), 0, 1024});
        renderer->drawFrame();
        return *renderer;
    }
    // With BRK_TEST_SHOTS set to a folder, every frame a test reads is kept there to look at.
    platform::render::FrameImage image() {
        auto img = draw().readFrame();
        if (const char* dir = std::getenv("BRK_TEST_SHOTS"); dir && *dir) {
            const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string error;
            platform::render::writePng(
                std::filesystem::path(dir) / (std::string(t->name()) + "-" + std::to_string(shots_++) + ".png"), img,
                error);
        }
        return img;
    }
    bool load(const std::string& json) {
        scenes({{"S", json}});
        return engine->scenes().loadNow("S");
    }
};

}  // namespace gl_support
