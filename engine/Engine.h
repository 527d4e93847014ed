#pragma once
// The engine: owns the world, the clocks, input, the preference store, the log,
// the type registry, content and scenes, and runs one frame in this order:
// input -> physics steps (components, then simulation and contacts) -> every frame
// -> due delayed calls and routines -> after updates -> render and GUI -> end of
// frame (destructions, a pending scene load).

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Content.h"
#include "engine/Gui.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Reflection.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/System.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

struct EngineConfig {
    std::filesystem::path contentDir = "content";
    std::uint64_t seed = 1;
    // Asynchronous loads activate on the next frame, waiting for the parse (headless runs).
    bool deterministicLoads = true;
};

class Engine {
public:
    // Types are registered on types() before the first scene loads.
    explicit Engine(EngineConfig config = {}, std::unique_ptr<PrefStore> prefs = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    TypeRegistry& types() { return types_; }
    Log& log() { return log_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    PrefStore& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<PrefStore> prefs);
    Random& random() { return random_; }
    World& world() { return world_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    Content& content() { return content_; }
    Gui& gui() { return *gui_; }
    void setGui(Gui* gui) { gui_ = gui ? gui : &recordingGui_; }
    RecordingGui& recordingGui() { return recordingGui_; }

    // Systems run in the order added.
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Runs one frame that took `realDelta` seconds of real time.
    void frame(double realDelta);

    // A copy of a template as a root of the current scene, at the template's current
    // pose or the given one. Created and enabled steps run inside the call.
    Object* instantiate(const TemplateRef& t);
    Object* instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Tells the systems that a scene load replaced the scene objects.
    void sceneLoaded();

    // Physics steps taken so far; the accumulator carries what is left over.
    std::int64_t physicsSteps() const { return physicsSteps_; }

private:
    void physicsPhase();

    TypeRegistry types_;
    Log log_;
    Time time_;
    Input input_;
    Random random_;
    std::unique_ptr<PrefStore> prefs_;
    Content content_;
    RecordingGui recordingGui_;
    Gui* gui_ = &recordingGui_;
    std::vector<std::unique_ptr<System>> systems_;
    // Declared last among the owners of components so it is destroyed first.
    Scheduler scheduler_;
    World world_;
    SceneManager scenes_;
    double accumulator_ = 0.0;
    std::int64_t physicsSteps_ = 0;
    bool quitRequested_ = false;
};

}  // namespace engine
