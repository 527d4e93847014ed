// One physics step of 200 bodies and 20 driven four-wheel vehicles through the
// engine (components, the Bullet backend, our wheels, contact events and pose
// write-back), against plain Bullet stepping the same bodies, with its own
// raycast vehicles for the cars. Neither side lets resting bodies sleep.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/VehicleController.h"
#include "platform/physics/BulletPhysics.h"

namespace {

using engine::Vec3;

constexpr int kBodies = 200;
constexpr int kVehicles = 20;
constexpr float kStep = engine::Time::kPhysicsStep;
// Steps run before timing starts, so that start-up work and the first landing of the bodies stay
// out of the result.
constexpr int kWarmUp = 100;

// Crates and balls in a loose grid, some stacked two high.
Vec3 bodySpot(int i) { return Vec3(float(i % 10) * 2.5f - 12.f, 0.5f + float(i / 100) * 1.05f, float((i / 10) % 10) * 2.5f - 12.f); }
// Balls are bodies 0, 3, 6 and so on: 67 of the 200, leaving 133 crates.
bool isBall(int i) { return i % 3 == 0; }
// Cars on a ring around the pile, circling it.
Vec3 carSpot(int i) {
    // Twenty cars stand 18 degrees apart: car 5 gets a quarter turn and lands at about (0, 0.8,
    // 60).
    const float a = float(i) / float(kVehicles) * 2.f * engine::kPi;
    return Vec3(std::cos(a) * 60.f, 0.8f, std::sin(a) * 60.f);
}
// The front pair (positive z) comes first; the baseline relies on this order when it treats wheels
// with k < 2 as the front, steered ones.
const Vec3 kWheelSpots[4] = {{-0.8f, 0.f, 1.4f}, {0.8f, 0.f, 1.4f}, {-0.8f, 0.f, -1.4f}, {0.8f, 0.f, -1.4f}};

void BM_Step_ours(benchmark::State& state) {
    engine::Engine e;
    e.log().silence();
    e.addSystem(platform::makeBulletPhysics(e));
    auto& ground = e.world().createObject("ground");
    // The ground box is 1 thick, so a centre at -0.5 puts its top at y = 0, where the lower layer
    // of bodies, centred at 0.5, rests.
    ground.transform().setPosition(Vec3(0.f, -0.5f, 0.f));
    ground.addComponent<engine::BoxCollider>().size = Vec3(400.f, 1.f, 400.f);
    for (int i = 0; i < kBodies; ++i) {
        auto& o = e.world().createObject("prop");
        o.transform().setPosition(bodySpot(i));
        o.addComponent<engine::Rigidbody>().mass = 10.f;
        if (isBall(i))
            o.addComponent<engine::SphereCollider>();
        else
            o.addComponent<engine::BoxCollider>();
    }
    for (int i = 0; i < kVehicles; ++i) {
        auto& car = e.world().createObject("car");
        car.transform().setPosition(carSpot(i));
        // Up crossed with the position gives the tangent of the ring: car 0 at (60, 0.8, 0) faces
        // (0, 0, -60). The height drops out, so cars start level.
        car.transform().setRotation(engine::lookRotation(glm::cross(engine::kUp, carSpot(i))));
        car.addComponent<engine::Rigidbody>().mass = 1200.f;
        auto& body = e.world().createObject("body", &car);
        body.transform().setLocalPosition(Vec3(0.f, 0.25f, 0.f));
        body.addComponent<engine::BoxCollider>().size = Vec3(1.8f, 0.6f, 4.2f);
        for (const Vec3& s : kWheelSpots) {
            auto& w = e.world().createObject("wheel", &car);
            w.transform().setLocalPosition(s);
            w.addComponent<engine::WheelCollider>().radius = 0.35f;
        }
        car.addComponent<game::VehicleController>();
    }
    e.input().setAxis(engine::Input::kVertical, 0.5f);
    e.input().setAxis(engine::Input::kHorizontal, -0.3f);
    for (int i = 0; i < kWarmUp; ++i) e.frame(kStep);
    // The frame time equals the physics step; another value would change how many steps a frame
    // covers and spoil the comparison with the baseline.
    for (auto _ : state) e.frame(kStep);  // one physics step per frame
    state.SetItemsProcessed(state.iterations());
}

// Plain Bullet world that owns all it simulates. Bullet keeps raw pointers, so member order
// matters: destruction runs in reverse, freeing vehicles before bodies, bodies before shapes, and
// the world before the solver, broadphase and dispatcher it uses.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    // Adds a body that borrows `shape`, which must outlive it and may be shared. Mass 0 makes it
    // static in Bullet, with zero inertia. The returned reference survives growth of `bodies`,
    // since each body has its own allocation.
    btRigidBody& add(btCollisionShape* shape, float mass, const btVector3& at, const btQuaternion& q = btQuaternion::getIdentity()) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia)));
        btRigidBody& b = *bodies.back();
        // With no motion state to supply a pose, it is set here, before addRigidBody computes the
        // body's broadphase bounds from it.
        b.setWorldTransform(btTransform(q, at));
        // Keeps moving bodies simulated even at rest; otherwise the baseline would get cheaper as
        // the pile settles.
        if (mass > 0) b.setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&b);
        return b;
    }
    // Detaches everything while the world and the bodies are still alive, so the world's own
    // destructor finds no pointers to freed objects.
    ~RawWorld() {
        for (auto& v : vehicles) world.removeVehicle(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void BM_Step_baseline(benchmark::State& state) {
    RawWorld w;
    w.world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet boxes take half extents: (200, 0.5, 200) is the same 400 x 1 x 400 ground as in the
    // engine's scene.
    auto* ground = w.shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200))).get();
    w.add(ground, 0, btVector3(0, -0.5f, 0));
    auto* crate = w.shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f))).get();
    auto* ball = w.shapes.emplace_back(std::make_unique<btSphereShape>(0.5f)).get();
    for (int i = 0; i < kBodies; ++i) {
        const Vec3 p = bodySpot(i);
        w.add(isBall(i) ? ball : crate, 10, btVector3(p.x, p.y, p.z));
    }
    auto* chassis = new btCompoundShape();
    w.shapes.emplace_back(chassis);
    auto* chassisBox = w.shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.1f))).get();
    // The box sits 0.25 above the body's origin, which Bullet takes as the centre of mass,
    // matching the "body" child object of the engine's cars. It must be added before the cars are
    // created, because add() computes inertia from the finished shape.
    chassis->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)), chassisBox);
    for (int i = 0; i < kVehicles; ++i) {
        const Vec3 p = carSpot(i);
        const engine::Quat q = engine::lookRotation(glm::cross(engine::kUp, p));
        btRigidBody& body = w.add(chassis, 1200, btVector3(p.x, p.y, p.z), btQuaternion(q.x, q.y, q.z, q.w));
        auto v = std::make_unique<btRaycastVehicle>(w.tuning, &body, &w.raycaster);
        // Axis indices for right, up and forward: x, y and z, in line with kWheelSpots, where
        // forward is positive z.
        v->setCoordinateSystem(0, 1, 2);
        for (int k = 0; k < 4; ++k) {
            const Vec3& s = kWheelSpots[k];
            // Suspension points down and the axle along -x; 0.3 is the suspension rest length and
            // 0.35 the wheel radius, the same radius as the engine's wheels.
            v->addWheel(btVector3(s.x, s.y, s.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.35f, w.tuning, k < 2);
        }
        // Wheels must exist before they are addressed by index. Bullet keeps force and steering
        // until they are set again, so one call drives the car through the whole run.
        for (int k = 0; k < 4; ++k) {
            v->applyEngineForce(1500.f, k);
            if (k < 2) v->setSteeringValue(-0.1f, k);
        }
        // Registers the vehicle as an action that stepSimulation updates; without this the wheels
        // would neither carry nor drive the chassis. The pointer stays valid when ownership moves
        // into `vehicles`.
        w.world.addVehicle(v.get());
        w.vehicles.push_back(std::move(v));
    }
    // Zero substeps makes Bullet advance by exactly the time given, in one step, without
    // accumulating or interpolating.
    for (int i = 0; i < kWarmUp; ++i) w.world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) w.world.stepSimulation(kStep, 0, kStep);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Step_ours)->Name("Step/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_baseline)->Name("Step/baseline")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runWithRatios(argc, argv); }
