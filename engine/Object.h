#pragma once
// A scene object: name, tag, layer, own active flag, a transform, ordered children
// (owned) and components (owned). It is active in the hierarchy when it and all
// its ancestors are active and it lives in the world (not in a staging area).

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace engine {

class World;
class Engine;

class Object : public Handleable {
public:
    Object(World& world, std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs created / enabled (or disabled) steps of the affected components inside the call.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    Engine& engine() const;
    bool destroyed() const { return destroyed_; }
    bool live() const { return live_; }
    bool survivesLoads() const { return survivesLoads_; }
    // Keeps this object's root (and so this object) across scene loads.
    void keepAcrossLoads();

    // --- Components ---
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attachComponent(std::move(c), runPointMask<T>());
        return ref;
    }
    // Attaches a component made elsewhere (the type registry's factory).
    Component& attachComponent(std::unique_ptr<Component> c, unsigned runMask);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // By registered type name; finds subclasses of that type too.
    Component* getComponent(std::string_view typeName) const;
    // On this object or its descendants, depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // --- Hierarchy ---
    Object* parent() const { return parent_; }
    Object* root();
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object* child(int index) const;
    int childCount() const { return static_cast<int>(children_.size()); }
    int siblingIndex() const;
    // Moves this object under `parent` (nullptr: a root of the world), last among its siblings.
    void setParent(Object* parent, bool keepWorldPose = true);
    // Depth first, this object first.
    template <class F>
    void forEachInSubtree(F&& f) {
        f(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInSubtree(f);
    }

private:
    friend class World;
    friend class Transform;
    friend class SceneBuilder;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && live_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    bool survivesLoads_ = false;
    Transform transform_;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
