// One frame of a stunt course at 1280 x 720: a fogged ground under a shadowing
// sun, 400 props of four meshes (crates, barrels, ramps, checkpoint rings), a canvas with a title
// and buttons. Ours draws the props instanced, one call per mesh; the baseline draws them one call
// per prop, as a plain renderer would. Both wait for the GPU (llvmpipe in CI) to finish the frame.
// Runs in an X window when there is a display (xvfb-run), otherwise offscreen.

#include <memory>

#include "BenchRatio.h"
#include "BenchWindow.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/window/SdlWindow.h"

namespace {

using engine::Vec3;

constexpr int kProps = 400;

platform::window::SdlWindow& context() { return benchWindow("bench_render"); }

struct Course {
    engine::Engine e;
    std::unique_ptr<platform::render::Renderer> renderer;

    Course() {
        e.log().silence();
        e.addSystem(std::make_unique<engine::Screen>(1280, 720));
        e.addSystem(std::make_unique<engine::UiSystem>(e));
        auto& rs = e.scenes().renderSettings();
        rs.fog = true;
        rs.fogMode = engine::FogMode::Linear;
        rs.fogStart = 30.f;
        rs.fogEnd = 180.f;

        auto& eye = e.world().createObject("Eye");
        eye.setTag(engine::Camera::kMainCameraTag);
        eye.transform().setLocalPosition({0.f, 6.f, -20.f});
        eye.transform().setLocalRotation(engine::fromEuler({12.f, 0.f, 0.f}));
        eye.addComponent<engine::Camera>().farClipPlane = 400.f;
        auto& sun = e.world().createObject("Sun");
        sun.transform().setLocalRotation(engine::fromEuler({45.f, -40.f, 0.f}));
        sun.addComponent<engine::Light>().shadows = true;

        auto& ground = e.world().createObject("Ground");
        ground.addComponent<engine::MeshFilter>().setSharedMesh(engine::primitives::plane(400.f, 400.f, 20));
        ground.addComponent<engine::MeshRenderer>().color = {0.35f, 0.55f, 0.3f, 1.f};
        // Crates, barrels and ramps, with a checkpoint ring every 40 props.
        const engine::MeshRef shapes[] = {
            engine::primitives::box({2.f, 2.f, 2.f}), engine::primitives::cylinder(0.6f, 1.6f, 16),
            engine::primitives::ramp({4.f, 1.5f, 6.f}), engine::primitives::ring(3.f, 0.3f)};
        for (int i = 0; i < kProps; ++i) {
            const int shape = i % 40 == 39 ? 3 : i % 3;
            auto& o = e.world().createObject("Prop");
            // A course winding away from the start, props on both sides.
            const float along = float(i / 2) * 1.6f, side = (i % 2 ? 1.f : -1.f) * (6.f + float(i % 7));
            o.transform().setLocalPosition({side + std::sin(along * 0.05f) * 20.f, 1.f, along});
            o.transform().setLocalRotation(engine::fromEuler({0.f, float(i * 37 % 360), 0.f}));
            o.addComponent<engine::MeshFilter>().setSharedMesh(shapes[shape]);
            auto& r = o.addComponent<engine::MeshRenderer>();
            r.color = {0.3f + 0.6f * float(i % 5) / 4.f, 0.3f, 0.8f - 0.5f * float(i % 3) / 2.f, 1.f};
            if (shape == 3) r.emission = {0.5f, 0.4f, 0.f, 1.f};
        }

        auto& canvas = e.world().createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        const auto widget = [&](const char* name, engine::Vec2 at, engine::Vec2 size) -> engine::Object& {
            auto& o = e.world().createObject(name, &canvas);
            auto& rt = o.addComponent<engine::RectTransform>();
            rt.anchoredPosition = at;
            rt.sizeDelta = size;
            rt.refresh();
            return o;
        };
        auto& title = widget("Title", {0.f, 200.f}, {400.f, 50.f});
        title.addComponent<engine::Text>().text = "Level 3   01:24   120";
        for (int i = 0; i < 4; ++i) {
            auto& b = widget("Button", {-300.f + 200.f * float(i), -200.f}, {150.f, 50.f});
            b.addComponent<engine::Image>().color = {0.1f, 0.4f, 0.85f, 1.f};
            b.addComponent<engine::Button>();
            auto& label = widget("Label", {0.f, 0.f}, {150.f, 50.f});
            label.setParent(&b, false);
            label.addComponent<engine::Text>().text = "Button";
        }
        context().makeCurrent();
        renderer =
            std::make_unique<platform::render::Renderer>(e, platform::render::RenderOptions{context().gles(), -1, -1});
        e.frame(1.0 / 60.0);
    }
};

void frames(benchmark::State& state, bool batching) {
    Course c;
    c.renderer->scene().setBatching(batching);
    for (int i = 0; i < 3; ++i) c.renderer->drawFrame();  // uploads and warm caches
    glFinish();
    for (auto _ : state) {
        c.renderer->drawFrame();
        glFinish();
    }
    const auto& s = c.renderer->scene().stats();
    state.counters["draw calls"] = s.drawCalls;
    state.counters["drawn"] = s.drawn;
}

void BM_CourseFrame_ours(benchmark::State& state) {
    frames(state, true);
}
void BM_CourseFrame_baseline(benchmark::State& state) {
    frames(state, false);
}

}  // namespace

BENCHMARK(BM_CourseFrame_ours)->Name("CourseFrame1280x720/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CourseFrame_baseline)->Name("CourseFrame1280x720/baseline")->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv);
}
