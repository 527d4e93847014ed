/*
 * Registers four components and their fields by name with the type registry.
 */
#include "game/vehicle/CullingTypes.h"

#include "engine/Reflection.h"
#include "game/vehicle/DistanceCameraCulling.h"
#include "game/vehicle/Fog.h"
#include "game/vehicle/Multires.h"
#include "game/vehicle/MultiresolutionObject.h"

namespace game {

void registerCullingTypes(engine::TypeRegistry& r) {
    // Entries of layers are read by the codec declared beside the component. distances is open to
    // data too, and a value there holds for a layer that has no entry in layers. camera is not
    // listed, since start() looks it up.
    r.component<DistanceCameraCulling>("DistanceCameraCulling")
        .field("layers", &DistanceCameraCulling::layers)
        .field("distances", &DistanceCameraCulling::distances);
    r.component<Multires>("Multires").field("x", &Multires::x).field("y", &Multires::y).field("render", &Multires::render);
    r.component<MultiresolutionObject>("MultiresolutionObject")
        .field("x", &MultiresolutionObject::x)
        .field("y", &MultiresolutionObject::y)
        .field("render", &MultiresolutionObject::render);
    r.component<Fog>("Fog").field("fogColor", &Fog::fogColor);
}

}  // namespace game
