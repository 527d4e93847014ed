#include "game/vehicle/FollowCameraTypes.h"

#include "engine/Reflection.h"
#include "game/vehicle/SmoothCameraFollow.h"
#include "game/vehicle/SmoothFollowCSharp.h"

namespace game {

void registerFollowCameraTypes(engine::TypeRegistry& r) {
    r.component<SmoothFollowCSharp>("SmoothFollowCSharp")
        .field("target", &SmoothFollowCSharp::target)
        .field("distance", &SmoothFollowCSharp::distance)
        .field("height", &SmoothFollowCSharp::height)
        .field("heightDamping", &SmoothFollowCSharp::heightDamping)
        .field("rotationDamping", &SmoothFollowCSharp::rotationDamping)
        .field("vehicles", &SmoothFollowCSharp::vehicles)
        .op("ResetCar1", &SmoothFollowCSharp::ResetCar1);
    r.component<SmoothCameraFollow>("SmoothCameraFollow")
        .field("target", &SmoothCameraFollow::target)
        .field("smoothSpeed", &SmoothCameraFollow::smoothSpeed)
        .field("offset", &SmoothCameraFollow::offset);
}

}  // namespace game
