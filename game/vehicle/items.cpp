#include "game/vehicle/items.h"

#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Tags.h"
#include "game/vehicle/PropTypes.h"

namespace game {

void items::onTriggerEnter(engine::Collider& other) {
    engine::Object& o = other.object();
    if (!o.compareTag(tags::kFootball)) return;
    // The ball's own body, and the first one on it or below it (a ball built as a
    // holder with the body on a child).
    auto* own = o.getComponent<engine::Rigidbody>();
    auto* first = o.getComponentInChildren<engine::Rigidbody>();
    if (!own && !first) reportMissingBody(*this, "items", o);
    if (own) own->isKinematic = false;
    if (first) first->isKinematic = false;
}

}  // namespace game
