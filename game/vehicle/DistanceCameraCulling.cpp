/*
 * Reads layer entries from JSON and, at start, spreads them over a table with one distance per
 * layer, which is handed to the camera in one assignment.
 */
#include "game/vehicle/DistanceCameraCulling.h"

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

// Builds the entry in a local and copies it out last, so a failed load leaves out unchanged. A
// missing key keeps its default of 0, while an unknown key is an error.
void Codec<game::DistanceCullLayerData>::load(const Json& j, game::DistanceCullLayerData& out, LoadContext& ctx) {
    if (!j.is_object()) throw LoadError("expected {\"distance\": ..., \"layerIndex\": ...}");
    game::DistanceCullLayerData d;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "distance")
            Codec<float>::load(it.value(), d.distance, ctx);
        else if (it.key() == "layerIndex")
            Codec<int>::load(it.value(), d.layerIndex, ctx);
        else
            throw LoadError("DistanceCullLayerData has no field '" + it.key() + "'");
    }
    if (d.layerIndex < 0 || d.layerIndex >= kLayerCount)
        throw LoadError("layerIndex " + std::to_string(d.layerIndex) + " is not a layer from 0 to 31");
    out = d;
}

}  // namespace engine

namespace game {

void DistanceCameraCulling::start() {
    camera = object().getComponent<engine::Camera>();
    // The range test repeats the codec's, since entries can also be set from code and the index
    // goes straight into a fixed array.
    for (const DistanceCullLayerData& l : layers)
        if (l.layerIndex >= 0 && l.layerIndex < engine::kLayerCount)
            distances[static_cast<std::size_t>(l.layerIndex)] = l.distance;  // later entries win
    if (camera)
        camera->layerCullDistances = distances;
    else
        log().write("DistanceCameraCulling on '" + object().name() +
                    "': no Camera on this object; nothing is culled by layer");
}

}  // namespace game
