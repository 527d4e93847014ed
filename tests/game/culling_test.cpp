/*
 * Checks components that fit a scene to the device as it starts: draw distances by layer, a layout
 * stretched to the screen's shape, and the fog colour. Each test loads a one-scene JSON through
 * load(), runs a frame so the components act, and reads the camera, transform or render settings
 * they write to. The test with the bad layer ends at the load, which has to fail before any
 * component runs.
 */
#include "../engine/TestSupport.h"

#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/vehicle/DistanceCameraCulling.h"
#include "game/vehicle/Multires.h"
#include "game/vehicle/MultiresolutionObject.h"

using namespace testing_support;

namespace {

struct Fitting : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
    }
    // Fog is on in each scene built here. On failure the result is false and the reason is in
    // lastError().
    bool load(const std::string& objects) {
        scenes({{"S", R"({"render": {"fog": true}, "objects": [)" + objects + "]}"}});
        return engine->scenes().loadNow("S");
    }
};

TEST_F(Fitting, LayerDistancesFromTheTableLaterEntriesWin) {
    ASSERT_TRUE(load(R"({"name": "Cam", "components": [{"type": "Camera", "layerCullDistances": [5, 5]},
        {"type": "DistanceCameraCulling", "layers": [{"layerIndex": 8, "distance": 50},
                                                     {"layerIndex": 8, "distance": 120}]}]},
        {"name": "Plain", "components": [{"type": "Camera", "layerCullDistances": [5]},
                                          {"type": "DistanceCameraCulling", "layers": []}]})"))
        << engine->scenes().lastError();
    frames(1);
    auto* cam = find<engine::Camera>("Cam");
    // Layer 8 is listed twice, with 50 and then 120; the second stands.
    EXPECT_FLOAT_EQ(cam->layerCullDistances[8], 120.f);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[0], 0.f);  // all 32 replaced at once
    EXPECT_FLOAT_EQ(cam->drawDistance(8), 120.f);
    auto* plain = find<engine::Camera>("Plain");
    // An empty table replaces the distances as well, so the scene's 5 on layer 0 becomes 0.
    for (float d : plain->layerCullDistances) EXPECT_FLOAT_EQ(d, 0.f);
}

TEST_F(Fitting, ALayerOutsideTheRangeFailsTheLoadNamingTheEntry) {
    // Entries count from 0: the first, layer 3, is valid, so the message has to name entry 1.
    EXPECT_FALSE(load(R"({"name": "Cam", "components": [{"type": "Camera"},
        {"type": "DistanceCameraCulling", "layers": [{"layerIndex": 3, "distance": 1}, {"layerIndex": 32, "distance": 9}]}]})"));
    const std::string& err = engine->scenes().lastError();
    EXPECT_NE(err.find("field 'layers': entry 1: layerIndex 32 is not a layer from 0 to 31"), std::string::npos) << err;
}

TEST_F(Fitting, LayoutStretchesByTheScreenShape) {
    // The factor is width over height, divided by 800 / 480: for 1920 x 1080 it is 1.7778 / 1.6667
    // = 1.0667, which makes 3 into 3.2 and 2 into 2.1333. Portrait gives 0.5625 / 1.6667 = 0.3375.
    // Only x is stretched.
    struct Case {
        int w, h;
        const char* type;
        float x, scaleX;
    } cases[] = {
        {1920, 1080, "Multires", 3.2f, 2.13333f},
        {800, 480, "Multires", 3.f, 2.f},
        {1080, 1920, "Multires", 3.f * 0.3375f, 2.f * 0.3375f},  // read in portrait, before the turn
        {1080, 1920, "MultiresolutionObject", 3.2f, 2.13333f},   // read after it
    };
    for (const auto& c : cases) {
        makeEngine();
        SetUp();
        // Set before the load, so the components find this size in their first frame.
        engine::Screen::of(*engine).setSize(c.w, c.h);
        ASSERT_TRUE(load(std::string(R"({"name": "Sprite", "position": [3, 1, 0], "scale": [2, 1, 1],
            "components": [{"type": "SpriteRenderer"}, {"type": ")") + c.type + R"("}]})"));
        frames(1);
        const auto& t = engine->world().findByName("Sprite")->transform();
        EXPECT_NEAR(t.localPosition().x, c.x, 1e-4f) << c.type << " " << c.w;
        EXPECT_NEAR(t.localScale().x, c.scaleX, 1e-4f);
        EXPECT_FLOAT_EQ(t.localPosition().y, 1.f);
        EXPECT_EQ(engine::Screen::of(*engine).orientation(), engine::ScreenOrientation::LandscapeLeft);
    }
}

TEST_F(Fitting, FogSetsOnlyTheColour) {
    ASSERT_TRUE(load(R"({"name": "F", "components": [{"type": "Fog", "fogColor": [0.2, 0.4, 0.6, 1]}]})"))
        << engine->scenes().lastError();
    // A copy, unlike after below; two references would compare the settings with themselves.
    const auto before = engine->scenes().renderSettings();
    frames(1);
    const auto& after = engine->scenes().renderSettings();
    EXPECT_EQ(after.fogColor, (engine::Color{0.2f, 0.4f, 0.6f, 1.f}));
    EXPECT_EQ(after.fog, before.fog);
    EXPECT_FLOAT_EQ(after.fogEnd, before.fogEnd);
}

}  // namespace
