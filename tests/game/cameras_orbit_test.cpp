/*
 * Exercises a camera that circles a pivot by itself and follows the mouse axes while a drag lasts.
 * The fixture builds the panel, the pivot and the camera; pointer() hands an event straight to the
 * panel, whose entries lead to the script. The script's x and y hold yaw and pitch in degrees,
 * which the tests read or set directly, while the transform glides after the orbit point. Each
 * test runs a frame before its first pointer event, so the script has started by then.
 */
#include "../engine/TestSupport.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventTrigger.h"
#include "game/GameTypes.h"
#include "game/vehicle/MouseOrbitScript.h"

using namespace testing_support;
using engine::PointerEventKind;
using engine::Vec3;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A screen-wide drag panel, the point circled and the orbit camera.
struct OrbitCamera : EngineFixture {
    engine::EventTrigger* panel = nullptr;
    Object* pivot = nullptr;
    Object* view = nullptr;
    game::MouseOrbitScript* orbit = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
        build(true);
    }
    // The panel is made before the script, so it is there when the script looks for one. With
    // false, panel is not set, and pointer() must not be used afterwards.
    void build(bool withPanel) {
        if (withPanel) panel = &engine->world().createObject("panel").addComponent<engine::EventTrigger>();
        pivot = &engine->world().createObject("pivot");
        pivot->transform().setPosition({1, 2, 3});
        view = &engine->world().createObject("view");
        orbit = &view->addComponent<game::MouseOrbitScript>();
        orbit->target = &pivot->transform();
    }
    // The event carries only its kind; how far the orbit turns comes from the Mouse X and Mouse Y
    // axes.
    void pointer(PointerEventKind kind) {
        engine::PointerEventData e;
        e.kind = kind;
        panel->onPointer(e);
    }
};

TEST_F(OrbitCamera, TurnsOnItsOwnUntilDraggedAlsoWhilePaused) {
    view->addComponent<engine::Camera>();
    auto& body = view->addComponent<engine::Rigidbody>();
    // Stopped beforehand, so that the check after the frame shows the script setting it back to 1.
    engine->time().setTimeScale(0.f);
    frames(1);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_TRUE(body.freezeRotation);
    EXPECT_EQ(orbit->cam.get(), view->getComponent<engine::Camera>());
    ASSERT_EQ(panel->entries.size(), 2u);
    EXPECT_EQ(panel->entries[0].kind, PointerEventKind::Drag);
    EXPECT_EQ(panel->entries[1].kind, PointerEventKind::EndDrag);

    // The self-turn is 0.04 degrees a frame: 60 x 0.04 = 2.4.
    float x = orbit->x;
    frames(60);
    EXPECT_NEAR(orbit->x - x, 2.4f, 1e-3f);  // per frame, not per second

    // Paused: the self-turn goes on, the glide stands still.
    engine->time().setTimeScale(0.f);
    const Vec3 where = view->transform().position();
    x = orbit->x;
    frames(60);
    EXPECT_NEAR(orbit->x - x, 2.4f, 1e-3f);
    // No tolerance: with a time step of 0 the glide may not move the camera at all.
    expectNear(view->transform().position(), where, 0.f);
    engine->time().setTimeScale(1.f);

    pointer(PointerEventKind::Drag);
    EXPECT_TRUE(orbit->isDrag);
    EXPECT_TRUE(engine->log().contains("Drag"));
    x = orbit->x;
    frames(10);
    EXPECT_FLOAT_EQ(orbit->x, x);  // held while the finger rests
    const float y = orbit->y;
    engine->input().setAxis("Mouse X", 0.5f);
    engine->input().setAxis("Mouse Y", 0.25f);
    frames(2);
    // Yaw gains 0.5 x 250 x 0.02 = 2.5 degrees a frame, 5 in two, without the self-turn on top.
    EXPECT_NEAR(orbit->x - x, 2 * 0.5f * 250 * 0.02f, 1e-3f);
    // The pitch runs against the axis: 0.25 x 120 x 0.02 = 0.6 degrees down a frame, 1.2 in two.
    EXPECT_NEAR(orbit->y - y, -2 * 0.25f * 120 * 0.02f, 1e-3f);
    // An axis keeps its value from frame to frame, so both go back to 0 before the release is
    // checked.
    engine->input().setAxis("Mouse X", 0.f);
    engine->input().setAxis("Mouse Y", 0.f);

    pointer(PointerEventKind::EndDrag);
    EXPECT_FALSE(orbit->isDrag);
    x = orbit->x;
    frames(1);
    EXPECT_NEAR(orbit->x - x, 0.04f, 1e-4f);

    // Gone, its entries stay on the panel but are no longer called.
    engine->world().destroy(view);
    frames(1);
    const std::size_t drags = engine->log().count("Drag");
    pointer(PointerEventKind::Drag);
    EXPECT_EQ(engine->log().count("Drag"), drags);
}

TEST_F(OrbitCamera, PitchIsBroughtIntoRangeAndHeldAtItsLimits) {
    frames(1);
    // A full turn is taken off first, then the range -20 to 80 applies: 400 becomes 40, 700
    // becomes 340 and is held at 80, -400 becomes -40 and is held at -20.
    struct Case {
        float pitch, expected;
    } cases[] = {{100, 80}, {-30, -20}, {45, 45}, {400, 40}, {700, 80}, {-400, -20}, {-380, -20}};
    for (const Case& c : cases) {
        orbit->y = c.pitch;
        frames(1);
        EXPECT_FLOAT_EQ(orbit->y, c.expected) << c.pitch;
    }
    // Dragged past the top.
    pointer(PointerEventKind::Drag);
    // The last case left the pitch at -20; 50 x 120 x 0.02 adds 120, and the resulting 100 is held
    // at 80.
    engine->input().setAxis("Mouse Y", -50.f);
    frames(1);
    EXPECT_FLOAT_EQ(orbit->y, 80.f);
}

TEST_F(OrbitCamera, StartsFromItsOwnAnglesAndGlidesToTheOrbitPoint) {
    view->transform().setEulerAngles({30, 90, 0});
    orbit->lerpSpeed = 60.f;  // x 1/60 s: the whole way in one frame
    frames(1);
    EXPECT_NEAR(orbit->y, 30.f, 1e-3f);
    // Its own yaw of 90 plus one frame of self-turn.
    EXPECT_NEAR(orbit->x, 90.04f, 1e-3f);
    // 10 behind the pivot along a yaw of 90 and a pitch of 30 (looking down at it).
    const float c30 = std::cos(30 * engine::kDegToRad);
    // That extra 0.04 degrees shifts the point by about 0.006, which the wider tolerance takes in.
    expectNear(view->transform().position(), Vec3(1, 2, 3) + Vec3(-10 * c30, 5, 0), 0.01f);
    expectNear(view->transform().forward(), {c30, -0.5f, 0}, 1e-3f);
    expectNear(orbit->position, view->transform().position());

    // At the usual rate it closes a quarter of the gap in a 1/60 s frame.
    orbit->lerpSpeed = 15.f;
    pivot->transform().setPosition({1, 2, 7});
    const Vec3 before = view->transform().position();
    frames(1);
    expectNear(view->transform().position(), before + (orbit->position - before) * 0.25f);
}

TEST_F(OrbitCamera, WithoutAnEventTriggerItSaysSoOnceAndKeepsTurning) {
    // The engine from SetUp() already has a panel, so a new one is made, and its own type registry
    // has to be filled again.
    makeEngine();
    game::registerGameTypes(engine->types());
    build(false);
    frames(1);
    const float x = orbit->x;
    frames(30);
    EXPECT_NEAR(orbit->x - x, 1.2f, 1e-3f);
    EXPECT_EQ(engine->log().count(
                  "MouseOrbitScript on 'view': no EventTrigger in the loaded scenes; the orbit does not follow drags"),
              1u);
}

}  // namespace
