/*
 * Puts a 1000 kg box on four wheel colliders, sets their torque, brake and steer angle directly,
 * and compares the motion with simple mechanics. car() builds the body and returns plain pointers
 * to its parts, and steps() advances 0.02 s a step; most tests first let the car settle. Tests
 * that need a second car read their results from the first one, then call makeEngine() and
 * ground() to start again.
 */
#include "PhysicsSupport.h"

using namespace physics_support;
using engine::Rigidbody;
using engine::WheelCollider;

namespace {

constexpr float kMass = 1000.f;
constexpr float kRadius = 0.35f;

struct Wheels : PhysicsFixture {
    struct Car {
        Object* root;
        Rigidbody* body;
        std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right
        float speed() const { return glm::dot(body->velocity(), root->transform().forward()); }
        void motor(float t) {
            for (auto* w : wheels) w->motorTorque = t;
        }
        void brake(float t) {
            for (auto* w : wheels) w->brakeTorque = t;
        }
        // Steers the first two wheels, so it relies on car() adding the front pair first.
        void steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
    };
    Car car(const Vec3& at = Vec3(0.f, 0.8f, 0.f)) {
        Car c;
        c.root = &object("car", at);
        c.body = &body(*c.root, kMass);
        Object& chassis = object("chassis", Vec3(0.f, 0.2f, 0.f), c.root);
        box(chassis, Vec3(1.8f, 0.5f, 4.f));
        const Vec3 spots[] = {{-0.8f, 0.f, 1.4f}, {0.8f, 0.f, 1.4f}, {-0.8f, 0.f, -1.4f}, {0.8f, 0.f, -1.4f}};
        for (const Vec3& s : spots) {
            Object& w = object("wheel", s, c.root);
            auto& wc = w.addComponent<WheelCollider>();
            wc.radius = kRadius;
            c.wheels.push_back(&wc);
        }
        return c;
    }
};

TEST_F(Wheels, CarRestsOnItsSpringsAtTheStaticSag) {
    ground();
    Car c = car();
    steps(150);
    // Each spring carries a quarter of the weight, 1000 * 9.81 / 4 = 2452.5 N, and sags by that
    // force over its stiffness.
    const float sag = kMass * 9.81f / (4.f * c.wheels[0]->spring);
    for (auto* w : c.wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->compression(), sag, 0.01f);
        Vec3 p;
        engine::Quat q;
        w->worldPose(p, q);
        EXPECT_NEAR(p.y, kRadius, 0.01f);  // the wheel centre stands one radius above the ground
        EXPECT_EQ(w->attachedRigidbody(), c.body);
    }
    EXPECT_NEAR(glm::length(c.body->velocity()), 0.f, 0.01f);
}

TEST_F(Wheels, MotorTorqueDrivesWithRpmMatchingTheRoadSpeedAndBrakesStop) {
    ground();
    Car c = car();
    steps(50);
    c.motor(300.f);
    steps(150);  // 3 s
    const float v = c.speed();
    EXPECT_GT(v, 5.f);
    // Rolling without slip, a wheel turns once per 2πr = 2.2 m, so 5 m/s would be about 136 rpm.
    const float expectedRpm = v / (2.f * engine::kPi * kRadius) * 60.f;
    for (auto* w : c.wheels) EXPECT_NEAR(w->rpm(), expectedRpm, 0.1f * expectedRpm);
    // Below the grip limit the push is torque / radius on every wheel.
    const float a = v / 3.f;
    // 4 * 300 / 0.35 / 1000 = 3.43 m/s², or about 10.3 m/s after the 3 s. v / 3 is the mean
    // acceleration from rest.
    EXPECT_NEAR(a, 4.f * 300.f / kRadius / kMass, 0.5f);

    c.motor(0.f);
    c.brake(1500.f);
    // -1 means still moving: it keeps the loop going, and if it survives the 5 s limit the
    // assertion below fails.
    float stoppedAfter = -1.f;
    for (int i = 0; i < 250 && stoppedAfter < 0.f; ++i) {
        steps(1);
        if (std::fabs(c.speed()) < 0.05f) stoppedAfter = float(i + 1) * 0.02f;
    }
    ASSERT_GT(stoppedAfter, 0.f);
    // 4 x 1500 N·m on 0.35 m wheels stop 1000 kg at 17 m/s², more than grip allows (9.81 m/s²).
    EXPECT_GT(stoppedAfter, v / 9.81f * 0.9f);
    // From 10.3 m/s a stop at full grip takes about 1.05 s, so the accepted range is roughly 0.94
    // to 1.57 s.
    EXPECT_LT(stoppedAfter, v / 9.81f * 1.5f);
    // The brakes stay on, so for the next 2 s the car must neither creep nor rock.
    const Vec3 held = c.root->transform().position();
    steps(100);
    EXPECT_NEAR(glm::length(c.root->transform().position() - held), 0.f, 0.02f);
    for (auto* w : c.wheels) EXPECT_NEAR(w->rpm(), 0.f, 1.f);
}

TEST_F(Wheels, BrakeAndMotorTogetherBothCount) {
    ground();
    Car c = car();
    steps(50);
    c.motor(300.f);
    c.brake(200.f);  // weaker than the motor: the car still goes, more slowly
    steps(100);
    const float slowed = c.speed();
    // slowed was copied out above because the car it came from belongs to the engine being
    // replaced.
    makeEngine();
    ground();
    Car free = car();
    steps(50);
    free.motor(300.f);
    steps(100);
    EXPECT_GT(slowed, 0.5f);
    // The net torque is 300 - 200 = 100, a third of the free car's, so about a third of its speed
    // is expected; 0.6 leaves room.
    EXPECT_LT(slowed, free.speed() * 0.6f);
}

TEST_F(Wheels, PositiveSteerTurnsRightAndReverseSpinsBackwards) {
    ground();
    Car c = car();
    steps(50);
    c.motor(200.f);
    c.steer(20.f);
    steps(150);
    EXPECT_GT(c.root->transform().forward().x, 0.3f);  // heading has swung towards +x
    EXPECT_GT(c.root->transform().position().x, 1.f);
    EXPECT_GT(c.body->angularVelocity().y, 0.1f);
    EXPECT_GT(c.root->transform().up().y, 0.95f);  // still on its wheels

    makeEngine();
    ground();
    Car r = car();
    steps(50);
    r.motor(-300.f);
    steps(100);
    EXPECT_LT(r.speed(), -2.f);
    for (auto* w : r.wheels) EXPECT_LT(w->rpm(), 0.f);
}

TEST_F(Wheels, WheelsSpinFreelyInTheAirAndIgnoreTriggers) {
    ground();
    Object& zone = object("zone", Vec3(0.f, 0.3f, 0.f));
    // The zone fills y = 0 to 0.6, and a resting wheel has its centre near 0.35, inside it. A
    // wheel that took triggers for ground would report the zone as its hit below.
    box(zone, Vec3(10.f, 0.6f, 10.f)).isTrigger = true;  // just under the wheels
    Car c = car(Vec3(0.f, 3.f, 0.f));
    c.motor(50.f);
    steps(5);
    for (auto* w : c.wheels) {
        EXPECT_FALSE(w->isGrounded());
        EXPECT_GT(w->rpm(), 0.f);
    }
    c.motor(0.f);
    steps(150);
    // Straight through the trigger onto the ground.
    for (auto* w : c.wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelCollider::GroundHit hit;
        ASSERT_TRUE(w->groundHit(hit));
        EXPECT_EQ(&hit.collider->object(), engine->world().findByName("ground"));
        // A quarter of the weight is 2452.5 N; the 500 N margin allows for movement left over from
        // the drop.
        EXPECT_NEAR(hit.force, kMass * 9.81f / 4.f, kMass * 0.5f);
    }
}

TEST_F(Wheels, AWheelWithoutABodySaysSoOnce) {
    Object& w = object("lonely");
    w.addComponent<WheelCollider>();
    steps(3);
    EXPECT_EQ(engine->log().count("WheelCollider on 'lonely': no rigid body on its object or above it; the wheel does nothing"),
              1u);
}

}  // namespace
