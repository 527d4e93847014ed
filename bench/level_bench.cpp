// Frames of the game's own scenes at 1280 x 720: the desktop tests' fixture scene, and real
// courses with the autopilot driving vehicle 1 to a few points along level 5 (the most props) and
// level 8 (the city), each view then drawn again and again. Ours draws opaque props instanced;
// the baseline draws one call per prop. Both wait for the GPU (llvmpipe in CI) to finish the
// frame; CPU time counts every thread, since a software rasteriser's own threads do most of the
// work. Runs in an X window when there is a display (xvfb-run), otherwise offscreen.

#include <memory>

#include "BenchRatio.h"
#include "BenchWindow.h"
#include "app/Ads.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/os/OsServices.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/play/Autopilot.h"
#include "platform/input/InputControls.h"
#include "platform/physics/BulletPhysics.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/window/SdlWindow.h"

namespace {

platform::window::SdlWindow& context() { return benchWindow("bench_level"); }

// A scene of a content folder, `frames` frames in; with a level, driven there by the autopilot.
struct Scene {
    std::unique_ptr<engine::Engine> e;
    std::unique_ptr<platform::render::Renderer> renderer;

    Scene(const char* content, const char* scene, int level, int frames) {
        engine::EngineConfig cfg;
        cfg.contentDir = content;
        cfg.deterministicLoads = true;
        e = std::make_unique<engine::Engine>(cfg);
        e->log().silence();
        e->addSystem(platform::makeBulletPhysics(*e));
        e->addSystem(std::make_unique<engine::Screen>(1280, 720));
        e->addSystem(std::make_unique<engine::UiSystem>(*e));
        e->addSystem(std::make_unique<engine::AudioSystem>(*e));
        e->addSystem(std::make_unique<engine::RecordingOs>(*e));
        app::installAds(*e, {});
        game::registerGameTypes(e->types());
        platform::input::registerInputTypes(e->types());
        e->content().loadBuildList();
        if (level > 0) {
            e->prefs().setInt("modeSelect", 1);
            e->prefs().setInt("Level", level);
            e->prefs().setInt("Vehicle", 1);
        }
        if (!e->scenes().loadNow(scene)) {
            std::fprintf(stderr, "bench_level: %s\n", e->scenes().lastError().c_str());
            std::exit(1);
        }
        for (int i = 0; i < 2; ++i) e->frame(1.0 / 60.0);
        if (level > 0) e->addSystem(std::make_unique<game::Autopilot>(*e)).setEnabled(true);
        for (int i = 0; i < frames; ++i) e->frame(1.0 / 60.0);
        context().makeCurrent();
        renderer = std::make_unique<platform::render::Renderer>(
            *e, platform::render::RenderOptions{context().gles(), -1, -1});
    }
};

void frames(benchmark::State& state, Scene& s, bool batching) {
    s.renderer->scene().setBatching(batching);
    for (int i = 0; i < 3; ++i) s.renderer->drawFrame();  // uploads and warm caches
    glFinish();
    for (auto _ : state) {
        s.renderer->drawFrame();
        glFinish();
    }
    const auto& stats = s.renderer->scene().stats();
    state.counters["draw calls"] = stats.drawCalls;
    state.counters["drawn"] = stats.drawn;
    state.counters["casters"] = stats.shadowCasters;
}

void level(benchmark::State& state, bool batching) {
    Scene s(BRK_CONTENT_DIR, "GamePlay", int(state.range(0)), int(state.range(1)));
    frames(state, s, batching);
}
void fixture(benchmark::State& state, bool batching) {
    Scene s(BRK_DESKTOP_CONTENT, "Fixture", 0, 1);
    frames(state, s, batching);
}

void BM_LevelFrame_ours(benchmark::State& state) {
    level(state, true);
}
void BM_LevelFrame_baseline(benchmark::State& state) {
    level(state, false);
}
void BM_FixtureFrame_ours(benchmark::State& state) {
    fixture(state, true);
}
void BM_FixtureFrame_baseline(benchmark::State& state) {
    fixture(state, false);
}

// Level, then frames of driving before the view is drawn.
void points(benchmark::internal::Benchmark* b) {
    b->ArgNames({"level", "frames"});
    for (const int level : {5, 8})
        for (const int at : {600, 2400, 4200}) b->Args({level, at});
}

}  // namespace

#define BRK_FRAME_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0)

BRK_FRAME_BENCH(BM_FixtureFrame_ours, "FixtureFrame1280x720/ours");
BRK_FRAME_BENCH(BM_FixtureFrame_baseline, "FixtureFrame1280x720/baseline");
BRK_FRAME_BENCH(BM_LevelFrame_ours, "LevelFrame1280x720/ours")->Apply(points);
BRK_FRAME_BENCH(BM_LevelFrame_baseline, "LevelFrame1280x720/baseline")->Apply(points);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv);
}
