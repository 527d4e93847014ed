/*
 * Loads a scene whose culling component has no Camera beside it and checks that the distance table
 * is still filled from the layers, the camera reference stays empty and the notice is logged once
 * although two frames run, so the scene carries on undisturbed.
 */
#include "../engine/TestSupport.h"

#include "game/GameTypes.h"
#include "game/vehicle/DistanceCameraCulling.h"

using namespace testing_support;

namespace {

struct CullingSetUp : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
    }
};

TEST_F(CullingSetUp, WithoutACameraItSaysWhereAndTheSceneRunsOn) {
    scenes({{"S", R"({"objects": [{"name": "Rig", "components": [
        {"type": "DistanceCameraCulling", "layers": [{"layerIndex": 8, "distance": 50}]}]}]})"}});
    ASSERT_TRUE(engine->scenes().loadNow("S")) << engine->scenes().lastError();
    frames(2);
    auto* culling = find<game::DistanceCameraCulling>("Rig");
    EXPECT_FLOAT_EQ(culling->distances[8], 50.f);
    EXPECT_FALSE(culling->camera);
    EXPECT_EQ(engine->log().count(
                  "DistanceCameraCulling on 'Rig': no Camera on this object; nothing is culled by layer"),
              1u);
}

}  // namespace
