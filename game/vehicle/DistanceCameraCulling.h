#pragma once
// Gives chosen layers their own draw distances on the camera of its object:
// objects on those layers stop being drawn nearer than the rest of the world.

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflection.h"
#include "engine/render/Camera.h"

namespace game {

struct DistanceCullLayerData {
    float distance = 0.f;  // 0 leaves the layer at the camera's far plane
    int layerIndex = 0;
};

class DistanceCameraCulling : public engine::Component {
public:
    std::vector<DistanceCullLayerData> layers;

    void start() override;

    std::array<float, engine::kLayerCount> distances{};
    engine::Ref<engine::Camera> camera;
};

}  // namespace game

namespace engine {
// A layer entry whose layer is not one of 0..31 fails the scene load.
template <>
struct Codec<game::DistanceCullLayerData> {
    static constexpr bool kRecord = false;
    static void load(const Json& j, game::DistanceCullLayerData& out, LoadContext& ctx);
    static FieldValue read(const game::DistanceCullLayerData&) { return FieldValue::other("layer distance"); }
    static std::string name() { return "DistanceCullLayerData"; }
};
}  // namespace engine
