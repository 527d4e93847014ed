/*
 * Drives a kart through its input axes and keys and checks power, brakes, steering, speed, engine
 * pitch and the reset keys. Most tests run without a physics system, so wheel rpm and body
 * velocity are set by hand and the numbers can be worked out step by step; the last test adds
 * Bullet and checks ranges instead. build() must come first in a test because the other helpers
 * use the objects it creates. A step is one frame of 0.02 s, so 50 steps make a second.
 */
#include "../engine/TestSupport.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/GameTypes.h"
#include "game/vehicle/Kart.h"
#include "platform/physics/BulletPhysics.h"

using namespace testing_support;
using engine::Object;
using engine::Rigidbody;
using engine::Vec3;
using engine::WheelCollider;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// rpm -> the wheel's spin rate as the wheel component keeps it.
float radPerSecond(float rpm) { return rpm * 2.f * engine::kPi / 60.f; }

// A kart built in code: a body, four wheels on children, their models and a
// steering wheel. Without a physics system the wheels' rpm is whatever the test sets.
struct KartFixture : EngineFixture {
    Object* root = nullptr;
    Rigidbody* body = nullptr;
    game::Kart* kart = nullptr;
    WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right
    Object* models[4] = {};
    Object* volant = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
    }
    // Physics is added before any body or collider exists. Without sound there is no AudioSource,
    // and pitch() must not be called because it reads one. The position passed in becomes the
    // start pose that the restart key returns to.
    void build(bool physics, bool sound = true, const Vec3& at = Vec3(0.f)) {
        if (physics) engine->addSystem(platform::makeBulletPhysics(*engine));
        root = &engine->world().createObject("kart");
        root->transform().setPosition(at);
        body = &root->addComponent<Rigidbody>();
        body->mass = 150.f;
        if (sound) root->addComponent<engine::AudioSource>();
        Object& chassis = engine->world().createObject("chassis", root);
        chassis.transform().setLocalPosition({0, 0.3f, 0});
        chassis.addComponent<engine::BoxCollider>().size = {1.2f, 0.4f, 2.f};
        // Same order as the wheels array: negative x is left, positive z is front.
        const Vec3 spots[] = {{-0.6f, 0, 0.8f}, {0.6f, 0, 0.8f}, {-0.6f, 0, -0.8f}, {0.6f, 0, -0.8f}};
        for (int i = 0; i < 4; ++i) {
            Object& w = engine->world().createObject("wheel" + std::to_string(i), root);
            w.transform().setLocalPosition(spots[i]);
            wheels[i] = &w.addComponent<WheelCollider>();
            wheels[i]->radius = 0.45f;
            models[i] = &engine->world().createObject("model" + std::to_string(i), root);
        }
        volant = &engine->world().createObject("volant", root);
        kart = &root->addComponent<game::Kart>();
        // The references are filled in here, before the first step, because a kart that finds a
        // wheel unset drives nothing.
        kart->Fleft = wheels[0];
        kart->Fright = wheels[1];
        kart->Rleft = wheels[2];
        kart->Rright = wheels[3];
        kart->fLeftModel = models[0];
        kart->fRightModel = models[1];
        kart->rLeftModel = models[2];
        kart->rRightModel = models[3];
        kart->volant = volant;
        kart->AntiRoll = 100.f;
    }
    // One frame per physics step keeps the step count exact, which the ramps below rely on.
    void steps(int n) { frames(n, engine::Time::kPhysicsStep); }
    void axes(float v, float h) {
        engine->input().setAxis("Vertical", v);
        engine->input().setAxis("Horizontal", h);
    }
    void rolling(float rpm) {
        // Positive rpm is rolling forward. The value goes straight into the wheel state and stays
        // until a test changes it, as long as no physics system runs.
        for (auto* w : wheels) w->state().angularVelocity = radPerSecond(rpm);
    }
    float pitch() const { return root->getComponent<engine::AudioSource>()->pitch; }
};

TEST_F(KartFixture, AtRestWithoutInputItHoldsTheRearBrakes) {
    build(false);
    steps(5);
    EXPECT_EQ(kart->drivePower(), 0.f);
    EXPECT_EQ(kart->roadSpeed(), 0.f);
    // The pitch is speed / 200 + 0.5, so 0.5 is the sound of standing still.
    EXPECT_EQ(pitch(), 0.5f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Wheels 0 and 1 are the front pair and stay free; the holding brake of 10 acts on the
        // rear pair.
        EXPECT_EQ(wheels[i]->brakeTorque, i < 2 ? 0.f : 10.f);
        EXPECT_EQ(wheels[i]->motorTorque, 0.f);
    }
    expectNear(body->centerOfMass, {0, 0, 0});
}

TEST_F(KartFixture, ThrottleRampsThePowerToSixtyInSixSecondsAndBack) {
    build(false);
    axes(1, 0);
    steps(100);
    // Power grows by 10 a second, or 0.2 a step: 100 steps give 20.
    EXPECT_NEAR(kart->drivePower(), 20.f, 1e-3f);
    axes(-1, 0);  // reverse: the torque turns at once, the power keeps climbing
    steps(1);
    EXPECT_NEAR(kart->drivePower(), 20.2f, 1e-3f);
    EXPECT_NEAR(wheels[2]->motorTorque, -20.2f, 1e-3f);
    // The centre of mass moves by -2 times the throttle axis in y, so it rises to 2 in reverse and
    // sinks to -2 driving forward.
    expectNear(body->centerOfMass, {0, 2, 0});
    axes(1, 0);
    // 100 + 1 + 199 steps are 300, and 300 x 0.2 = 60. The reverse step counts as throttle as
    // well.
    steps(199);  // 6 s of throttle in all
    EXPECT_NEAR(kart->drivePower(), 60.f, 1e-3f);
    // Without the limit, these 50 steps would bring the power to 70.
    steps(50);
    EXPECT_EQ(kart->drivePower(), 60.f);
    for (auto* w : {wheels[2], wheels[3]}) {
        EXPECT_EQ(w->motorTorque, 60.f);
        EXPECT_EQ(w->brakeTorque, 0.f);
    }
    EXPECT_EQ(wheels[0]->motorTorque, 0.f);
    expectNear(body->centerOfMass, {0, -2, 0});

    axes(0, 0);
    // Letting go loses power at the rate it was gained: 150 x 0.2 = 30 off the 60. The brakes are
    // back while power is still left.
    steps(150);
    EXPECT_NEAR(kart->drivePower(), 30.f, 1e-3f);
    EXPECT_EQ(wheels[3]->brakeTorque, 10.f);
    EXPECT_EQ(wheels[3]->motorTorque, 0.f);
    // One step more than the 150 that are needed, so that a rounding remainder is used up too; the
    // power must end on exactly 0 and not below it.
    steps(151);
    EXPECT_EQ(kart->drivePower(), 0.f);
}

TEST_F(KartFixture, SteeringGrowsWhileHeldButTurnsTheWheelsOnlyRollingForward) {
    build(false);
    axes(0, 0.5f);
    steps(1);  // standing still: the lock grows, the wheels stay, the body is pressed down
    // The lock grows by 15 a second, or 0.3 a step, whatever the size of the axis: half a
    // deflection gives the full 0.3.
    EXPECT_EQ(kart->steeringPower(), 0.3f);
    EXPECT_EQ(wheels[0]->steerAngle, 0.f);
    // The downward force is four times the AntiRoll of 100 set in build().
    expectNear(body->state().force, {0, -4 * 100.f, 0}, 1e-3f);
    // The steering wheel turns by the axis value in degrees per step, here 0.5.
    EXPECT_NEAR(engine::toEuler(volant->transform().localRotation()).y, 0.5f, 1e-4f);

    rolling(-50.f);  // backwards: still no steering
    steps(49);
    EXPECT_EQ(wheels[1]->steerAngle, 0.f);
    rolling(50.f);
    steps(50);  // 2 s of steering at 50 steps a second
    EXPECT_NEAR(kart->steeringPower(), 30.f, 1e-3f);
    // The wheel angle is axis times lock. After 100 steps the lock is 30, so half a deflection
    // gives 15 degrees; the steps spent standing or rolling back count towards the lock.
    EXPECT_NEAR(wheels[0]->steerAngle, 0.5f * 30.f, 1e-3f);
    EXPECT_NEAR(wheels[1]->steerAngle, 0.5f * 30.f, 1e-3f);
    EXPECT_NEAR(engine::toEuler(volant->transform().localRotation()).y, 50.f, 1e-2f);  // never turned back

    axes(0, 0);  // let go while rolling forward: straight at once
    steps(1);
    EXPECT_EQ(kart->steeringPower(), 0.f);
    EXPECT_EQ(wheels[0]->steerAngle, 0.f);
    axes(0, 1);
    steps(1);
    // The lock started again from 0 after the release, so one step at full axis gives 0.3 and not
    // 30.3.
    EXPECT_EQ(wheels[0]->steerAngle, 0.3f);
    rolling(-50.f);  // let go rolling backwards: the angle stays
    axes(0, 0);
    steps(1);
    EXPECT_EQ(kart->steeringPower(), 0.f);
    EXPECT_EQ(wheels[0]->steerAngle, 0.3f);
}

TEST_F(KartFixture, RoadSpeedPitchWheelModelsAndTheTopSpeed) {
    build(false);
    rolling(1000.f);
    // The velocity is diagonal and above the limit of 70, so the check below sees whether the cut
    // keeps the direction instead of trimming x and z separately.
    body->setVelocity(80.f * glm::normalize(Vec3(1, 0, 1)));
    steps(1);
    // Revolutions per second times the circumference gives metres per second, and 3.6 makes that
    // km/h: about 169.6, for a pitch of about 1.35.
    const float kmh = 1000.f / 60.f * 2.f * engine::kPi * 0.45f * 3.6f;
    EXPECT_NEAR(kart->roadSpeed(), kmh, 1e-2f);
    EXPECT_NEAR(pitch(), kmh / 200.f + 0.5f, 1e-4f);
    expectNear(body->velocity(), 70.f * glm::normalize(Vec3(1, 0, 1)), 1e-3f);
    // Each model turns about its own x by rpm x dt degrees.
    for (Object* m : models)
        expectNear(m->transform().localRotation() * engine::kUp, engine::angleAxis(20.f, engine::kRight) * engine::kUp);

    // 30 is below the limit, so the velocity must come through untouched.
    body->setVelocity({0, 30, 0});
    rolling(-100.f);
    steps(1);
    // Rolling backwards counts as negative speed: about -17 km/h gives a pitch near 0.415, below
    // the idle value.
    EXPECT_LT(pitch(), 0.5f);
    expectNear(body->velocity(), {0, 30, 0});
    // Called directly, without a step, so the 0.5 comes from the collision and not from a newly
    // computed speed.
    kart->onCollisionEnter(engine::Collision{});
    EXPECT_EQ(pitch(), 0.5f);
}

TEST_F(KartFixture, ResetKeysSetItUprightOrBackAtItsStart) {
    build(false, true, {1, 0, 2});
    root->transform().setEulerAngles({0, 90, 0});
    steps(1);  // the start pose is taken
    root->transform().setPosition({5, 3, 5});
    root->transform().setEulerAngles({30, 200, 60});
    body->setVelocity({4, 0, 0});

    engine->input().setKey(engine::Key::Space, true);
    steps(1);
    expectNear(root->transform().position(), {5, 3, 5});
    // Upright means no rotation at all: the heading of 200 degrees is lost along with the tilt,
    // while position and velocity are kept.
    expectNear(root->transform().eulerAngles(), {0, 0, 0}, 1e-3f);
    expectNear(body->velocity(), {4, 0, 0});
    EXPECT_FALSE(body->freezeRotation);
    root->transform().setEulerAngles({0, 0, 45});
    steps(1);  // held: again every frame
    expectNear(root->transform().eulerAngles(), {0, 0, 0}, 1e-3f);
    engine->input().setKey(engine::Key::Space, false);

    root->transform().setEulerAngles({0, 0, 45});
    steps(1);  // released: left alone
    EXPECT_NEAR(root->transform().eulerAngles().z, 45.f, 1e-3f);

    engine->input().setKey(engine::Key::Escape, true);
    steps(1);
    expectNear(root->transform().position(), {1, 0, 2});
    expectNear(root->transform().eulerAngles(), {0, 90, 0}, 1e-3f);
    // The restart key puts back position and rotation but leaves the velocity, so the kart keeps
    // moving from its start.
    expectNear(body->velocity(), {4, 0, 0});
}

TEST_F(KartFixture, KeyHelpIsFourRedLines) {
    build(false, false);  // without an engine sound it drives all the same
    axes(1, 0);
    steps(2);
    EXPECT_GT(kart->drivePower(), 0.f);
    const auto& labels = engine->recordingGui().labels();
    const char* expected[] = {"Arrow key to move", "Esc to restart", "Space to reset",
                              "It's an example, you must implement your own physic"};
    // Two frames have run and there are still four labels, so the list holds one frame's worth.
    ASSERT_EQ(labels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(labels[i].text, expected[i]);
        EXPECT_EQ(labels[i].color, (engine::Color{1, 0, 0, 1}));
        EXPECT_EQ(labels[i].row, i);
    }
}

TEST_F(KartFixture, WithoutItsWheelsItDrivesNothingAndSaysSo) {
    build(false);
    // One missing wheel out of four is enough to stop the whole drive.
    kart->Rright = nullptr;
    axes(1, 1);
    steps(3);
    EXPECT_EQ(kart->drivePower(), 0.f);
    // Three steps ran but the line is there once: it is not repeated per frame.
    EXPECT_EQ(engine->log().count("Kart on 'kart': a wheel is not set; it drives nothing"), 1u);
}

TEST_F(KartFixture, OnBulletItDrivesForwardAndTurnsRight) {
    // The top of the ground is at y = 0, so the kart starts above its resting height and drops
    // onto the wheels during the first second.
    build(true, true, {0, 0.9f, 0});
    Object& ground = engine->world().createObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {400, 1, 400};
    steps(50);  // settle on the springs
    axes(1, 0);
    steps(200);
    EXPECT_GT(kart->roadSpeed(), 5.f);
    EXPECT_GT(root->transform().position().z, 1.f);
    // With the steering axis at 0 the kart must not drift sideways more than 0.2.
    EXPECT_NEAR(root->transform().position().x, 0.f, 0.2f);
    axes(1, 1);
    steps(50);
    const float yaw = root->transform().eulerAngles().y;
    EXPECT_GT(yaw, 5.f);
    // The upper bound tells right from left: a small turn to the left would read either as
    // negative or as close to 360.
    EXPECT_LT(yaw, 180.f);
    EXPECT_GT(pitch(), 0.5f);
}

}  // namespace
