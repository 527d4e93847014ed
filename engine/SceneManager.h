#pragma once
// Scene loading by name or build index. A load replaces every object except those
// kept across loads. Synchronous loads take effect at the end of the frame;
// asynchronous ones are parsed on a worker thread and activated on a later frame
// (with deterministic loads, on the next frame, waiting for the parse if needed).
// A scene that fails to load is reported and the current scene keeps running.

#include <future>
#include <optional>
#include <string>

#include "engine/Reflection.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Engine;

enum class LoadMode { Sync, Async };

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}
    ~SceneManager();

    void load(const std::string& name, LoadMode mode = LoadMode::Sync);
    void load(int buildIndex, LoadMode mode = LoadMode::Sync);
    void loadAsync(const std::string& name) { load(name, LoadMode::Async); }

    // Loads at once (start-up, tests). Returns false, with the error logged, on failure.
    bool loadNow(const std::string& name);

    const std::string& current() const { return current_; }
    int currentIndex() const;
    bool loadPending() const { return pending_.has_value(); }
    const std::string& lastError() const { return lastError_; }
    int loadsCompleted() const { return loadsCompleted_; }
    // Fog and ambient light of the loaded scene, from its "render" section.
    RenderSettings& renderSettings() { return renderSettings_; }

    // Engine side: applies a due load at the end of the frame.
    void endOfFrame();
    void setDeterministic(bool d) { deterministic_ = d; }

private:
    struct Pending {
        std::string name;
        std::string file;
        LoadMode mode;
        std::int64_t requestFrame;
        std::future<Json> parsed;  // async loads only
    };
    bool apply(const std::string& name, const std::string& file, const Json& doc);
    std::optional<std::string> fileOf(const std::string& name);

    Engine& engine_;
    std::optional<Pending> pending_;
    std::string current_;
    std::string lastError_;
    RenderSettings renderSettings_;
    int loadsCompleted_ = 0;
    bool deterministic_ = true;
};

}  // namespace engine
