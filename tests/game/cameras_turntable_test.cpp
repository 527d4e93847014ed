/*
 * Checks four small components that turn an object: two circle a centre or an axis, one turns
 * between two orientations by the game clock, and one points at a tagged object. Each test places
 * its objects, fills the component's public fields before its first frame, then runs frames and
 * compares the transform. The first frame matters: rotatecamera fixes its centre in it, while
 * FollowTarget picks its target then but goes on following it as it moves.
 */
#include "../engine/TestSupport.h"

#include "game/GameTypes.h"
#include "game/vehicle/FollowTarget.h"
#include "game/vehicle/RotateAround.h"
#include "game/vehicle/lerpcamera.h"
#include "game/vehicle/rotatecamera.h"

using namespace testing_support;
using engine::Vec3;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Turntables : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
    }
    Object& object(const std::string& name, const Vec3& at = Vec3(0.f)) {
        Object& o = engine->world().createObject(name);
        o.transform().setPosition(at);
        return o;
    }
};

TEST_F(Turntables, RotatecameraFacesItsCentreAndCirclesIt) {
    Object& centre = object("centre", {2, 0, 2});
    Object& cam = object("cam", {2, 1, -3});
    auto& turn = cam.addComponent<game::rotatecamera>();
    turn.target = &centre.transform();
    frames(1);
    expectNear(turn.point, {2, 0, 2});
    // Taken after the first frame, so that frame's own turn is not part of the 40 degrees.
    const Vec3 start = cam.transform().position();
    centre.transform().setPosition({50, 0, 0});  // the centre was fixed before the first frame
    frames(60);  // 1 s at 20 x speedMod 2 degrees per second
    const Vec3 offset = start - turn.point;
    // Turning about the vertical keeps the offset's height of 1 and its horizontal distance of 5.
    expectNear(cam.transform().position(), turn.point + engine::angleAxis(40.f, engine::kUp) * offset);
    expectNear(cam.transform().forward(), glm::normalize(turn.point - cam.transform().position()));
}

TEST_F(Turntables, RotateAroundTurnsAboutTheFixedAxis) {
    // At 90 degrees per second, 60 frames make a quarter turn, which takes +x to -z: (3, 1, 0)
    // ends at (0, 1, -3). The object's own yaw turns along with it.
    struct Case {
        float speed;
        Vec3 position;
        float yaw;
    } cases[] = {
        {0.f, {3, 1, 0}, 0.f},    // the default leaves it still
        {90.f, {0, 1, -3}, 90.f}, // about (0, -4.5, 0), whatever its height
    };
    for (const Case& c : cases) {
        SetUp();
        Object& o = object("o", {3, 1, 0});
        o.addComponent<game::RotateAround>().rotationSpeed = c.speed;
        frames(60);
        expectNear(o.transform().position(), c.position);
        EXPECT_NEAR(o.transform().eulerAngles().y, c.yaw, 1e-2f) << c.speed;
    }
}

TEST_F(Turntables, LerpcameraFollowsTheGameClockNotItsOwnStart) {
    struct Case {
        int framesBefore;  // game time that passed before the component was made
        int framesAfter;
        float yaw;
    } cases[] = {
        {1200, 1, 90.f},  // entered 20 s after start-up: at `to` at once
        {0, 300, 45.f},   // halfway at 5 s
        {0, 1200, 90.f},  // and held there
    };
    for (const Case& c : cases) {
        SetUp();
        Object& from = object("from");
        Object& to = object("to");
        to.transform().setEulerAngles({0, 90, 0});
        // These frames run before the component exists. A clock of its own would have barely
        // started after the single frame of the first case, and the yaw would be near 0 rather
        // than 90.
        frames(c.framesBefore);
        Object& cam = object("cam");
        auto& turn = cam.addComponent<game::lerpcamera>();
        turn.from = &from.transform();
        turn.to = &to.transform();
        frames(c.framesAfter);
        EXPECT_NEAR(cam.transform().eulerAngles().y, c.yaw, 0.05f) << c.framesBefore << "+" << c.framesAfter;
    }
}

TEST_F(Turntables, PointerFacesTheActiveEndPoint) {
    // Made first and tagged the same, so a search that overlooked the inactive state could pick
    // it.
    Object& hidden = object("hidden", {-5, 0, 0});
    hidden.setTag("EndPoint");
    hidden.setActive(false);
    Object& end = object("end", {0, 0, 10});
    end.setTag("EndPoint");
    Object& arrow = object("arrow");
    auto& pointer = arrow.addComponent<game::FollowTarget>();
    frames(1);
    EXPECT_EQ(pointer.target.get(), &end.transform());
    expectNear(arrow.transform().forward(), {0, 0, 1});
    // The target is not looked up by position, so its move shows in the next frame's direction.
    end.transform().setPosition({10, 0, 0});
    frames(1);
    expectNear(arrow.transform().forward(), {1, 0, 0});

    // None in the scene: one line, and the pointer keeps what it had.
    SetUp();
    Object& post = object("post", {0, 0, -4});
    Object& lone = object("lone");
    auto& keep = lone.addComponent<game::FollowTarget>();
    // Set as a scene would set it; a search that finds nothing must not clear it.
    keep.target = &post.transform();
    frames(3);
    EXPECT_EQ(keep.target.get(), &post.transform());
    expectNear(lone.transform().forward(), {0, 0, -1});
    // Three frames give one line, so the notice does not come back with each frame.
    EXPECT_EQ(engine->log().count(
                  "FollowTarget on 'lone': no active object tagged \"EndPoint\"; it keeps the target the scene set"),
              1u);
}

}  // namespace
