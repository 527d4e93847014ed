/*
 * Owns the object tree and takes components through awake, enable, start, the per-frame calls,
 * disable and destroy. propagateActivation() spreads the active state downwards and queues
 * components that begin to run; flushPending() lists and starts them before the next run point.
 * Destroyed items leave the tree at once, but their memory is parked, because run lists and
 * snapshots still hold raw pointers. endFrame() purges the lists and then frees that memory, so it
 * must not be called while a list is being walked.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Gui.h"

namespace engine {

namespace {
constexpr int kListPhysics = 0;
constexpr int kListFrame = 1;
constexpr int kListAfterFrame = 2;
constexpr int kListGui = 3;
// Entry i is the mask bit of lists_[i], so the order must follow the constants above.
constexpr unsigned kListBits[kRunListCount] = {kRunPhysicsStep, kRunFrame, kRunAfterFrame, kRunGui};
}  // namespace

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
    // Engine shutdown: no run points, just free everything.
    for (auto& l : lists_) l.clear();
    pending_.clear();
    roots_.clear();
    deadComponents_.clear();
    deadObjects_.clear();
}

Object& World::createObject(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *o;
    if (parent) {
        o->parent_ = parent;
        // A child made under a parent that is not live stays inactive until adopt() brings in the
        // whole tree.
        o->live_ = parent->live_;
        parent->children_.push_back(std::move(o));
    } else {
        o->live_ = true;
        roots_.push_back(std::move(o));
    }
    propagateActivation(ref);
    return ref;
}

// The object is not in roots_, so no lookup or activation reaches it until it is adopted.
std::unique_ptr<Object> World::createDetached(std::string name) {
    return std::make_unique<Object>(*this, std::move(name));
}

void World::setLive(Object& o, bool live) {
    o.live_ = live;
    for (auto& c : o.children_) setLive(*c, live);
}

void World::adopt(std::vector<std::unique_ptr<Object>> roots) {
    // All roots join the tree before the first one is activated. An awake() can thus reach the
    // other roots, though those still to come are inactive and found only by lookups that include
    // inactive objects.
    std::vector<Object*> added;
    added.reserve(roots.size());
    for (auto& r : roots) {
        r->parent_ = nullptr;
        setLive(*r, true);
        added.push_back(r.get());
        roots_.push_back(std::move(r));
    }
    for (Object* o : added)
        if (!o->destroyed_) propagateActivation(*o);
}

Object& World::adopt(std::unique_ptr<Object> root) {
    Object& ref = *root;
    std::vector<std::unique_ptr<Object>> one;
    one.push_back(std::move(root));
    adopt(std::move(one));
    return ref;
}

void World::attach(Object& object, std::unique_ptr<Component> c, unsigned runMask) {
    c->object_ = &object;
    c->runMask_ = runMask;
    if (!c->type_) c->type_ = engine_.types().find(typeid(*c));
    Component& ref = *c;
    object.components_.push_back(std::move(c));
    // The component is in the object's list before it wakes. On an inactive object, awake() waits
    // until the object first becomes active.
    if (object.activeInHierarchy_) activateComponent(ref);
}

// --- Activation ---------------------------------------------------------------

void World::propagateActivation(Object& o) {
    // A root has no parent to ask, so live_ stands in for one.
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : o.live_;
    const bool should = parentActive && o.activeSelf_ && !o.destroyed_;
    if (should == o.activeInHierarchy_) return;
    // Set before the callbacks, so they see the new state and a nested call compares against it.
    o.activeInHierarchy_ = should;

    // Callbacks may add, remove or destroy components and children: walk snapshots
    // and re-check ownership and state before each step.
    std::vector<Component*> comps;
    comps.reserve(o.components_.size());
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->object_ != &o || c->destroyed_) continue;
        if (o.activeInHierarchy_ != should) break;  // a callback flipped the object back
        if (should)
            activateComponent(*c);
        else
            deactivateComponent(*c);
    }
    if (!should) {
        // Routines depend on the object being active, not on the enabled flag, so disabled
        // components are covered here as well.
        for (Component* c : comps)
            if (c->object_ == &o && c->routineCount_ > 0) engine_.scheduler().stopRoutines(*c);
    }

    std::vector<Object*> kids;
    kids.reserve(o.children_.size());
    for (auto& ch : o.children_) kids.push_back(ch.get());
    for (Object* ch : kids)
        if (ch->parent_ == &o && !ch->destroyed_) propagateActivation(*ch);
}

void World::activateComponent(Component& c) {
    // Runs once, when the object is first active, even if the component itself is disabled.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Checked after awake(), which may have disabled or destroyed the component or switched its
    // object off.
    if (c.enabled_ && !c.running_ && !c.destroyed_ && c.object_->activeInHierarchy_) {
        c.running_ = true;
        c.onEnable();
        if (c.running_) queue(c);
    }
}

void World::deactivateComponent(Component& c) {
    if (!c.running_) return;
    // Cleared before onDisable(), so a nested call returns early. The stale run list entry is
    // skipped by runList() and removed in endFrame().
    c.running_ = false;
    listsDirty_ = true;
    c.onDisable();
}

void World::componentEnabledChanged(Component& c) {
    if (!c.object_->activeInHierarchy_) return;
    if (c.enabled_)
        activateComponent(c);
    else
        deactivateComponent(c);
}

void World::queue(Component& c) {
    // Keeps a component that is toggled several times before a flush from being queued twice.
    if (c.queued_) return;
    c.queued_ = true;
    pending_.push_back(&c);
}

// --- Destruction ----------------------------------------------------------------

void World::markDestroyed(Object& o) {
    o.destroyed_ = true;
    for (auto& ch : o.children_) markDestroyed(*ch);
}

void World::destroy(Object* object) {
    if (!object || object->destroyed_) return;
    Object& o = *object;
    // Marks the whole subtree before any callback runs, so a callback that destroys an object
    // inside it returns at once.
    markDestroyed(o);
    // Disabled steps first (the object no longer counts as active), then destroyed steps.
    std::vector<Object*> subtree;
    o.forEachInSubtree([&](Object& x) { subtree.push_back(&x); });
    for (Object* x : subtree) {
        if (!x->activeInHierarchy_) continue;
        x->activeInHierarchy_ = false;
        std::vector<Component*> comps;
        for (auto& c : x->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->object_ != x) continue;
            deactivateComponent(*c);
            if (c->routineCount_ > 0) engine_.scheduler().stopRoutines(*c);
        }
    }
    // Callbacks above may have added children; take the subtree again.
    subtree.clear();
    o.forEachInSubtree([&](Object& x) {
        x.destroyed_ = true;
        subtree.push_back(&x);
    });
    for (Object* x : subtree) {
        std::vector<Component*> comps;
        for (auto& c : x->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            // A callback may have destroyed this component on its own; its onDestroy() has then
            // already run.
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->routineCount_ > 0) engine_.scheduler().stopRoutines(*c);
            // Only a component that has woken gets onDestroy(). Its handles are dropped
            // afterwards, so they still work inside the callback.
            if (c->awoken_) c->onDestroy();
            c->invalidateHandles();
        }
        x->transform_.invalidateHandles();
        x->invalidateHandles();
    }
    listsDirty_ = true;

    // Leave the hierarchy now; the memory goes at the end of the frame.
    auto& owner = o.parent_ ? o.parent_->children_ : roots_;
    // Searched for only now, because the callbacks may have changed this list. The moved pointer
    // owns the children, so the subtree is freed with it.
    auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& p) { return p.get() == &o; });
    if (it != owner.end()) {
        deadObjects_.push_back(std::move(*it));
        owner.erase(it);
    }
}

void World::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    Component& c = *component;
    deactivateComponent(c);
    c.destroyed_ = true;
    if (c.routineCount_ > 0) engine_.scheduler().stopRoutines(c);
    if (c.awoken_) c.onDestroy();
    c.invalidateHandles();
    listsDirty_ = true;
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // The caller may be one of this component's own methods, so the memory must outlast the
        // call.
        deadComponents_.push_back(std::move(*it));
        list.erase(it);
    }
}

void World::destroySceneObjects() {
    // A snapshot, since destroy() edits roots_. A root already destroyed by an earlier callback is
    // still readable, and destroy() ignores it.
    std::vector<Object*> doomed;
    for (auto& r : roots_)
        if (!r->survivesLoads_) doomed.push_back(r.get());
    for (Object* o : doomed) destroy(o);
}

// --- Lookups --------------------------------------------------------------------

void World::visit(const std::function<void(Object&)>& f) const {
    // Index loops: a visitor may create objects (they are visited or not, never invalid).
    std::function<void(Object&)> walk = [&](Object& o) {
        // Parents come before their children and roots go in order, which decides the match that
        // the single-result lookups return.
        f(o);
        for (std::size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
    };
    for (std::size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

std::size_t World::objectCount() const {
    std::size_t n = 0;
    visit([&](Object&) { ++n; });
    return n;
}

Object* World::findWithTag(std::string_view tag) const {
    Object* found = nullptr;
    visit([&](Object& o) {
        // visit() cannot stop early, so testing found is what keeps the first match.
        if (!found && o.activeInHierarchy_ && o.tag_ == tag) found = &o;
    });
    return found;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    visit([&](Object& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

Object* World::findByName(std::string_view name) const {
    Object* found = nullptr;
    visit([&](Object& o) {
        if (!found && o.activeInHierarchy_ && o.name_ == name) found = &o;
    });
    return found;
}

Component* World::findComponent(std::string_view typeName, bool includeInactive) const {
    const TypeInfo* t = engine_.types().find(typeName);
    if (!t) return nullptr;
    Component* found = nullptr;
    visit([&](Object& o) {
        // includeInactive concerns the object only; a disabled component on an active object is
        // found either way.
        if (found || (!includeInactive && !o.activeInHierarchy_)) return;
        for (auto& c : o.components_)
            if (c->type_ && c->type_->isA(*t)) {
                found = c.get();
                return;
            }
    });
    return found;
}

std::vector<Component*> World::findComponents(std::string_view typeName, bool includeInactive) const {
    std::vector<Component*> out;
    const TypeInfo* t = engine_.types().find(typeName);
    if (!t) return out;
    visit([&](Object& o) {
        if (!includeInactive && !o.activeInHierarchy_) return;
        for (auto& c : o.components_)
            if (c->type_ && c->type_->isA(*t)) out.push_back(c.get());
    });
    return out;
}

// --- Run points -------------------------------------------------------------------

void World::flushPending() {
    // Before-first-frame steps may enable more components: repeat until settled.
    for (int round = 0; round < 64 && !pending_.empty(); ++round) {
        std::vector<Component*> batch;
        // The swap leaves pending_ empty for components enabled by the start() calls below; the
        // next round takes those. Whatever remains after 64 rounds waits for the next flush.
        batch.swap(pending_);
        for (Component* c : batch) {
            c->queued_ = false;
            // One that was disabled while it waited is dropped here and queued again when it is
            // next enabled.
            if (!c->running_ || c->destroyed_) continue;
            for (int i = 0; i < kRunListCount; ++i) {
                // A component disabled and enabled again within a frame still has its old entry;
                // without this test it would be called twice per run.
                if ((c->runMask_ & kListBits[i]) && !(c->listedMask_ & kListBits[i])) {
                    c->listedMask_ |= kListBits[i];
                    lists_[i].push_back(c);
                }
            }
        }
        for (Component* c : batch) {
            // Checked again because an earlier start() in the batch may have disabled or destroyed
            // this one. started_ outlasts disabling, so start() runs once.
            if (c->running_ && !c->started_ && !c->destroyed_) {
                c->started_ = true;
                c->start();
            }
        }
    }
}

template <class F>
void World::runList(int index, F&& call) {
    // Flushing first means that newly enabled components get start() before their first call.
    flushPending();
    // Components enabled during the loop wait in pending_, so the list does not grow here.
    auto& list = lists_[index];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Tested at the moment of the call, so a component switched off by an earlier one in the
        // same pass is skipped.
        if (c->running_) call(*c);
    }
}

void World::runPhysicsStep() { runList(kListPhysics, [](Component& c) { c.fixedUpdate(); }); }
void World::runFrame() { runList(kListFrame, [](Component& c) { c.update(); }); }
void World::runAfterFrame() { runList(kListAfterFrame, [](Component& c) { c.lateUpdate(); }); }
void World::runGui(Gui& gui) { runList(kListGui, [&](Component& c) { c.onGui(gui); }); }

void World::endFrame() {
    if (listsDirty_) {
        for (int i = 0; i < kRunListCount; ++i) {
            auto& list = lists_[i];
            const unsigned bit = kListBits[i];
            std::erase_if(list, [bit](Component* c) {
                if (c->running_ && !c->destroyed_) return false;
                // With the bit cleared, flushPending() can list the component again when it is
                // next enabled.
                c->listedMask_ &= ~bit;
                return true;
            });
        }
        // Must come before the memory is freed, or the next flush would follow dangling pointers.
        std::erase_if(pending_, [](Component* c) { return c->destroyed_; });
        listsDirty_ = false;
    }
    deadComponents_.clear();
    deadObjects_.clear();
}

}  // namespace engine
