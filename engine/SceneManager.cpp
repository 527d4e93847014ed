/*
 * Turns a scene request into live objects. load() only checks the name and records one pending
 * request; endOfFrame() later obtains its JSON and hands it to apply(), while loadNow() reads and
 * applies at once. apply() builds the whole scene before it touches the world, so a LoadError
 * leaves the running scene in place and its text in lastError_.
 */
#include "engine/SceneManager.h"

#include <chrono>

#include "engine/Engine.h"
#include "engine/SceneBuilder.h"

namespace engine {

SceneManager::~SceneManager() {
    // The parse task holds a raw Content pointer, so it must end before this manager goes. A Sync
    // request has no valid future to wait for.
    if (pending_ && pending_->parsed.valid()) pending_->parsed.wait();
}

std::optional<std::string> SceneManager::fileOf(const std::string& name) {
    const int i = engine_.content().sceneIndex(name);
    if (i < 0) return std::nullopt;
    return engine_.content().scenes()[static_cast<std::size_t>(i)].file;
}

void SceneManager::load(const std::string& name, LoadMode mode) {
    auto file = fileOf(name);
    if (!file) {
        lastError_ = "scene '" + name + "' is not in the build list";
        engine_.log().warn(lastError_);
        return;
    }
    if (pending_ && pending_->parsed.valid()) pending_->parsed.wait();  // a newer request wins
    // Between frames currentFrame() is the coming frame. An async request made after frame 4
    // stores 5, so endOfFrame() passes it over in frame 5 and can activate it in frame 6.
    Pending p{name, *file, mode, engine_.time().currentFrame(), {}};
    if (mode == LoadMode::Async) {
        const Content* content = &engine_.content();
        p.parsed = std::async(std::launch::async, [content, f = *file] { return content->readJson(f); });
    }
    pending_ = std::move(p);
}

void SceneManager::load(int buildIndex, LoadMode mode) {
    const auto& scenes = engine_.content().scenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        lastError_ = "no scene with build index " + std::to_string(buildIndex);
        engine_.log().warn(lastError_);
        return;
    }
    load(scenes[static_cast<std::size_t>(buildIndex)].name, mode);
}

int SceneManager::currentIndex() const { return engine_.content().sceneIndex(current_); }

bool SceneManager::loadNow(const std::string& name) {
    auto file = fileOf(name);
    if (!file) {
        lastError_ = "scene '" + name + "' is not in the build list";
        engine_.log().warn(lastError_);
        return false;
    }
    try {
        return apply(name, *file, engine_.content().readJson(*file));
    } catch (const LoadError& e) {
        lastError_ = e.what();
        engine_.log().warn(lastError_);
        return false;
    }
}

void SceneManager::endOfFrame() {
    if (!pending_) return;
    Pending& p = *pending_;
    Json doc;
    try {
        if (p.mode == LoadMode::Sync) {
            doc = engine_.content().readJson(p.file);
        } else {
            if (engine_.time().frameCount() <= p.requestFrame) return;  // activates on a later frame
            // Deterministic loads skip this poll and block in get(), so the frame of activation
            // does not depend on how fast the worker is.
            if (!deterministic_ && p.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return;
            // get() rethrows what the worker threw, so a failed async parse ends in the same
            // handler as a sync one.
            doc = p.parsed.get();
        }
    } catch (const LoadError& e) {
        lastError_ = e.what();
        engine_.log().warn(lastError_);
        pending_.reset();
        return;
    }
    // p points into pending_, so the strings are copied before the reset. Resetting before apply()
    // keeps a load() requested by a callback of the new scene.
    const std::string name = p.name, file = p.file;
    pending_.reset();
    apply(name, file, doc);
}

bool SceneManager::apply(const std::string& name, const std::string& file, const Json& doc) {
    std::vector<std::unique_ptr<Object>> roots;
    RenderSettings render;
    try {
        SceneBuilder builder(engine_, file);
        roots = builder.buildScene(doc);
        const auto section = doc.is_object() ? doc.find("render") : doc.end();
        render = RenderSettings::fromScene(section == doc.end() ? nullptr : &*section, file, builder);
    } catch (const LoadError& e) {
        // The scene that was running keeps running.
        lastError_ = e.what();
        engine_.log().warn(lastError_);
        return false;
    }
    World& world = engine_.world();
    world.destroySceneObjects();
    // Frees the destroyed objects and purges their run list entries before the new roots arrive.
    world.endFrame();
    // Set before adopt(), whose awake() callbacks then already see the new name and render
    // settings.
    current_ = name;
    ++loadsCompleted_;
    renderSettings_ = render;
    world.adopt(std::move(roots));
    engine_.sceneLoaded();
    return true;
}

}  // namespace engine
