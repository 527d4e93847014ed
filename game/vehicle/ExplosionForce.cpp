#include "game/vehicle/ExplosionForce.h"

#include "engine/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Tags.h"
#include "game/vehicle/PropTypes.h"

namespace game {

void ExplosionForce::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.object || !collision.object->compareTag(tags::kPlayer)) return;
    // The blast is centred on the first contact: without one there is nowhere to blast from.
    if (collision.contacts.empty()) return;
    if (!collision.rigidbody) {
        reportMissingBody(*this, "ExplosionForce", *collision.object);
        return;
    }
    collision.rigidbody->addExplosionForce(explosionForce, collision.contacts.front().point, explosionRadius, 0.f,
                                           engine::ForceMode::Force);
}

}  // namespace game
