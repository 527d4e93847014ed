/*
 * Keeps scene objects in an ownership tree: a parent's child list or, for a live root, the world's
 * root list holds the unique_ptr to an object, while parent_ is a plain back pointer. setActive
 * and setParent first update this object and then hand over to World::propagateActivation.
 * Attaching components also goes through World, and lookups by type name go through the engine's
 * type registry.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/World.h"

namespace engine {

Object::Object(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
    // Children and components go with their object; nothing runs on them here.
    children_.clear();
    components_.clear();
}

Engine& Object::engine() const { return world_.engine(); }

// Clamps to 0..31, so the layer fits one bit of a 32-bit mask: -3 becomes 0 and 40 becomes 31.
void Object::setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void Object::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    world_.propagateActivation(*this);
}

void Object::keepAcrossLoads() { root()->survivesLoads_ = true; }

Component& Object::attachComponent(std::unique_ptr<Component> c, unsigned runMask) {
    Component& ref = *c;
    world_.attach(*this, std::move(c), runMask);
    return ref;
}

Component* Object::getComponent(std::string_view typeName) const {
    const TypeInfo* wanted = world_.engine().types().find(typeName);
    if (!wanted) return nullptr;
    for (const auto& c : components_)
        if (c->type() && c->type()->isA(*wanted)) return c.get();
    return nullptr;
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Object* Object::child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

int Object::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::setParent(Object* newParent, bool keepWorldPose) {
    if (newParent == parent_ || destroyed_) return;
    // Walks up from the new parent; meeting this object on the way would mean a cycle, with the
    // subtree owning itself.
    for (Object* p = newParent; p; p = p->parent_) {
        if (p == this) {
            world_.engine().log().warn("cannot put object '" + name_ + "' under its own descendant");
            return;
        }
    }
    if (newParent && newParent->live_ != live_) {
        world_.engine().log().warn("cannot move object '" + name_ + "' between a scene and a staging area");
        return;
    }
    if (!parent_ && !live_) {
        world_.engine().log().warn("cannot reparent the detached root '" + name_ + "'");
        return;
    }
    // The world pose is read while the old parent still applies; once parent_ changes, the same
    // local values mean another pose.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();

    auto& from = parent_ ? parent_->children_ : world_.roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    // Moving the pointer out before the erase keeps the object alive while it is in neither list.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        world_.roots_.push_back(std::move(self));

    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. An
        // axis where the parent is 0 takes the world value, avoiding a division by zero.
        const Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3(1.f);
        transform_.localScale_ = Vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                      parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                      parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    }
    transform_.markDirty();
    world_.propagateActivation(*this);
}

}  // namespace engine
