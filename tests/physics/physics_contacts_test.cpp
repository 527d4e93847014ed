#include "PhysicsSupport.h"

using namespace physics_support;
using engine::Collider;
using engine::Rigidbody;

namespace {

struct Contacts : PhysicsFixture {
    // A gravity-free body sliding along x at `speed`.
    Rigidbody& mover(Object& o, float speed) {
        Rigidbody& rb = body(o, 2.f);
        rb.useGravity = false;
        rb.setVelocity(Vec3(speed, 0.f, 0.f));
        return rb;
    }
};

TEST_F(Contacts, BodyDrivenIntoAWallReportsOneEnterToEachSide) {
    Object& wall = object("wall", Vec3(5.f, 0.f, 0.f));
    auto& wallBox = box(wall, Vec3(1.f, 4.f, 4.f));
    auto& wallLog = wall.addComponent<ContactLog>();
    Object& car = object("car");
    auto& carBox = box(car);
    mover(car, 6.f);
    auto& carLog = car.addComponent<ContactLog>();
    for (int i = 0; i < 60 && carLog.collisions.empty(); ++i) steps(1);
    for (int i = 0; i < 50; ++i) {
        car.getComponent<Rigidbody>()->addForce(Vec3(50.f, 0.f, 0.f));  // keeps pressing on
        steps(1);
    }
    ASSERT_EQ(carLog.collisions.size(), 1u);
    ASSERT_EQ(wallLog.collisions.size(), 1u);
    const engine::Collision& c = carLog.collisions[0];
    EXPECT_EQ(c.object, &wall);
    EXPECT_EQ(c.collider, &wallBox);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(glm::length(c.relativeVelocity), 6.f, 0.6f);  // the approach speed
    EXPECT_LT(c.relativeVelocity.x, 0.f);                      // the wall comes towards the car
    ASSERT_FALSE(c.contacts.empty());
    for (const auto& p : c.contacts) {
        EXPECT_GT(glm::dot(p.normal, Vec3(-1.f, 0.f, 0.f)), 0.99f);  // out of the wall into the car
        EXPECT_EQ(p.thisCollider, &carBox);
        EXPECT_EQ(p.otherCollider, &wallBox);
        EXPECT_NEAR(p.point.x, 4.5f, 0.1f);
    }
    const engine::Collision& w = wallLog.collisions[0];
    EXPECT_EQ(w.object, &car);
    EXPECT_EQ(w.rigidbody, car.getComponent<Rigidbody>());
    EXPECT_NEAR(w.relativeVelocity.x, 6.f, 0.6f);
    for (const auto& p : w.contacts) EXPECT_GT(glm::dot(p.normal, Vec3(1.f, 0.f, 0.f)), 0.99f);
}

TEST_F(Contacts, TriggerEnteredLeftAndEnteredAgainReportsTwoEnters) {
    Object& gate = object("gate", Vec3(3.f, 0.f, 0.f));
    box(gate, Vec3(1.f, 3.f, 3.f)).isTrigger = true;
    auto& gateLog = gate.addComponent<ContactLog>();
    Object& car = object("car");
    auto& carBox = box(car);
    Rigidbody& rb = mover(car, 5.f);
    auto& carLog = car.addComponent<ContactLog>();
    steps(100);  // through the gate to x = 10
    rb.setVelocity(Vec3(-5.f, 0.f, 0.f));
    steps(100);  // back through it
    EXPECT_EQ(gateLog.triggers.size(), 2u);
    ASSERT_EQ(carLog.triggers.size(), 2u);
    EXPECT_EQ(carLog.triggers[0], gate.getComponent<Collider>());
    EXPECT_EQ(gateLog.triggers[0], &carBox);
    EXPECT_TRUE(carLog.collisions.empty());
    EXPECT_LT(car.transform().position().x, 0.5f);  // the trigger held nothing back
}

TEST_F(Contacts, TriggersMeetWhatGameCodeMovesEvenWithoutABody) {
    // A still trigger and a collider without a body that a script moves (treated as
    // kinematic): the pair is reported; two still ones never are.
    Object& signal = object("signal", Vec3(4.f, 0.f, 0.f));
    box(signal).isTrigger = true;
    auto& signalLog = signal.addComponent<ContactLog>();
    Object& bystander = object("bystander", Vec3(4.f, 0.f, 0.5f));
    box(bystander);
    Object& truck = object("truck");
    box(truck).isTrigger = true;  // its own trigger volume, as a waypoint vehicle has
    auto& truckLog = truck.addComponent<ContactLog>();
    for (int i = 0; i < 40; ++i) {
        truck.transform().translate(Vec3(0.25f, 0.f, 0.f));
        steps(1);
    }
    ASSERT_EQ(truckLog.triggers.size(), 2u);  // the signal and the bystander, once each
    EXPECT_NE(&truckLog.triggers[0]->object(), &truckLog.triggers[1]->object());
    EXPECT_EQ(signalLog.triggers.size(), 1u);  // the truck only: the bystander never moved
    EXPECT_NEAR(bystander.transform().position().x, 4.f, 1e-6f);
}

TEST_F(Contacts, KinematicBodiesMovedByScriptEnterStillTriggers) {
    Object& gate = object("gate", Vec3(4.f, 0.f, 0.f));
    box(gate).isTrigger = true;
    auto& gateLog = gate.addComponent<ContactLog>();
    Object& paddle = object("paddle");
    body(paddle).isKinematic = true;
    box(paddle);
    auto& paddleLog = paddle.addComponent<ContactLog>();
    for (int i = 0; i < 40; ++i) {
        paddle.transform().translate(Vec3(0.25f, 0.f, 0.f));
        steps(1);
    }
    EXPECT_EQ(gateLog.triggers.size(), 1u);
    EXPECT_EQ(paddleLog.triggers.size(), 1u);
}

TEST_F(Contacts, ChildCollidersReportOnTheChildAndOnTheBodyOncePerOtherObject) {
    ground();
    Object& car = object("car", Vec3(0.f, 3.f, 0.f));
    body(car, 100.f);
    auto& carLog = car.addComponent<ContactLog>();
    Object& left = object("left", Vec3(-1.f, 0.f, 0.f), &car);
    box(left);
    auto& leftLog = left.addComponent<ContactLog>();
    Object& right = object("right", Vec3(1.f, 0.f, 0.f), &car);
    box(right);
    steps(80);
    EXPECT_NEAR(car.transform().position().y, 0.5f, 0.05f);  // both halves rest on the ground
    ASSERT_EQ(carLog.collisions.size(), 1u);                 // two colliders, one other object
    EXPECT_EQ(carLog.collisions[0].object->name(), "ground");
    ASSERT_EQ(leftLog.collisions.size(), 1u);
    for (const auto& p : leftLog.collisions[0].contacts) EXPECT_GT(p.normal.y, 0.99f);
    EXPECT_EQ(left.getComponent<Collider>()->attachedRigidbody(), car.getComponent<Rigidbody>());
}

TEST_F(Contacts, ReplacingAColliderWhileTouchingRaisesNoNewEnter) {
    // As the damage code does: dent the body's own mesh, then swap its mesh collider.
    ground();
    Object& crate = meshObject("crate", boxMesh(Vec3(1.f)), Vec3(0.f, 2.f, 0.f));
    body(crate, 10.f);
    crate.addComponent<engine::MeshCollider>();
    auto& log = crate.addComponent<ContactLog>();
    steps(60);
    ASSERT_EQ(log.collisions.size(), 1u);
    for (int i = 0; i < 5; ++i) {
        engine::Mesh& m = crate.getComponent<engine::MeshFilter>()->mesh();
        for (Vec3& v : m.vertices)
            if (v.y > 0.f) v.y -= 0.02f;  // the top sinks; the bottom still rests on the ground
        m.recalculateBounds();
        engine->world().destroy(crate.getComponent<engine::MeshCollider>());
        crate.addComponent<engine::MeshCollider>();
        steps(3);
    }
    EXPECT_EQ(log.collisions.size(), 1u);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    const auto top = physics().raycast(engine::Ray{Vec3(0.f, 5.f, 0.f), Vec3(0.f, -1.f, 0.f)}, 10.f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, crate.transform().position().y + 0.4f, 0.015f);  // the dented shape
}

TEST_F(Contacts, DeactivatedCollidersLeaveTheWorldAndEnterAgainWhenBack) {
    ground();
    Object& crate = object("crate", Vec3(0.f, 0.5f, 0.f));
    body(crate, 10.f);
    box(crate);
    auto& log = crate.addComponent<ContactLog>();
    steps(10);
    EXPECT_EQ(log.collisions.size(), 1u);
    Object& g = *engine->world().findByName("ground");
    g.setActive(false);
    steps(25);
    EXPECT_LT(crate.transform().position().y, -0.5f);  // nothing holds it now
    crate.transform().setPosition(Vec3(0.f, 0.5f, 0.f));
    g.setActive(true);
    steps(5);
    EXPECT_EQ(log.collisions.size(), 2u);
}

TEST_F(Contacts, FastBodiesEnterThinTriggersAndStopAtThinWalls) {
    Object& gate = object("gate", Vec3(10.f, 0.f, 0.f));
    box(gate, Vec3(0.1f, 4.f, 4.f)).isTrigger = true;
    Object& wall = object("wall", Vec3(40.f, 0.f, 0.f));
    box(wall, Vec3(0.2f, 4.f, 4.f));
    Object& car = object("car");
    box(car, Vec3(4.f, 1.f, 2.f));
    mover(car, 80.f);  // 1.6 m per step, far more than the wall is thick
    auto& log = car.addComponent<ContactLog>();
    steps(40);
    EXPECT_LT(car.transform().position().x, 40.f);
    EXPECT_EQ(log.collisions.size(), 1u);
    EXPECT_EQ(log.triggers.size(), 1u);
}

TEST_F(Contacts, AFastBodyWithALowCentreOfMassRunsOffASlopeOntoTheGround) {
    // A car's shape: a low slab with its centre of mass near the floor, coming down a
    // gentle slope faster than it is thick per step. The ground ahead is no wall.
    ground();
    const float pitch = 5.f;
    Object& slope = object("slope", Vec3(0.f, 0.87f - 0.25f, 0.f));
    slope.transform().setRotation(engine::angleAxis(pitch, Vec3(1.f, 0.f, 0.f)));
    box(slope, Vec3(6.f, 0.5f, 20.f));
    for (float com : {0.f, -0.4f}) {
        SCOPED_TRACE(com);
        Object& car = object("car");
        car.transform().setRotation(slope.transform().rotation());
        car.transform().setPosition(slope.transform().position() + slope.transform().up() * 0.76f -
                                    slope.transform().forward() * 6.f);
        box(car, Vec3(1.8f, 1.f, 4.f));
        Rigidbody& rb = body(car, 1200.f);
        rb.centerOfMass = Vec3(0.f, com, 0.f);
        rb.setVelocity(slope.transform().forward() * 32.f);
        steps(60);  // 1.2 s: about 38 m at that speed
        EXPECT_GT(car.transform().position().z, 25.f);
        EXPECT_GT(glm::length(rb.velocity()), 20.f);
        car.setActive(false);
    }
}

}  // namespace
