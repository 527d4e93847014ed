/*
 * Drives a wheeled car along a small checkpoint course on Bullet with game::Autopilot at the
 * controls, once with a free way and once with a wall across it. The types are registered first,
 * because course() loads JSON that names them; the autopilot joins as an engine system after the
 * load. Trigger callbacks move Route on, so its count tells how far the car came. In the blocked
 * run the button's onClick leads to Lifter::ResetCar1, whose noted times are held against the
 * pilot's own count.
 */
#include "../engine/TestSupport.h"

#include "engine/physics/Collider.h"
#include "game/GameTypes.h"
#include "game/play/Autopilot.h"
#include "platform/physics/BulletPhysics.h"

using namespace testing_support;

namespace {

// Walks a route the simple way: an entered checkpoint hides and shows the next.
class Route : public Component {
public:
    // The first point is never switched on here, so the scene has to load it active and the rest
    // inactive.
    std::vector<engine::Ref<engine::Object>> points;
    int passed = 0;
    void onTriggerEnter(engine::Collider& other) override {
        if (!other.object().compareTag("CheckPoint")) return;
        other.object().setActive(false);
        ++passed;
        // With three points, the first entry makes passed 1 and shows points[1]; the third makes
        // it 3, which equals size(), and nothing more is shown.
        if (passed < static_cast<int>(points.size())) points[static_cast<std::size_t>(passed)]->setActive(true);
    }
};

// Stands for the HUD's lift: puts the car 3 m up, and notes when.
class Lifter : public Component {
public:
    engine::Ref<engine::Object> car;
    std::vector<double> at;
    void ResetCar1() {
        at.push_back(time().realTime());
        car->transform().setPosition(car->transform().position() + engine::Vec3(0, 3, 0));
    }
};

struct Driving : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        engine->addSystem(platform::makeBulletPhysics(*engine));
        game::registerGameTypes(engine->types());
        engine->types().component<Route>("Route").field("points", &Route::points);
        engine->types().component<Lifter>("Lifter").field("car", &Lifter::car).op("ResetCar1", &Lifter::ResetCar1);
    }
    // The trigger is 3 high and centred at 1.5, so it stands on the ground's top at 0 and the car,
    // starting at 0.8, drives through it.
    static std::string checkpoint(const std::string& id, float x, float z, bool active) {
        return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "tag": "CheckPoint", "active": )" +
               (active ? "true" : "false") + R"(, "position": [)" + std::to_string(x) + ", 1.5, " +
               std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "size": [8, 3, 2], "isTrigger": true}]})";
    }
    // extra is pasted behind the car inside the objects array, so it must be empty or begin with a
    // comma.
    void course(const std::string& extra) {
        scenes({{"Course", R"({"objects": [
          {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
          )" + checkpoint("c1", 20, 60, true) + "," + checkpoint("c2", -30, 110, false) + "," +
                                 checkpoint("c3", 10, 10, false) + R"(,
          {"id": "car", "name": "Car", "tag": "Player", "position": [0, 0.8, 0],
           "components": [{"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, -0.1, 0]},
                          {"type": "VehicleController", "power": 150, "topSpeed": 180},
                          {"type": "Route", "points": ["c1", "c2", "c3"]}],
           "children": [
             {"name": "Body", "position": [0, 0.25, 0], "components": [{"type": "BoxCollider", "size": [1.8, 0.6, 4.2]}]},
             {"name": "WheelFL", "position": [-0.8, 0, 1.4], "components": [{"type": "WheelCollider", "radius": 0.35}]},
             {"name": "WheelFR", "position": [0.8, 0, 1.4], "components": [{"type": "WheelCollider", "radius": 0.35}]},
             {"name": "WheelRL", "position": [-0.8, 0, -1.4], "components": [{"type": "WheelCollider", "radius": 0.35}]},
             {"name": "WheelRR", "position": [0.8, 0, -1.4], "components": [{"type": "WheelCollider", "radius": 0.35}]}]}
          )" + extra + "]}"}});
        ASSERT_TRUE(engine->scenes().loadNow("Course")) << engine->scenes().lastError();
    }
};

TEST_F(Driving, AutopilotWalksTheRouteThroughTheAxesAlone) {
    course("");
    auto& pilot = engine->addSystem(std::make_unique<game::Autopilot>(*engine));
    pilot.setEnabled(true);
    Route* route = find<Route>("Car");
    // An hour of patience is not needed: 3600 frames of 1/60 s give the pilot one minute, and the
    // loop ends early at the third checkpoint.
    for (int i = 0; i < 60 * 60 && route->passed < 3; ++i) frames(1);
    EXPECT_EQ(route->passed, 3);  // including the turn back to a point behind it
    EXPECT_EQ(pilot.lifts(), 0);
    pilot.setEnabled(false);
    // No frame runs after the switch-off, so the axis has to be released by then.
    EXPECT_FLOAT_EQ(engine->input().axis("Vertical"), 0.f);
}

TEST_F(Driving, AStuckVehicleBacksOutFirstAndLiftsAtMostEveryFiveSeconds) {
    // A wall across the way, too wide to steer round.
    course(R"(, {"name": "Wall", "position": [0, 2, 8], "components": [{"type": "BoxCollider", "size": [200, 4, 1]}]},
        {"id": "lift", "name": "Lift", "components": [{"type": "Lifter", "car": "car"}]},
        {"name": "Lift Button", "components": [{"type": "Button", "onClick": [
            {"target": "lift", "type": "Lifter", "op": "ResetCar1"}]}]})");
    auto& pilot = engine->addSystem(std::make_unique<game::Autopilot>(*engine));
    pilot.setEnabled(true);
    bool reversed = false;
    // 25 s leave room for several lifts, so the spacing check below has pairs to compare.
    for (int i = 0; i < 60 * 25; ++i) {
        frames(1);
        // Noted before the lift check, so a reverse and a lift first seen in the same frame still
        // count as in order.
        reversed = reversed || engine->input().axis("Vertical") < 0.f;
        if (!find<Lifter>("Lift")->at.empty()) {
            EXPECT_TRUE(reversed) << "lifted before backing out";
        }
    }
    const auto& at = find<Lifter>("Lift")->at;
    ASSERT_FALSE(at.empty());
    EXPECT_GT(at.front(), 2.0);  // never before 2 s without progress
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 5.0 - 1e-9);
    // The pilot's count must match the calls that arrived through the button.
    EXPECT_EQ(pilot.lifts(), static_cast<int>(at.size()));
}

}  // namespace
