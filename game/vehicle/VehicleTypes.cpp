/*
 * Registers DriveType and VehicleController with the engine's type registry, pairing each listed
 * member with a name string. The strings stand apart from the members they point to, so renaming a
 * member leaves its string as it was, and a new public field is unknown to this table until a line
 * is added for it.
 */
#include "game/vehicle/VehicleTypes.h"

#include "engine/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/VehicleController.h"

namespace game {

void registerVehicleTypes(engine::TypeRegistry& r) {
    // Names are paired with values explicitly, so reordering the enumerators in DriveType does not
    // upset the pairing.
    r.enumeration<DriveType>("DriveType", {{"Rear", DriveType::Rear}, {"Front", DriveType::Front}, {"All", DriveType::All}});
    // The last three fields are results, not settings: start sets gear and engineRpm, and
    // fixedUpdate keeps writing speed and engineRpm while the vehicle runs.
    r.component<VehicleController>("VehicleController")
        .field("mass", &VehicleController::mass)
        .field("power", &VehicleController::power)
        .field("maxTorque", &VehicleController::maxTorque)
        .field("topSpeed", &VehicleController::topSpeed)
        .field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .field("grip", &VehicleController::grip)
        .field("brakeTorque", &VehicleController::brakeTorque)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .field("minSteerAngle", &VehicleController::minSteerAngle)
        .field("steerSpeed", &VehicleController::steerSpeed)
        .field("antiRoll", &VehicleController::antiRoll)
        .field("downforce", &VehicleController::downforce)
        .field("airStability", &VehicleController::airStability)
        .field("gears", &VehicleController::gears)
        .field("idleRpm", &VehicleController::idleRpm)
        .field("maxRpm", &VehicleController::maxRpm)
        .field("drive", &VehicleController::drive)
        .field("wheels", &VehicleController::wheels)
        .field("wheelModels", &VehicleController::wheelModels)
        .field("engineSound", &VehicleController::engineSound)
        .field("idlePitch", &VehicleController::idlePitch)
        .field("maxPitch", &VehicleController::maxPitch)
        .field("speed", &VehicleController::speed)
        .field("gear", &VehicleController::gear)
        .field("engineRpm", &VehicleController::engineRpm);
}

}  // namespace game
