#include "game/vehicle/CarteDestructible.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "game/core/Tags.h"

namespace game {

void CarteDestructible::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.object || !collision.object->compareTag(tags::kPlayer)) return;
    // A crate already broken by an earlier hit has nothing left to swap.
    if (!Crate || !destroyedVersion) return;
    const engine::Transform& crate = Crate->transform();
    engine::Object* broken = engine().instantiate(destroyedVersion, crate.position(), crate.rotation());
    world().destroy(Crate.get());
    if (broken) engine().scheduler().destroyAfter(*broken, 2.f);
}

}  // namespace game
