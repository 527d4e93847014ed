#include "game/GameTypes.h"

#include "engine/Reflection.h"
#include "game/ads/AdsTypes.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& r) { registerAdsTypes(r); }

}  // namespace game
