/*
 * Describes the vehicle and prop components to the engine's type registry and holds the log helper
 * their rules share. Registration ties a string name to each component class and to the members
 * listed for it, chaining one call per field, so the full class definitions are needed here. The
 * helper stands apart from that: a rule calls it during play when a prop has no rigid body to act
 * on.
 */
#include "game/vehicle/PropTypes.h"

#include <string>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshFilter.h"
#include "game/vehicle/Balloon.h"
#include "game/vehicle/CarteDestructible.h"
#include "game/vehicle/Destructible.h"
#include "game/vehicle/ExplosionForce.h"
#include "game/vehicle/GetPoints.h"
#include "game/vehicle/Kart.h"
#include "game/vehicle/MeshDamage.h"
#include "game/vehicle/RotateObject.h"
#include "game/vehicle/Rotator.h"
#include "game/vehicle/Spawner.h"
#include "game/vehicle/WayPointsCSharp.h"
#include "game/vehicle/ballonmovement.h"
#include "game/vehicle/envInstantiate.h"
#include "game/vehicle/items.h"

namespace game {

// The strings are independent of the C++ identifiers: renaming a member does not rename its field,
// and a new public member stays unknown to the registry until it is added here.
void registerPropTypes(engine::TypeRegistry& r) {
    r.component<ballonmovement>("ballonmovement").field("ballons", &ballonmovement::ballons);

    // Each required() follows the field it marks, so it has to stay directly behind that field
    // when the chain is edited. The footballs list is refilled in GetPoints::start(), which
    // replaces whatever was set before.
    r.component<GetPoints>("GetPoints")
        .field("score", &GetPoints::score)
        .field("foot", &GetPoints::foot).required()
        .field("tri", &GetPoints::tri).required()
        .field("vlc", &GetPoints::vlc).required()
        .field("prefab", &GetPoints::prefab).required()
        .field("footballs", &GetPoints::footballs);
    r.component<items>("items");
    r.component<Balloon>("Balloon").field("speed", &Balloon::speed);
    r.component<Spawner>("Spawner")
        .field("startPosition", &Spawner::startPosition)
        .field("underY", &Spawner::underY);
    r.component<CarteDestructible>("CarteDestructible")
        .field("destroyedVersion", &CarteDestructible::destroyedVersion).required()
        .field("Crate", &CarteDestructible::Crate).required();
    r.component<Destructible>("Destructible")
        .field("destroyedVersion", &Destructible::destroyedVersion).required();
    r.component<ExplosionForce>("ExplosionForce")
        .field("explosionForce", &ExplosionForce::explosionForce)
        .field("explosionRadius", &ExplosionForce::explosionRadius);
    r.component<envInstantiate>("envInstantiate").field("env", &envInstantiate::env).required();
    r.component<RotateObject>("RotateObject").field("axisSpeed", &RotateObject::axisSpeed);
    r.component<Rotator>("Rotator")
        .field("curve", &Rotator::curve).required()
        .field("speed", &Rotator::speed);

    // Kart itself treats these references differently: without one of the four wheels it drives
    // nothing, while a missing model or volant is simply skipped. Its private running state, such
    // as power and steerPower, is not registered.
    r.component<Kart>("Kart")
        .field("Fleft", &Kart::Fleft).required()
        .field("Fright", &Kart::Fright).required()
        .field("Rleft", &Kart::Rleft).required()
        .field("Rright", &Kart::Rright).required()
        .field("fLeftModel", &Kart::fLeftModel).required()
        .field("fRightModel", &Kart::fRightModel).required()
        .field("rLeftModel", &Kart::rLeftModel).required()
        .field("rRightModel", &Kart::rRightModel).required()
        .field("volant", &Kart::volant).required()
        .field("AntiRoll", &Kart::AntiRoll);
    // Besides its fields this type registers a method, loadTargets, under a name of its own.
    r.component<WayPointsCSharp>("WayPointsCSharp")
        .field("accel", &WayPointsCSharp::accel)
        .field("inertia", &WayPointsCSharp::inertia)
        .field("speedLimit", &WayPointsCSharp::speedLimit)
        .field("minSpeed", &WayPointsCSharp::minSpeed)
        .field("rotationDamping", &WayPointsCSharp::rotationDamping)
        .field("smoothRotation", &WayPointsCSharp::smoothRotation)
        .field("targetPoints", &WayPointsCSharp::targetPoints)
        .field("waypoints", &WayPointsCSharp::waypoints).required()
        .field("currentSpeed", &WayPointsCSharp::currentSpeed)
        .field("functionState", &WayPointsCSharp::functionState)
        .field("waypoint", &WayPointsCSharp::waypoint)
        .field("WPindexPointer", &WayPointsCSharp::WPindexPointer)
        .op("loadTargets", &WayPointsCSharp::loadTargets);
    // MeshDamage::start() squares demolutionRange once and later impacts use that square, so a new
    // value set after start() does not change the reach of a dent. The value of
    // maxCollisionStrength is a divisor and must not be zero.
    r.component<MeshDamage>("MeshDamage")
        .field("maxMoveDelta", &MeshDamage::maxMoveDelta)
        .field("maxCollisionStrength", &MeshDamage::maxCollisionStrength)
        .field("YforceDamp", &MeshDamage::YforceDamp)
        .field("demolutionRange", &MeshDamage::demolutionRange)
        .field("impactDirManipulator", &MeshDamage::impactDirManipulator)
        .field("optionalMeshList", &MeshDamage::optionalMeshList)
        .field("hardCrashSound", &MeshDamage::hardCrashSound)
        .field("lowCrashSound", &MeshDamage::lowCrashSound);
}

// The rule lends its log and decides nothing else here; skipping the step is left to the caller,
// as release() in GetPoints does by calling this instead of touching a body.
void reportMissingBody(engine::Component& rule, std::string_view ruleName, const engine::Object& prop) {
    const std::string line = std::string(ruleName) + ": '" + prop.name() + "' has no rigid body; that step is skipped";
    // The log is the memory of what was reported, so no set of props has to be kept. The whole
    // text is compared: ten hits by one rule on the same prop leave one line, while another rule
    // name gives a second.
    if (!rule.log().contains(line)) rule.log().write(line);
}

}  // namespace game
