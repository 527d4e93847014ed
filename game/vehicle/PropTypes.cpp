#include "game/vehicle/PropTypes.h"

#include "engine/Reflection.h"
#include "game/vehicle/ballonmovement.h"

namespace game {

void registerPropTypes(engine::TypeRegistry& r) {
    r.component<ballonmovement>("ballonmovement").field("ballons", &ballonmovement::ballons);
}

}  // namespace game
