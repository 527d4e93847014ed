/*
 * Passes one registry through eight module registrations in a fixed order. A new module needs its
 * header included and its call added here to take part in this pass.
 */
#include "game/GameTypes.h"

#include "engine/Reflection.h"
#include "game/ads/AdsTypes.h"
#include "game/frontend/FrontendTypes.h"
#include "game/play/PlayTypes.h"
#include "game/results/ResultsTypes.h"
#include "game/vehicle/CullingTypes.h"
#include "game/vehicle/FollowCameraTypes.h"
#include "game/vehicle/PropTypes.h"
#include "game/vehicle/VehicleTypes.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& r) {
    registerAdsTypes(r);
    registerFollowCameraTypes(r);
    registerPlayTypes(r);
    registerCullingTypes(r);
    registerVehicleTypes(r);
    registerPropTypes(r);
    registerResultsTypes(r);
    registerFrontendTypes(r);
}

}  // namespace game
