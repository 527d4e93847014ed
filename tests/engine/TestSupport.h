#pragma once
// Shared fixtures for engine tests: an engine over a temporary content folder and
// a component that records every run point it receives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Routine.h"

namespace testing_support {

using engine::Component;
using engine::Engine;
using engine::Object;

// Every Recorder appends "label:point" to the one journal of the test.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
public:
    std::string label = "r";
    int pings = 0;
    std::string said;
    engine::Ref<engine::Object> other;
    // Optional behaviour run inside a run point, keyed by point name.
    std::map<std::string, std::function<void(Recorder&)>> hooks;

    void note(const std::string& point) {
        journal().push_back(label + ":" + point);
        if (auto it = hooks.find(point); it != hooks.end()) it->second(*this);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("physics"); }
    void update() override { note("frame"); }
    void lateUpdate() override { note("after"); }
    void onDestroy() override { note("destroy"); }
    void onTap() override { note("tap"); }

    void Ping() {
        ++pings;
        note("Ping");
    }
    void Say(std::string text) {
        said = text;
        note("Say " + text);
    }
    void Count(int n) { pings += n; }
};

// Updates only: for checking that the per-frame lists skip what a type does not override.
class FrameOnly : public Component {
public:
    int frames = 0;
    void update() override { ++frames; }
};

inline void registerTestTypes(engine::TypeRegistry& r) {
    r.component<Recorder>("Recorder")
        .field("label", &Recorder::label)
        .field("pings", &Recorder::pings)
        .field("said", &Recorder::said)
        .field("other", &Recorder::other)
        .op("Ping", &Recorder::Ping)
        .op("Say", &Recorder::Say)
        .op("Count", &Recorder::Count);
    r.component<FrameOnly>("FrameOnly").field("frames", &FrameOnly::frames);
}

// A temporary content folder with files written by the test.
class TempContent {
public:
    TempContent() {
        dir_ = std::filesystem::temp_directory_path() /
               ("brk-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(counter()++) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "templates");
    }
    ~TempContent() { std::filesystem::remove_all(dir_); }
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative) << text;
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    static int& counter() {
        static int c = 0;
        return c;
    }
    std::filesystem::path dir_;
};

// An engine over a temporary content folder, with the test types registered.
struct EngineFixture : ::testing::Test {
    TempContent content;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        journal().clear();
        makeEngine();
    }
    void makeEngine() {
        engine::EngineConfig cfg;
        cfg.contentDir = content.dir();
        engine = std::make_unique<Engine>(cfg);
        engine->log().silence();
        registerTestTypes(engine->types());
    }
    // Writes scenes (name -> JSON) and the build list in the given order.
    void scenes(const std::vector<std::pair<std::string, std::string>>& list) {
        std::string build = "{\"scenes\": [";
        for (std::size_t i = 0; i < list.size(); ++i) {
            content.write("scenes/" + list[i].first + ".json", list[i].second);
            build += (i ? ", \"" : "\"") + list[i].first + "\"";
        }
        content.write("build.json", build + "]}");
        engine->content().loadBuildList();
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }
    template <class T = Recorder>
    T* find(const std::string& objectName) {
        Object* o = nullptr;
        engine->world().visit([&](Object& x) {
            if (!o && x.name() == objectName) o = &x;
        });
        return o ? o->getComponent<T>() : nullptr;
    }
    static std::vector<std::string> take() {
        auto j = journal();
        journal().clear();
        return j;
    }
};

}  // namespace testing_support
