#include "../engine/TestSupport.h"

#include "game/GameTypes.h"
#include "game/vehicle/SmoothCameraFollow.h"
#include "game/vehicle/SmoothFollowCSharp.h"

using namespace testing_support;
using engine::Vec3;

namespace {

struct FollowCameras : EngineFixture {
    engine::Object* car = nullptr;
    engine::Object* cam = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
        car = &engine->world().createObject("car");
        cam = &engine->world().createObject("cam");
    }
};

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(FollowCameras, ChaseCameraSnapsBehindWhenDampingCoversTheFrame) {
    auto& follow = cam->addComponent<game::SmoothFollowCSharp>();
    follow.target = &car->transform();
    follow.rotationDamping = 60.f;  // x 1/60 s = 1: the whole way in one frame
    follow.heightDamping = 60.f;
    car->transform().setPosition({10, 1, 5});
    car->transform().setEulerAngles({0, 90, 0});
    frames(1);
    expectNear(cam->transform().position(), {10 - 6, 1 + 1.5f, 5});
    EXPECT_NEAR(cam->transform().eulerAngles().y, 90.f, 1e-3f);
}

TEST_F(FollowCameras, ChaseCameraSwingsTheShortWayRound) {
    auto& follow = cam->addComponent<game::SmoothFollowCSharp>();
    follow.target = &car->transform();
    follow.rotationDamping = 30.f;  // half the way in a frame at 60 fps
    car->transform().setEulerAngles({0, 350, 0});
    cam->transform().setEulerAngles({0, 10, 0});
    frames(1);
    const float yaw = cam->transform().eulerAngles().y;
    EXPECT_NEAR(yaw, 0.f, 1e-2f) << yaw;  // through 0, not 180 (within float error of 360)
}

TEST_F(FollowCameras, ChaseCameraTakesTheStoredVehicleAndJumpsAboveIt) {
    engine::Object& other = engine->world().createObject("other");
    other.transform().setPosition({0, 2, 0});
    auto& follow = cam->addComponent<game::SmoothFollowCSharp>();
    follow.target = &car->transform();
    follow.vehicles = {&car->transform(), &other.transform()};
    engine->prefs().setInt("Vehicle", 2);
    frames(1);
    EXPECT_EQ(follow.target.get(), &other.transform());
    follow.ResetCar1();
    expectNear(cam->transform().position(), {0, 5, 0});

    // A number outside the list keeps the scene's target.
    engine::Object& cam2 = engine->world().createObject("cam2");
    auto& keep = cam2.addComponent<game::SmoothFollowCSharp>();
    keep.target = &car->transform();
    engine->prefs().setInt("Vehicle", 0);
    frames(1);
    EXPECT_EQ(keep.target.get(), &car->transform());
}

TEST_F(FollowCameras, MenuCameraGlidesAFractionPerPhysicsStep) {
    auto& glide = cam->addComponent<game::SmoothCameraFollow>();
    glide.target = &car->transform();
    glide.offset = {0, 1, -4};
    frames(2);  // one physics step
    expectNear(cam->transform().position(), Vec3(0, 1, -4) * 0.125f);
    glide.smoothSpeed = 2.f;  // clamped to 1: straight onto the viewpoint
    frames(2);
    expectNear(cam->transform().position(), {0, 1, -4});
    expectNear(cam->transform().forward(), glm::normalize(Vec3(0, -1, 4)));
}

}  // namespace
