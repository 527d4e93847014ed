/*
 * Runs a vehicle that follows waypoints by itself and looks ahead with feelers, on a real Bullet
 * world. Clear road makes it gain speed up to a limit, a blocker with the right tag in the path of
 * its third feeler makes it slow to a stop, and a trigger volume tagged as a signal moves it on to
 * the next waypoint. functionState tells the two modes apart: 0 is driving and 1 is slowing. The
 * vehicle starts at the origin facing +z, and fresh() gives table-driven tests a new world per
 * case.
 */
#include "../engine/TestSupport.h"

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/GameTypes.h"
#include "game/vehicle/WayPointsCSharp.h"
#include "platform/physics/BulletPhysics.h"

using namespace testing_support;
using engine::Object;
using engine::Vec3;

namespace {

// The length of one frame here, used to turn a speed into the distance moved in that frame.
constexpr float kDt = 1.f / 60.f;

// A waypoint vehicle on Bullet at the origin, facing +z, with its own trigger
// volume and a route of waypoints far ahead.
struct Waypoints : EngineFixture {
    Object* car = nullptr;
    game::WayPointsCSharp* driver = nullptr;
    std::vector<Object*> points;

    void SetUp() override {
        EngineFixture::SetUp();
        fresh();
    }
    // Replaces the engine with a new one, so pointers into the old world are dead afterwards. That
    // is why points is emptied first and car and driver are set again.
    void fresh() {
        points.clear();
        makeEngine();
        game::registerGameTypes(engine->types());
        engine->addSystem(platform::makeBulletPhysics(*engine));
        car = &engine->world().createObject("car");
        car->addComponent<engine::BoxCollider>().isTrigger = true;
        driver = &car->addComponent<game::WayPointsCSharp>();
        // The route goes 200 ahead, then 50 to the right, then back level with the start. Nothing
        // is close enough to be reached within these tests.
        for (const Vec3& at : {Vec3(0, 0, 200), Vec3(50, 0, 200), Vec3(50, 0, 0)}) {
            points.push_back(&engine->world().createObject("wp" + std::to_string(points.size())));
            points.back()->transform().setPosition(at);
            driver->waypoints.emplace_back(&points.back()->transform());
        }
    }
    Object& blocker(const std::string& tag, const Vec3& nearFaceCentre) {
        Object& o = engine->world().createObject(tag + "-block");
        o.setTag(tag);
        // The box is 1 deep, so its centre goes 0.5 beyond the requested near face. A face at z =
        // 5 means a centre at 5.5.
        o.transform().setPosition(nearFaceCentre + Vec3(0, 0, 0.5f));
        // A width of 0.8 is narrow enough to stand before one feeler while leaving the others
        // clear.
        o.addComponent<engine::BoxCollider>().size = {0.8f, 1.f, 1.f};
        return o;
    }
    float z() const { return car->transform().position().z; }
};

TEST_F(Waypoints, OnAClearRoadItGainsPointSixFourAFrameUpToTen) {
    for (int frame = 1; frame <= 15; ++frame) frames(1);
    // 15 frames x 0.64 = 9.6, still under the limit of 10.
    EXPECT_NEAR(driver->currentSpeed, 15 * 0.64f, 1e-4f);
    const float before = z();
    frames(1);  // the 16th frame moves at 10.24, then the limit applies
    EXPECT_NEAR(z() - before, 10.24f * kDt, 1e-4f);
    EXPECT_EQ(driver->currentSpeed, 10.f);
    EXPECT_EQ(driver->functionState, 0);
    EXPECT_NEAR(car->transform().position().x, 0.f, 1e-4f);  // the first waypoint is straight ahead
    EXPECT_EQ(driver->waypoint.get(), &points[0]->transform());
}

TEST_F(Waypoints, ItSlowsToAStopBehindATruckAndStartsAgainWhenItGoes) {
    Object& truck = blocker("Truck", {-0.6f, 0.5f, 5.f});  // in the third feeler's path only
    // Starting at the limit makes the slowing a plain series: the speed is multiplied by 0.9 in
    // each blocked frame.
    driver->currentSpeed = 10.f;
    std::vector<float> speeds;
    for (int i = 0; i < 22; ++i) {
        frames(1);
        speeds.push_back(driver->currentSpeed);
    }
    EXPECT_NEAR(speeds[0], 9.f, 1e-4f);
    EXPECT_NEAR(speeds[1], 8.1f, 1e-4f);
    EXPECT_NEAR(speeds[2], 7.29f, 1e-4f);
    // 10 x 0.9^21 is about 1.09 and 10 x 0.9^22 about 0.98. Falling below 1 sets the speed to 0,
    // so the series does not creep on for ever. The whole stop takes about 1.4 units, well short
    // of the truck at 5.
    EXPECT_GT(speeds[20], 1.f);  // 21 slowing frames: still above the minimum
    EXPECT_EQ(speeds[21], 0.f);  // the 22nd drops it to a stop
    EXPECT_EQ(driver->lastHit().object, &truck);
    const float stoppedAt = z();
    frames(30);
    // Compared exactly: a stopped vehicle may not move by even a rounding error.
    EXPECT_EQ(z(), stoppedAt);
    EXPECT_EQ(driver->currentSpeed, 0.f);

    engine->world().destroy(&truck);
    // The feelers must already miss the destroyed truck in the next frame, or the speed would stay
    // at 0.
    frames(1);  // from speed 0 again
    EXPECT_NEAR(driver->currentSpeed, 0.64f, 1e-4f);
    EXPECT_GT(z(), stoppedAt);
}

TEST_F(Waypoints, WhatTheFeelersSeeDecidesTheState) {
    struct Case {
        const char* what;
        const char* tag;
        Vec3 at;  // near face of the blocker
        bool slows;
    };
    // The pairs around a boundary differ in one thing, be it distance, side, tag or layer, so a
    // failing case points at the rule that broke. The two distances put the reach of the feeler
    // between 7.9 and 9.
    const Case cases[] = {
        {"a truck 5 ahead of the third feeler", "Truck", {-0.6f, 0.5f, 5.f}, true},
        {"a hurdle 5 ahead of the third feeler", "Hardle", {-0.6f, 0.5f, 5.f}, true},
        {"a truck 7.9 ahead", "Truck", {-0.6f, 0.5f, 7.9f}, true},
        {"a truck 9 ahead, out of reach", "Truck", {-0.6f, 0.5f, 9.f}, false},
        // Seen by another feeler while the third one is clear: the road counts as clear.
        {"a truck before the first feeler only", "Truck", {0.6f, 0.5f, 5.f}, false},
        {"a truck before the middle feeler only", "Truck", {0.f, 0.5f, 5.f}, false},
        {"an untagged wall", "Untagged", {-0.6f, 0.5f, 5.f}, false},
        {"a truck on the ignored layer", "Truck", {-0.6f, 0.5f, 5.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A blocker left over from the case before would be seen again, so the world is rebuilt.
        fresh();
        Object& b = blocker(c.tag, c.at);
        // The layer is chosen by a word in the description: a case that should use it must keep
        // "ignored" in its text.
        if (std::string(c.what).find("ignored") != std::string::npos) b.setLayer(engine::kIgnoreRaycastLayer);
        driver->currentSpeed = 5.f;
        frames(1);
        EXPECT_EQ(driver->functionState, c.slows ? 1 : 0);
        // One frame from 5 gives 5 x 0.9 = 4.5 when slowing and 5 + 0.64 = 5.64 when driving.
        EXPECT_NEAR(driver->currentSpeed, c.slows ? 4.5f : 5.64f, 1e-4f);
    }
}

TEST_F(Waypoints, SignalsAdvanceTheWaypointAndWrapAtTheEnd) {
    // Starting at the last of three waypoints lets one signal show both the advance and the wrap
    // to 0.
    driver->WPindexPointer = 2;
    // Without turning, the vehicle keeps straight on into the signal at z = 2 instead of heading
    // for the waypoint on its right.
    driver->smoothRotation = false;
    Object& signal = engine->world().createObject("signal");
    signal.setTag("signal");
    signal.transform().setPosition({0, 0, 2});
    signal.addComponent<engine::BoxCollider>().isTrigger = true;
    float last = 0.f;
    bool slowed = false;
    // The loop ends on the frame of the change, so the state is read right after it. The limit of
    // 60 frames turns a missed signal into a failure instead of an endless loop.
    for (int i = 0; i < 60 && driver->WPindexPointer == 2; ++i) {
        frames(1);
        // Remembers a drop in speed at any point of the approach, since the last value alone would
        // not show it.
        slowed = slowed || driver->currentSpeed < last;
        last = driver->currentSpeed;
    }
    EXPECT_EQ(driver->WPindexPointer, 0);
    EXPECT_EQ(driver->waypoint.get(), &points[0]->transform());
    // The third feeler saw a clear road in the same frame: back to driving before slowing.
    EXPECT_FALSE(slowed);
    EXPECT_EQ(driver->functionState, 0);
    frames(1);
    EXPECT_GE(driver->currentSpeed, last);

    // Any other volume is not a signal.
    Object& other = engine->world().createObject("other");
    // Placed one unit before the vehicle, so it is driven through within the 30 frames. It has no
    // signal tag, and the index must stay.
    other.transform().setPosition(car->transform().position() + Vec3(0, 0, 1));
    other.addComponent<engine::BoxCollider>().isTrigger = true;
    frames(30);
    EXPECT_EQ(driver->WPindexPointer, 0);
}

TEST_F(Waypoints, ItTurnsTowardsItsWaypointOnlyWithSmoothRotation) {
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth);
        fresh();
        // This waypoint lies at a right angle to the starting direction, so a full turn would read
        // 90 degrees. Half a second must bring it past 45.
        driver->WPindexPointer = 2;  // off to the right, at (50, 0, 0)
        driver->smoothRotation = smooth;
        frames(30);
        const float yaw = car->transform().eulerAngles().y;
        if (smooth) {
            EXPECT_GT(yaw, 45.f);
            EXPECT_GT(car->transform().position().x, 0.1f);
        } else {
            // Exact zeros: with the switch off, the heading is not touched at all.
            EXPECT_EQ(yaw, 0.f);
            EXPECT_EQ(car->transform().position().x, 0.f);
        }
    }
}

TEST_F(Waypoints, LoadTargetsFillsTheRouteAtTheLengthTheSceneGave) {
    Object& route = engine->world().createObject("route");
    for (int i = 0; i < 3; ++i) engine->world().createObject("t" + std::to_string(i), &route);
    driver->targetPoints = &route;
    // The list length is the limit: two entries take the first two of the three children, and the
    // list does not grow.
    driver->waypoints.resize(2);
    driver->loadTargets();
    ASSERT_EQ(driver->waypoints.size(), 2u);
    EXPECT_EQ(driver->waypoints[0].get(), &route.child(0)->transform());
    EXPECT_EQ(driver->waypoints[1].get(), &route.child(1)->transform());

    // More entries than children: those filled, the rest kept, and a line that says so.
    driver->waypoints = {nullptr, nullptr, nullptr, &points[0]->transform()};
    driver->loadTargets();
    EXPECT_EQ(driver->waypoints[2].get(), &route.child(2)->transform());
    // There is no fourth child, so this entry still points at the waypoint it had before the call.
    EXPECT_EQ(driver->waypoints[3].get(), &points[0]->transform());
    EXPECT_TRUE(engine->log().contains(
        "WayPointsCSharp on 'car': loadTargets needs 4 children of 'targetPoints' and 'route' has 3; "
        "the other waypoints are kept"));

    // Bound to a button by name.
    const auto* op = driver->type()->findOp("loadTargets");
    // Buttons look the method up by this string, so renaming it or dropping its registration would
    // break scenes without a compile error.
    ASSERT_NE(op, nullptr);
}

}  // namespace
