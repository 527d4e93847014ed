/*
 * Checks a camera that trails a car: speed sets its field of view and its distance, and a ray
 * towards it shortens that distance at an obstacle. The fixture builds the body, an aim point as
 * its child and the camera object; a test sets a velocity, runs a few frames and compares the
 * camera with aimPoint(). The table tests call SetUp() again for each case, so each works on a car
 * and camera just made and no smoothed direction carries over.
 */
#include "../engine/TestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/vehicle/CarCamera.h"
#include "platform/physics/BulletPhysics.h"

using namespace testing_support;
using engine::LayerMask;
using engine::Vec3;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A car body on Bullet, without gravity so it keeps the velocity it is given; the
// camera aims at a child of the car, so the velocity comes from the root's body.
struct CarCameras : EngineFixture {
    Object* car = nullptr;
    Object* aim = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Camera* lens = nullptr;
    game::CarCamera* chase = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
        engine->addSystem(platform::makeBulletPhysics(*engine));
        car = &engine->world().createObject("car");
        body = &car->addComponent<engine::Rigidbody>();
        body->useGravity = false;
        car->addComponent<engine::BoxCollider>();
        aim = &engine->world().createObject("aim", car);
        aim->transform().setLocalPosition({0, 0.5f, 0});
        Object& view = engine->world().createObject("view");
        view.setTag("MainCamera");
        lens = &view.addComponent<engine::Camera>();
        chase = &view.addComponent<game::CarCamera>();
        chase->target = &aim->transform();
    }
    // The child sits 0.5 above the car and the default height adds 1, so the aim point lies 1.5
    // above the body's centre.
    Vec3 aimPoint() const { return aim->transform().position() + Vec3(0, chase->height, 0); }
    const engine::Transform& camera() const { return chase->transform(); }
};

TEST_F(CarCameras, SpeedWidensTheViewAndTrailsTheDirectionOfTravel) {
    // The view goes from 55 at rest to 72 at 70 m/s, and the trail from 7.5 down to 6.5: at 35
    // that is 55 + 17 x 0.5 = 63.5 and 7.5 - 0.5 = 7. Without a direction of travel the trail is
    // 0.
    struct Case {
        const char* name;
        Vec3 velocity;
        float fieldOfView;
        float trail;
        Vec3 direction;
    } cases[] = {
        {"at rest: on the aim point", {0, 0, 0}, 55.f, 0.f, {0, 0, 0}},
        {"35 m/s", {35, 0, 0}, 63.5f, 7.0f, {1, 0, 0}},
        {"reversing at 70: in front of the nose", {0, 0, -70}, 72.f, 6.5f, {0, 0, -1}},
        {"above 70 holds", {0, 0, 140}, 72.f, 6.5f, {0, 0, 1}},
        // 50 m/s in all: the fall counts for the speed, not for the trail.
        {"falling", {0, -30, 40}, 55.f + 17.f * 50.f / 70.f, 7.5f - 50.f / 70.f, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        body->setVelocity(c.velocity);
        frames(3);  // two physics steps
        EXPECT_NEAR(lens->fieldOfView, c.fieldOfView, 1e-3f);
        // Read after the frames, since the car has travelled on meanwhile.
        const Vec3 a = aimPoint();
        expectNear(camera().position(), a - c.direction * c.trail);
        // At rest the camera is on the aim point itself, which leaves no direction to compare.
        if (c.trail > 0.f) expectNear(camera().forward(), c.direction);  // level, looking at the aim point
        EXPECT_FLOAT_EQ(chase->prevVelocity.y, 0.f);
    }
}

TEST_F(CarCameras, TheObstacleRayHoldsTheCameraInFrontOfAWall) {
    struct Case {
        const char* name;
        LayerMask ignore;
        bool pulledIn;
    } cases[] = {
        {"all layers ignored, as by default", LayerMask::all(), false},
        {"nothing ignored", LayerMask::none(), true},
        {"the wall's layer ignored", LayerMask{1u << 8}, false},
        {"another layer ignored", LayerMask{1u << 9}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        chase->ignoreLayers = c.ignore;
        // The run gives the camera a direction to trail; from rest it would stay on the aim point,
        // whatever the mask.
        body->setVelocity({0, 0, 5});
        frames(3);
        // The ray uses the complement: ignoring layer 8 leaves every other layer to it.
        EXPECT_EQ(chase->raycastLayers, ~c.ignore);
        // Stopped, the smoothed direction still points along +z and the trail is 7.5.
        body->setVelocity({0, 0, 0});
        const Vec3 a = aimPoint();
        Object& wall = engine->world().createObject("wall");
        wall.setLayer(8);
        // The centre is 3.5 back and half the depth is 0.5, so the near face is at 3, inside the
        // 7.5 trail.
        wall.transform().setPosition({0, a.y, a.z - 3.5f});
        wall.addComponent<engine::BoxCollider>().size = {10, 10, 1};  // its face 3 behind the aim point
        frames(1);
        // The numbers below hold only if the car has not moved since a was read.
        expectNear(aimPoint(), a);
        const Vec3 expected = a - Vec3(0, 0, c.pulledIn ? 3.f : 7.5f);
        expectNear(camera().position(), expected);
        expectNear(camera().forward(), {0, 0, 1});
        if (c.pulledIn) expectNear(chase->hit.point, expected);
    }
}

TEST_F(CarCameras, ATargetWithoutABodyCountsAsStandingStill) {
    Object& post = engine->world().createObject("post");
    post.transform().setPosition({4, 0, 4});
    chase->target = &post.transform();
    frames(3);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 55.f);
    expectNear(camera().position(), {4, 1, 4});
    // Three frames, one line: the notice is not repeated per frame.
    EXPECT_EQ(engine->log().count("CarCamera on 'view': the target's root 'post' has no Rigidbody; "
                                  "the camera takes it as standing still"),
              1u);
}

}  // namespace
