#pragma once
// Trigger and collision enters, found after each step by comparing what touches
// with what touched after the step before. The backend lists the touching
// collider pairs; this turns them into events keyed by the two receiving objects
// (a collider's own object, and its body's object when that is another one), so
// a body with several colliders gets one enter per other object, and a collider
// replaced while still in contact raises no new enter.
//
// Delivery follows World::forEachRunning: every running component of a receiver
// gets the event, even after a handler deactivates or destroys the other object;
// a receiver that a handler deactivates or destroys gets nothing more this step.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Handle.h"
#include "engine/physics/Collision.h"

namespace engine {

class World;

struct ColliderContact {
    Collider* a = nullptr;
    Collider* b = nullptr;
    // Normals point from b into a.
    std::vector<ContactPoint> points;
};

class ContactEvents {
public:
    // One step's touching pairs, in a deterministic order; delivers the new enters.
    void process(World& world, const std::vector<ColliderContact>& touching);
    // Forgets what touched (a fresh simulation world).
    void clear();
    std::size_t touchingCount() const { return previous_.size(); }

private:
    struct Key {
        const HandleBlock* receiver;
        const HandleBlock* other;
        bool trigger;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    struct Event {
        Key key;
        Object* receiver;
        Collision collision;  // for triggers only `collider` is used
    };
    void collect(Collider& self, Collider& other, const std::vector<ContactPoint>& points, bool flip,
                 bool trigger);

    std::unordered_set<Key, KeyHash> previous_;
    // Keeps the handle blocks of the previous step's objects alive, so a key never
    // matches a new object that happens to reuse an address.
    std::vector<std::shared_ptr<HandleBlock>> pins_;
    std::vector<Event> events_;
    std::unordered_map<Key, std::size_t, KeyHash> index_;  // into events_
    std::vector<std::shared_ptr<HandleBlock>> newPins_;
};

}  // namespace engine
