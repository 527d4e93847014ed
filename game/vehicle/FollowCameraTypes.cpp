/*
 * Registers ten camera and aiming components, each with the fields that data may set and, for four
 * of them, the operations that can be called by name. The registered strings are what other code
 * and data go by, so they have to stay as they are even when a member is renamed.
 */
#include "game/vehicle/FollowCameraTypes.h"

#include "engine/Reflection.h"
#include "game/vehicle/CarCamera.h"
#include "game/vehicle/FollowTarget.h"
#include "game/vehicle/MouseOrbitScript.h"
#include "game/vehicle/RotateAround.h"
#include "game/vehicle/SmoothCameraFollow.h"
#include "game/vehicle/SmoothFollowArrow.h"
#include "game/vehicle/SmoothFollowCSharp.h"
#include "game/vehicle/SmoothFollowCSharpVehicles.h"
#include "game/vehicle/lerpcamera.h"
#include "game/vehicle/rotatecamera.h"

namespace game {

void registerFollowCameraTypes(engine::TypeRegistry& r) {
    // The free-drive controller asks its outside camera for a component by this very name; under
    // another name it would find none and its far and near views would no longer move the camera.
    // It also overwrites distance and height at each of those views, so values given here last
    // only until then.
    r.component<SmoothFollowCSharp>("SmoothFollowCSharp")
        .field("target", &SmoothFollowCSharp::target)
        .field("distance", &SmoothFollowCSharp::distance)
        .field("height", &SmoothFollowCSharp::height)
        .field("heightDamping", &SmoothFollowCSharp::heightDamping)
        .field("rotationDamping", &SmoothFollowCSharp::rotationDamping)
        .field("vehicles", &SmoothFollowCSharp::vehicles)
        .op("ResetCar1", &SmoothFollowCSharp::ResetCar1);
    // Shares the five follow fields of the type above and adds its own targets with an operation
    // to switch between them.
    r.component<SmoothFollowArrow>("SmoothFollowArrow")
        .field("target", &SmoothFollowArrow::target)
        .field("distance", &SmoothFollowArrow::distance)
        .field("height", &SmoothFollowArrow::height)
        .field("heightDamping", &SmoothFollowArrow::heightDamping)
        .field("rotationDamping", &SmoothFollowArrow::rotationDamping)
        .field("cameraTargets", &SmoothFollowArrow::cameraTargets)
        .field("CameraTarget", &SmoothFollowArrow::CameraTarget)
        .op("SwitchTarget", &SmoothFollowArrow::SwitchTarget);
    // "cameraTaget" is spelled as the member is, and data has to use the same spelling.
    r.component<SmoothFollowCSharpVehicles>("SmoothFollowCSharpVehicles")
        .field("target", &SmoothFollowCSharpVehicles::target)
        .field("distance", &SmoothFollowCSharpVehicles::distance)
        .field("height", &SmoothFollowCSharpVehicles::height)
        .field("heightDamping", &SmoothFollowCSharpVehicles::heightDamping)
        .field("rotationDamping", &SmoothFollowCSharpVehicles::rotationDamping)
        .field("cameraTaget", &SmoothFollowCSharpVehicles::cameraTaget)
        .op("SwitchCameraTarget", &SmoothFollowCSharpVehicles::SwitchCameraTarget);
    r.component<SmoothCameraFollow>("SmoothCameraFollow")
        .field("target", &SmoothCameraFollow::target).required()
        .field("smoothSpeed", &SmoothCameraFollow::smoothSpeed)
        .field("offset", &SmoothCameraFollow::offset);
    // raycastLayers can be given, but start() replaces it with the inverse of ignoreLayers, so
    // ignoreLayers is the one to set. The ray's last hit is working state and is not listed.
    r.component<CarCamera>("CarCamera")
        .field("target", &CarCamera::target).required()
        .field("height", &CarCamera::height)
        .field("positionDamping", &CarCamera::positionDamping)
        .field("velocityDamping", &CarCamera::velocityDamping)
        .field("distance", &CarCamera::distance)
        .field("ignoreLayers", &CarCamera::ignoreLayers)
        .field("prevVelocity", &CarCamera::prevVelocity)
        .field("raycastLayers", &CarCamera::raycastLayers)
        .field("currentVelocity", &CarCamera::currentVelocity);
    // Not marked as required, because start() looks for the end point itself and uses the given
    // target only when it finds none.
    r.component<FollowTarget>("FollowTarget").field("target", &FollowTarget::target);
    // The two drag handlers are operations, so they can be bound by name; of the fields, only
    // target is required.
    r.component<MouseOrbitScript>("MouseOrbitScript")
        .field("target", &MouseOrbitScript::target).required()
        .field("distance", &MouseOrbitScript::distance)
        .field("lerpSpeed", &MouseOrbitScript::lerpSpeed)
        .field("xSpeed", &MouseOrbitScript::xSpeed)
        .field("ySpeed", &MouseOrbitScript::ySpeed)
        .field("yMinLimit", &MouseOrbitScript::yMinLimit)
        .field("yMaxLimit", &MouseOrbitScript::yMaxLimit)
        .field("isDrag", &MouseOrbitScript::isDrag)
        .field("rotation", &MouseOrbitScript::rotation)
        .field("position", &MouseOrbitScript::position)
        .field("x", &MouseOrbitScript::x)
        .field("y", &MouseOrbitScript::y)
        .field("cam", &MouseOrbitScript::cam)
        .op("OnPointerDrag", &MouseOrbitScript::OnPointerDrag)
        .op("OnEndDrag", &MouseOrbitScript::OnEndDrag);
    r.component<rotatecamera>("rotatecamera")
        .field("target", &rotatecamera::target).required()
        .field("speedMod", &rotatecamera::speedMod)
        .field("point", &rotatecamera::point);
    r.component<RotateAround>("RotateAround").field("rotationSpeed", &RotateAround::rotationSpeed);
    // Both ends are required here, unlike the types above, which require one reference at most.
    r.component<lerpcamera>("lerpcamera")
        .field("from", &lerpcamera::from).required()
        .field("to", &lerpcamera::to).required()
        .field("speed", &lerpcamera::speed);
}

}  // namespace game
