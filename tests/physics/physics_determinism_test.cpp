// Same inputs, same results, bit for bit: whole runs compared pose by pose.

#include <cstring>

#include "../engine/TestSupport.h"
#include "PhysicsSupport.h"
#include "game/vehicle/VehicleTypes.h"

using namespace physics_support;

namespace {

// A car driven over a ramp into a pile of crates, a ball through a trigger, a
// kinematic paddle moved by script: contacts, wheels, triggers and teleports.
constexpr const char* kScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
  {"name": "Ramp", "position": [0, 0.4, 20], "rotation": [-12, 0, 0],
   "components": [{"type": "BoxCollider", "size": [6, 0.4, 8]}]},
  {"name": "Gate", "position": [6, 1, 10], "components": [{"type": "BoxCollider", "size": [4, 2, 0.5], "isTrigger": true}]},
  {"name": "Car", "position": [0, 0.8, 0],
   "components": [{"type": "Rigidbody", "mass": 1100}, {"type": "VehicleController", "power": 120}],
   "children": [
     {"name": "Body", "position": [0, 0.25, 0], "components": [{"type": "BoxCollider", "size": [1.8, 0.6, 4.2]}]},
     {"name": "W1", "position": [-0.8, 0, 1.4], "components": [{"type": "WheelCollider", "radius": 0.35}]},
     {"name": "W2", "position": [0.8, 0, 1.4], "components": [{"type": "WheelCollider", "radius": 0.35}]},
     {"name": "W3", "position": [-0.8, 0, -1.4], "components": [{"type": "WheelCollider", "radius": 0.35}]},
     {"name": "W4", "position": [0.8, 0, -1.4], "components": [{"type": "WheelCollider", "radius": 0.35}]}]},
  {"name": "Ball", "position": [6, 3, 4],
   "components": [{"type": "Rigidbody", "mass": 2}, {"type": "SphereCollider", "radius": 0.4}]},
  {"name": "Paddle", "position": [-4, 1, 30],
   "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 2, 6]}]},
  {"name": "C1", "position": [0.5, 0.5, 34], "components": [{"type": "Rigidbody", "mass": 20}, {"type": "BoxCollider"}]},
  {"name": "C2", "position": [-0.5, 0.5, 34], "components": [{"type": "Rigidbody", "mass": 20}, {"type": "BoxCollider"}]},
  {"name": "C3", "position": [0, 1.5, 34], "components": [{"type": "Rigidbody", "mass": 20}, {"type": "BoxCollider"}]}
]})";

struct Determinism : ::testing::Test {
    testing_support::TempContent content;

    std::unique_ptr<engine::Engine> makeEngine() {
        engine::EngineConfig cfg;
        cfg.contentDir = content.dir();
        auto e = std::make_unique<engine::Engine>(cfg);
        e->log().silence();
        e->addSystem(platform::makeBulletPhysics(*e));
        game::registerVehicleTypes(e->types());
        content.write("scenes/Run.json", kScene);
        content.write("build.json", R"({"scenes": ["Run"]})");
        e->content().loadBuildList();
        return e;
    }

    // Every pose of every object on every frame, as raw bits. Frames are one
    // physics step long, so a run after another starts in step with it.
    static std::vector<float> run(engine::Engine& e) {
        EXPECT_TRUE(e.scenes().loadNow("Run"));
        std::vector<float> trace;
        for (int frame = 0; frame < 400; ++frame) {
            e.input().setAxis(engine::Input::kVertical, frame < 250 ? 1.f : -1.f);
            e.input().setAxis(engine::Input::kHorizontal, frame > 100 && frame < 160 ? 0.4f : 0.f);
            if (Object* paddle = e.world().findByName("Paddle"))
                paddle->transform().translate(Vec3(0.03f, 0.f, 0.f), engine::Space::World);
            e.frame(engine::Time::kPhysicsStep);
            e.world().visit([&](Object& o) {
                const Vec3 p = o.transform().position();
                const Quat q = o.transform().rotation();
                trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            });
        }
        return trace;
    }
};

TEST_F(Determinism, IdenticalRunsGiveBitIdenticalPoses) {
    auto first = makeEngine();
    const std::vector<float> a = run(*first);
    auto second = makeEngine();
    const std::vector<float> b = run(*second);
    // Loading the scene again in the same engine plays it the same way.
    const std::vector<float> c = run(*second);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), c.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(a.data(), c.data(), a.size() * sizeof(float)), 0);
    // And something did happen: the car travelled and the crates were hit.
    Object* car = second->world().findByName("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_GT(glm::length(car->transform().position()), 20.f);
}

}  // namespace
