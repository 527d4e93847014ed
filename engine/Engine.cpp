/*
 * Drives the engine's parts through a frame and turns templates into live objects. Each frame
 * hands pointer events to the systems, converts elapsed time into fixed physics steps, then runs
 * the world, scheduler, rendering and GUI before the end-of-frame work. Template building serves
 * two paths: the checker installed in the constructor builds a trial root to record its pose, and
 * instantiate builds a root that the world adopts.
 */
#include "engine/Engine.h"

#include "engine/EngineTypes.h"
#include "engine/SceneBuilder.h"

namespace engine {

Engine::Engine(EngineConfig config, std::unique_ptr<PrefStore> prefs)
    : random_(config.seed),
      prefs_(prefs ? std::move(prefs) : std::make_unique<MemoryPrefStore>()),
      content_(config.contentDir),
      scheduler_(*this),
      world_(*this),
      scenes_(*this) {
    scenes_.setDeterministic(config.deterministicLoads);
    registerEngineTypes(types_);
    // A template is built once when first used, so its faults fail the scene that uses it.
    content_.setTemplateChecker([this](TemplateAsset& t) {
        // The built root is discarded when the lambda returns; only its pose is kept, as the
        // default for later copies. A LoadError from the build passes through loadTemplate to the
        // caller.
        SceneBuilder builder(*this, t.file);
        auto root = builder.buildTemplate(t);
        t.position = root->transform().localPosition();
        t.rotation = root->transform().localRotation();
        t.scale = root->transform().localScale();
    });
}

Engine::~Engine() {
    // Every component gets its disabled and destroyed steps while the systems still exist.
    scheduler_.clear();
    // Plain pointers are collected first so that the destroy loop does not iterate over roots()
    // while objects are being destroyed.
    std::vector<Object*> roots;
    for (const auto& r : world_.roots()) roots.push_back(r.get());
    for (Object* r : roots) world_.destroy(r);
    world_.endFrame();
    // Drops whatever the disabled and destroyed steps scheduled.
    scheduler_.clear();
}

void Engine::setPrefs(std::unique_ptr<PrefStore> prefs) {
    // A null store is ignored, because prefs() dereferences the pointer without a test.
    if (prefs) prefs_ = std::move(prefs);
}

void Engine::frame(double realDelta) {
    time_.beginFrame(realDelta);

    // Systems are asked in order, and the first whose pointer() returns true ends the search for
    // that event.
    for (const PointerEvent& e : input_.takePointerEvents())
        for (std::size_t i = 0; i < systems_.size(); ++i)  // index loops: a system may install another
            if (systems_[i]->pointer(e)) break;

    physicsPhase();
    world_.runFrame();
    scheduler_.run();
    world_.runAfterFrame();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
    gui_->beginFrame();
    world_.runGui(*gui_);

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame();
    world_.endFrame();
    scenes_.endOfFrame();
    time_.endFrame();
}

void Engine::physicsPhase() {
    accumulator_ += time_.frameTime();
    // A frame may run no step or several. At 2.5 steps of time per frame, the first runs two and
    // the next runs three. The small tolerance counts a sum that rounding left just under a full
    // step.
    while (accumulator_ + 1e-9 >= Time::kPhysicsStep) {
        accumulator_ -= Time::kPhysicsStep;
        time_.setInPhysicsStep(true);
        world_.runPhysicsStep();
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(Time::kPhysicsStep);
        time_.setInPhysicsStep(false);
        ++physicsSteps_;
    }
}

void Engine::sceneLoaded() {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneLoaded();
}

Object* Engine::instantiate(const TemplateRef& t) {
    if (!t) {
        log_.warn("cannot copy an empty template");
        return nullptr;
    }
    return instantiate(t, t->position, t->rotation);
}

Object* Engine::instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation) {
    if (!t) {
        log_.warn("cannot copy an empty template");
        return nullptr;
    }
    std::unique_ptr<Object> root;
    try {
        SceneBuilder builder(*this, t->file);
        root = builder.buildTemplate(*t);
    } catch (const LoadError& e) {
        log_.warn(e.what());
        return nullptr;
    }
    // The root gets its pose before the world adopts it. Scale comes from the asset, so a change
    // made there in memory reaches new copies.
    root->transform().setLocalPosition(position);
    root->transform().setLocalRotation(rotation);
    root->transform().setLocalScale(t->scale);
    return &world_.adopt(std::move(root));
}

}  // namespace engine
