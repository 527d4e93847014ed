/*
 * Turns the touching collider pairs of a step into enter callbacks. process feeds each complete
 * pair to collect twice, once from either side, and collect merges pairs that share receiver,
 * other object and trigger flag into one event. Events whose key was absent after the previous
 * step are then delivered. The key set and the pins behind it are replaced only after delivery and
 * carry the state to the next step.
 */
#include "engine/physics/ContactEvents.h"

#include <algorithm>
#include <functional>

#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

std::size_t ContactEvents::KeyHash::operator()(const Key& k) const noexcept {
    const std::size_t a = std::hash<const void*>()(k.receiver);
    const std::size_t b = std::hash<const void*>()(k.other);
    // Only one of the two hashes is multiplied, so the two directions of a contact, which are both
    // stored, normally hash differently.
    return a ^ (b * 0x9e3779b97f4a7c15ull) ^ (k.trigger ? 0x5bd1e995u : 0u);
}

void ContactEvents::clear() {
    previous_.clear();
    pins_.clear();
}

void ContactEvents::collect(Collider& self, Collider& other, const std::vector<ContactPoint>& points, bool flip,
                            bool trigger) {
    Object& otherObject = other.object();
    Rigidbody* selfBody = self.attachedRigidbody();
    Rigidbody* otherBody = other.attachedRigidbody();
    Object* receivers[2] = {&self.object(), nullptr};
    // When body and collider share an object the second slot stays null, so that object is not
    // told twice.
    if (selfBody && &selfBody->object() != &self.object()) receivers[1] = &selfBody->object();

    for (Object* receiver : receivers) {
        // Without this, a child collider touching one on its own body's object would report that
        // object to itself.
        if (!receiver || receiver == &otherObject) continue;
        const Key key{receiver->handleBlock().get(), otherObject.handleBlock().get(), trigger};
        // The size is the index the push_back below will fill. A known key keeps its event, so
        // further collider pairs only add contacts, while collider, body and relative velocity
        // stay those of the first pair.
        auto [it, added] = index_.try_emplace(key, events_.size());
        if (added) {
            Event e{key, receiver, {}};
            e.collision.object = &otherObject;
            e.collision.collider = &other;
            e.collision.rigidbody = otherBody;
            const Vec3 selfVelocity = selfBody ? selfBody->state().velocityBeforeStep : Vec3(0.f);
            const Vec3 otherVelocity = otherBody ? otherBody->state().velocityBeforeStep : Vec3(0.f);
            e.collision.relativeVelocity = otherVelocity - selfVelocity;
            events_.push_back(std::move(e));
            newPins_.push_back(receiver->handleBlock());
            newPins_.push_back(otherObject.handleBlock());
        }
        if (trigger) continue;
        auto& contacts = events_[it->second].collision.contacts;
        for (const ContactPoint& p : points) {
            ContactPoint q = p;
            // Points arrive with normals into a; for b as receiver (0, 1, 0) must become (0, -1,
            // 0).
            if (flip) q.normal = -p.normal;
            q.thisCollider = &self;
            q.otherCollider = &other;
            contacts.push_back(q);
        }
    }
}

void ContactEvents::process(World& world, const std::vector<ColliderContact>& touching) {
    events_.clear();
    index_.clear();
    newPins_.clear();
    for (const ColliderContact& c : touching) {
        if (!c.a || !c.b) continue;
        const bool trigger = c.a->isTrigger || c.b->isTrigger;
        collect(*c.a, *c.b, c.points, false, trigger);
        collect(*c.b, *c.a, c.points, true, trigger);
    }

    std::vector<const Object*> silenced;
    auto isSilenced = [&](const Object* o) { return std::find(silenced.begin(), silenced.end(), o) != silenced.end(); };
    for (Event& e : events_) {
        // Touching in steps 1 and 2, apart in 3 and touching again in 4 gives enters in steps 1
        // and 4 only.
        if (previous_.count(e.key)) continue;
        Object& receiver = *e.receiver;
        if (isSilenced(&receiver)) continue;
        if (receiver.activeInHierarchy() && !receiver.destroyed()) {
            if (e.key.trigger) {
                Collider& other = *e.collision.collider;
                world.forEachRunning(receiver, [&](Component& c) { c.onTriggerEnter(other); });
            } else {
                world.forEachRunning(receiver, [&](Component& c) { c.onCollisionEnter(e.collision); });
            }
        }
        if (!receiver.activeInHierarchy() || receiver.destroyed()) silenced.push_back(&receiver);
    }

    previous_.clear();
    // Keys of inactive or silenced receivers are stored too, so a skipped enter is not made up for
    // while the contact lasts.
    for (const auto& [key, index] : index_) previous_.insert(key);
    pins_.swap(newPins_);
}

}  // namespace engine
