/*
 * Gives components short access to their surroundings: every service is reached through the owning
 * object, then its engine or world, and nothing is cached here. The accessors dereference object_
 * unchecked, so they work only once the component is attached, not in a constructor.
 */
#include "engine/Component.h"

#include "engine/Engine.h"

namespace engine {

Component::~Component() = default;

Engine& Component::engine() const { return object_->engine(); }
Object& Component::object() const { return *object_; }
Transform& Component::transform() const { return object_->transform(); }

std::string Component::typeName() const { return type_ ? type_->name : std::string("?"); }

void Component::setEnabled(bool enabled) {
    // Repeating the current state notifies nobody, and a destroyed component can't be switched
    // back on.
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // The flag is stored first, so the world sees the new value; an unattached component just
    // keeps it.
    if (object_) object_->world().componentEnabledChanged(*this);
}

Time& Component::time() const { return engine().time(); }
Input& Component::input() const { return engine().input(); }
PrefStore& Component::prefs() const { return engine().prefs(); }
Log& Component::log() const { return engine().log(); }
Random& Component::random() const { return engine().random(); }
SceneManager& Component::scenes() const { return engine().scenes(); }
World& Component::world() const { return object_->world(); }

// Timed calls and routines are held by the scheduler, with this component passed as their owner.
void Component::invoke(const std::string& op, float seconds) { engine().scheduler().invoke(*this, op, seconds); }
void Component::cancelInvoke(const std::string& op) { engine().scheduler().cancelInvoke(*this, op); }
void Component::startRoutine(Routine routine) { engine().scheduler().start(*this, std::move(routine)); }
void Component::stopAllRoutines() { engine().scheduler().stopRoutines(*this); }

}  // namespace engine
