/*
 * Puts camera components into a small engine world, steps a counted number of frames and compares
 * the resulting positions, angles and targets. The fixture supplies a bare car and a bare cam
 * object; the tests add a camera component to cam, fill in its fields, place the car and then run
 * frames. The last test goes through scene loading instead, so it also covers field names and
 * required references. Damping values are picked so that one frame at 1/60 s covers a simple
 * fraction of the way, which keeps the expected numbers easy to work out by hand.
 */
#include "../engine/TestSupport.h"

#include "game/GameTypes.h"
#include "game/vehicle/CarCamera.h"
#include "game/vehicle/MouseOrbitScript.h"
#include "game/vehicle/SmoothCameraFollow.h"
#include "game/vehicle/SmoothFollowArrow.h"
#include "game/vehicle/SmoothFollowCSharp.h"
#include "game/vehicle/SmoothFollowCSharpVehicles.h"

using namespace testing_support;
using engine::Vec3;

namespace {

// The base SetUp has to run first because the lines after it use engine. Game types are registered
// before a test adds a component or loads a scene that names one. Both objects belong to the
// world, so the pointers here are only borrowed.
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

// Checks the axes one by one, so a failure shows which of them is off. The default tolerance
// leaves room for float rounding.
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
    // At yaw 90 the car faces +x, so behind it is -x: 10 - 6 = 4, with height 1 + 1.5 = 2.5. The
    // test sets neither distance nor height, so 6 and 1.5 are the component's own starting values.
    expectNear(cam->transform().position(), {10 - 6, 1 + 1.5f, 5});
    EXPECT_NEAR(cam->transform().eulerAngles().y, 90.f, 1e-3f);
}

TEST_F(FollowCameras, ChaseCameraSwingsTheShortWayRound) {
    auto& follow = cam->addComponent<game::SmoothFollowCSharp>();
    follow.target = &car->transform();
    follow.rotationDamping = 30.f;  // half the way in a frame at 60 fps
    // From 10 to 350 the short way is -20 degrees, and half of that ends at 0. The long way is
    // +340, and half of it would end at 180.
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
    // The stored number counts from 1, so 2 picks vehicles[1]. It is set before the first frame
    // because the camera has made its choice by the end of that frame.
    engine->prefs().setInt("Vehicle", 2);
    frames(1);
    EXPECT_EQ(follow.target.get(), &other.transform());
    follow.ResetCar1();
    // The jump happens inside the call, with no frame in between: the target's height 2 plus 3
    // gives 5.
    expectNear(cam->transform().position(), {0, 5, 0});

    // A number outside the list keeps the scene's target.
    engine::Object& cam2 = engine->world().createObject("cam2");
    auto& keep = cam2.addComponent<game::SmoothFollowCSharp>();
    keep.target = &car->transform();
    // The list of keep is empty and 0 lies below the first number, so there is nothing to pick and
    // the target set by hand must survive.
    engine->prefs().setInt("Vehicle", 0);
    frames(1);
    EXPECT_EQ(keep.target.get(), &car->transform());
}

TEST_F(FollowCameras, MenuCameraGlidesAFractionPerPhysicsStep) {
    auto& glide = cam->addComponent<game::SmoothCameraFollow>();
    glide.target = &car->transform();
    glide.offset = {0, 1, -4};
    frames(2);  // one physics step
    // Camera and car both start at the origin, so the viewpoint is the offset itself, and one step
    // of 0.125 leads to (0, 0.125, -0.5).
    expectNear(cam->transform().position(), Vec3(0, 1, -4) * 0.125f);
    // Without the clamp a factor of 2 would overshoot, from (0, 0.125, -0.5) to (0, 1.875, -7.5)
    // in one step. With a factor of 1, further steps stay on the viewpoint.
    glide.smoothSpeed = 2.f;  // clamped to 1: straight onto the viewpoint
    frames(2);
    expectNear(cam->transform().position(), {0, 1, -4});
    // The camera also turns to its target: from (0, 1, -4) the car at the origin lies along (0,
    // -1, 4).
    expectNear(cam->transform().forward(), glm::normalize(Vec3(0, -1, 4)));
}

TEST_F(FollowCameras, NumberedChaseCamerasFollowWhereTheTargetMovedThisFrame) {
    engine::Object& second = engine->world().createObject("second");
    second.transform().setPosition({20, 0, 0});
    auto& arrow = cam->addComponent<game::SmoothFollowArrow>();
    arrow.cameraTargets = {car, &second};
    arrow.rotationDamping = arrow.heightDamping = 60.f;
    engine::Object& cam2 = engine->world().createObject("cam2");
    auto& byVehicle = cam2.addComponent<game::SmoothFollowCSharpVehicles>();
    byVehicle.cameraTaget = {&car->transform(), &second.transform()};
    byVehicle.rotationDamping = byVehicle.heightDamping = 60.f;
    // Moves the car during the frame's updates, after the cameras' own update turn.
    auto& mover = engine->world().createObject("mover").addComponent<Recorder>();
    // The mover is created last, so a camera that read the target in its own update turn would be
    // one unit behind.
    mover.hooks["frame"] = [&](Recorder&) { car->transform().translate({0, 0, 1}, engine::Space::World); };

    frames(2);
    EXPECT_EQ(arrow.CameraTarget.get(), car);  // candidate 1, before the first frame
    EXPECT_EQ(arrow.target.get(), &car->transform());
    EXPECT_EQ(byVehicle.target.get(), &car->transform());
    // Two frames carry the car to z = 2, and 6 behind that is -4. A camera using the position from
    // before the last move would stand at -5.
    expectNear(cam->transform().position(), {0, 1.5f, 2 - 6});
    expectNear(cam2.transform().position(), {0, 1.5f, 2 - 6});

    // Candidates are numbered from 1 and there are two, so 0, -1 and 3 all fall outside and must
    // leave the current target in place.
    for (int id : {0, -1, 3}) {
        arrow.SwitchTarget(id);
        byVehicle.SwitchCameraTarget(id);
    }
    EXPECT_EQ(arrow.target.get(), &car->transform());
    EXPECT_EQ(byVehicle.target.get(), &car->transform());

    // The buttons call them by name.
    const auto run = [&](engine::Component& c, const char* op, int id) {
        // Goes through the type's table of operations with an integer argument, so the test also
        // fails if an operation is not registered under exactly this name.
        engine::OpArg arg;
        arg.kind = engine::ArgKind::Int;
        arg.integer = id;
        c.type()->findOp(op)->invoke(c, arg);
    };
    run(arrow, "SwitchTarget", 2);
    run(byVehicle, "SwitchCameraTarget", 2);
    EXPECT_EQ(arrow.CameraTarget.get(), &second);
    EXPECT_EQ(arrow.target.get(), &second.transform());
    EXPECT_EQ(byVehicle.target.get(), &second.transform());
    frames(1);
    expectNear(cam->transform().position(), {20, 1.5f, -6});
}

TEST_F(FollowCameras, ScenesSetTheCamerasByNameAndMustGiveTheirTargets) {
    // References use the id "car", while the lookup further down uses the name "Car". The field
    // names must match the registered spelling, including cameraTaget.
    const std::string objects = R"([
        {"id": "car", "name": "Car", "tag": "EndPoint"},
        {"name": "Arrow", "components": [{"type": "SmoothFollowArrow", "distance": 4, "cameraTargets": ["car"]},
                                          {"type": "FollowTarget"}]},
        {"name": "Chase", "components": [{"type": "SmoothFollowCSharpVehicles", "cameraTaget": ["car"]},
                                          {"type": "SmoothFollowCSharp", "vehicles": ["car"], "height": 3}]},
        {"name": "Speed", "components": [{"type": "CarCamera", "target": "car", "ignoreLayers": [9, 10]}]},
        {"name": "Orbit", "components": [{"type": "MouseOrbitScript", "target": "car", "yMaxLimit": 60}]},
        {"name": "Turn", "components": [{"type": "rotatecamera", "target": "car", "speedMod": 1},
                                         {"type": "RotateAround", "rotationSpeed": 5},
                                         {"type": "lerpcamera", "from": "car", "to": "car", "speed": 0.5}]}])";
    scenes({{"S", R"({"objects": )" + objects + "}"}});
    ASSERT_TRUE(engine->scenes().loadNow("S")) << engine->scenes().lastError();
    auto* car = engine->world().findByName("Car");
    EXPECT_EQ(find<game::SmoothFollowArrow>("Arrow")->distance, 4.f);
    // The list of layer numbers becomes a bit mask: bits 9 and 10 give 512 + 1024 = 1536.
    EXPECT_EQ(find<game::CarCamera>("Speed")->ignoreLayers, (engine::LayerMask{(1u << 9) | (1u << 10)}));
    EXPECT_EQ(find<game::MouseOrbitScript>("Orbit")->target.get(), &car->transform());

    // Each case leaves out one required reference. The two lerpcamera cases supply the other one,
    // so the error has to name the field that is really missing.
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {
        {R"({"type": "SmoothCameraFollow"})", "target"},
        {R"({"type": "CarCamera"})", "target"},
        {R"({"type": "MouseOrbitScript"})", "target"},
        {R"({"type": "rotatecamera"})", "target"},
        {R"({"type": "lerpcamera", "to": "car"})", "from"},
        {R"({"type": "lerpcamera", "from": "car"})", "to"},
    };
    for (const Case& c : cases) {
        // The car is present in the bad scenes too, so a reference that is given resolves and only
        // the missing field can stop the load.
        scenes({{"Bad", std::string(R"({"objects": [{"id": "car", "name": "Car"},
            {"name": "Cam", "components": [)") + c.component + "]}]}"}});
        EXPECT_FALSE(engine->scenes().loadNow("Bad")) << c.component;
        const std::string& err = engine->scenes().lastError();
        EXPECT_NE(err.find(std::string("field '") + c.field + "': must be set"), std::string::npos) << err;
    }
}

}  // namespace
