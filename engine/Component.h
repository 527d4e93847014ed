#pragma once
// Base of every component. The engine calls the run points below; which of the
// per-frame ones a type overrides is found at compile time (runPointMask), so a
// component is only visited by the loops it takes part in.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Handle.h"

namespace engine {

class Object;
class Transform;
class Engine;
class World;
class Gui;
class Collider;
struct Collision;
struct TypeInfo;
class Routine;
class Time;
class Input;
class PrefStore;
class Log;
class Random;
class SceneManager;

class Component : public Handleable {
public:
    Component() = default;
    ~Component() override;

    Object& object() const;
    Transform& transform() const;
    Engine& engine() const;
    // Registered type, or nullptr for an unregistered (test-only) type.
    const TypeInfo* type() const { return type_; }
    std::string typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return running_; }
    bool destroyed() const { return destroyed_; }

    // --- Run points (public so their overrides can be detected) ---
    virtual void awake() {}  // created: once, when first active in the hierarchy, even if disabled
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}  // before the first physics step or frame, whichever comes first
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGui(Gui& gui) {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onCollisionEnter(const Collision& collision) {}
    virtual void onTap() {}
    virtual void onDestroy() {}

    // --- Services, for brevity in components ---
    Time& time() const;
    Input& input() const;
    PrefStore& prefs() const;
    Log& log() const;
    Random& random() const;
    SceneManager& scenes() const;
    World& world() const;

    // Calls this component's own operation `op` after `seconds` of scaled time.
    void invoke(const std::string& op, float seconds);
    void cancelInvoke(const std::string& op = {});
    // Starts a timed routine owned by this component; it runs at once up to its first wait.
    void startRoutine(Routine routine);
    void stopAllRoutines();

private:
    friend class World;
    friend class Object;
    friend class Scheduler;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    unsigned runMask_ = 0;
    unsigned listedMask_ = 0;  // which per-frame lists hold this component
    int routineCount_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;  // active and enabled, with its enable step done
    bool queued_ = false;   // waiting to join the per-frame lists
    bool destroyed_ = false;
};

enum RunPoint : unsigned {
    kRunPhysicsStep = 1u << 0,
    kRunFrame = 1u << 1,
    kRunAfterFrame = 1u << 2,
    kRunGui = 1u << 3,
};
constexpr int kRunListCount = 4;

template <class T>
constexpr unsigned runPointMask() {
    static_assert(std::is_base_of_v<Component, T>);
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= kRunPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kRunFrame;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= kRunAfterFrame;
    if constexpr (!std::is_same_v<decltype(&T::onGui), void (Component::*)(Gui&)>) m |= kRunGui;
    return m;
}

}  // namespace engine
