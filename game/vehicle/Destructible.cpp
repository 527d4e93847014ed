#include "game/vehicle/Destructible.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace game {

void Destructible::onTap() {
    if (!destroyedVersion) return;  // nothing to swap in: the prop stays whole
    engine().instantiate(destroyedVersion, transform().position(), transform().rotation());
    world().destroy(&object());
}

}  // namespace game
