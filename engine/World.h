#pragma once
// The live scene graph: every loaded object (the current scene and the survivors
// of earlier loads), in hierarchy order, plus the bookkeeping of run points:
// activation, the per-frame lists, and destruction at the end of the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Engine;
class Gui;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    // A new active root object of the current scene (or a child of `parent`).
    Object& createObject(std::string name, Object* parent = nullptr);
    // An object outside the world, for building scenes and templates; it joins with adopt().
    std::unique_ptr<Object> createDetached(std::string name);
    // Makes detached roots live, in order; created and enabled steps run inside the call.
    void adopt(std::vector<std::unique_ptr<Object>> roots);
    Object& adopt(std::unique_ptr<Object> root);

    // Destroyed things leave lookups, events and references at once; memory goes at frame end.
    void destroy(Object* object);
    void destroy(Component* component);
    // Destroys every root not kept across loads (a scene load).
    void destroySceneObjects();

    // --- Lookups, in hierarchy order, active objects only unless said ---
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    Object* findByName(std::string_view name) const;
    Component* findComponent(std::string_view typeName, bool includeInactive = false) const;
    std::vector<Component*> findComponents(std::string_view typeName, bool includeInactive = false) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        T* found = nullptr;
        visit([&](Object& o) {
            if (found || (!includeInactive && !o.activeInHierarchy())) return;
            found = o.getComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        visit([&](Object& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }
    // Every live object, depth first in hierarchy order (inactive ones too).
    void visit(const std::function<void(Object&)>& f) const;
    std::size_t objectCount() const;

    // --- Engine side ---
    // Joins components enabled since the last phase to the per-frame lists and runs their
    // before-first-frame step.
    void flushPending();
    void runPhysicsStep();
    void runFrame();
    void runAfterFrame();
    void runGui(Gui& gui);
    // Compacts the lists and frees what was destroyed during the frame.
    void endFrame();

    // Calls f on every active and enabled component of o; safe if f destroys things.
    template <class F>
    void forEachRunning(Object& o, F&& f) {
        std::vector<Component*> comps;
        comps.reserve(o.components().size());
        for (const auto& c : o.components()) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!o.activeInHierarchy() || o.destroyed()) return;
            if (c->running_ && !c->destroyed_ && c->object_ == &o) f(*c);
        }
    }
    void tap(Object& o) {
        forEachRunning(o, [](Component& c) { c.onTap(); });
    }

    // Object and component side.
    void propagateActivation(Object& object);
    void componentEnabledChanged(Component& c);
    void attach(Object& object, std::unique_ptr<Component> c, unsigned runMask);

private:
    friend class Object;
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void markDestroyed(Object& o);
    void queue(Component& c);
    template <class F>
    void runList(int index, F&& call);
    void setLive(Object& o, bool live);

    Engine& engine_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Component*> lists_[kRunListCount];
    std::vector<Component*> pending_;
    std::vector<std::unique_ptr<Object>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    bool listsDirty_ = false;
};

}  // namespace engine
