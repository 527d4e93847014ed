/*
 * Drives a complete car over a flat slab through the input axes and checks the motion against
 * limits worked out from the car's own fields. SetUp lays the ground, build() adds the car and
 * fills car, rb and models, drive() sets pedals and steering, and steps() advances time by 0.02 s
 * a step. speed() reads the body, so it needs build() first. The tests cover launch and braking,
 * reverse and steering, switching off, wheel models, engine sound and a car with no parts.
 */
#include "PhysicsSupport.h"
#include "engine/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "game/vehicle/VehicleController.h"
#include "game/vehicle/VehicleTypes.h"

using namespace physics_support;
using game::VehicleController;

namespace {

constexpr float kG = 9.81f;

struct Vehicle : PhysicsFixture {
    VehicleController* car = nullptr;
    engine::Rigidbody* rb = nullptr;
    std::vector<Object*> models;

    void SetUp() override {
        PhysicsFixture::SetUp();
        // The first test calls SetUp again for each of its cases, so tyres of the previous car
        // must be dropped here.
        models.clear();
        game::registerVehicleTypes(engine->types());
        // Centred at y = -0.5 and 1 high, the slab has its top face at y = 0.
        Object& g = object("ground", Vec3(0.f, -0.5f, 0.f));
        box(g, Vec3(4000.f, 1.f, 4000.f));
    }
    void build(float power = 150.f, float mass = 1200.f, float grip = 1.f, float top = 180.f) {
        Object& root = object("car", Vec3(0.f, 0.8f, -1500.f));
        // The controller has its own mass field, so rb->mass can match it later only if the
        // controller passed it on; 1 is none of the tested masses.
        rb = &body(root, 1.f);
        rb->centerOfMass = Vec3(0.f, -0.1f, 0.f);
        box(object("chassis", Vec3(0.f, 0.25f, 0.f), &root), Vec3(1.8f, 0.6f, 4.2f));
        // The front pair comes first: the steering test takes the first collider found as a
        // steered wheel.
        for (const Vec3& s : {Vec3(-0.8f, 0.f, 1.4f), Vec3(0.8f, 0.f, 1.4f), Vec3(-0.8f, 0.f, -1.4f), Vec3(0.8f, 0.f, -1.4f)}) {
            Object& w = object("wheel", s, &root);
            w.addComponent<engine::WheelCollider>().radius = 0.35f;
            models.push_back(&object("tyre", Vec3(0.f), &w));
        }
        car = &root.addComponent<VehicleController>();
        car->power = power;
        car->mass = mass;
        car->grip = grip;
        car->topSpeed = top;
        steps(25);  // settle on the springs
    }
    // Both axes are set on each call, so drive(0.f) also centres the steering.
    void drive(float throttle, float steer = 0.f) {
        engine->input().setAxis(engine::Input::kVertical, throttle);
        engine->input().setAxis(engine::Input::kHorizontal, steer);
    }
    // Signed speed along the nose in m/s: negative in reverse, and sideways sliding does not
    // count.
    float speed() const { return glm::dot(rb->velocity(), rb->transform().forward()); }
};

TEST_F(Vehicle, ReachesNinetyPercentOfTopSpeedAndStopsWithinBoundsFromItsOwnFields) {
    struct Case {
        const char* name;
        float power, mass, grip, top;
    } cases[] = {{"standard", 150.f, 1200.f, 1.f, 180.f},
                 {"heavy and weak", 90.f, 1800.f, 0.9f, 140.f},
                 {"light and strong", 250.f, 1000.f, 1.2f, 230.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        build(c.power, c.mass, c.grip, c.top);
        EXPECT_FLOAT_EQ(rb->mass, c.mass);
        // topSpeed is in km/h: for the standard car 0.9 * 180 / 3.6 = 45 m/s.
        const float target = 0.9f * c.top / 3.6f;
        // No car turns power into motion faster than all of it; a decent one needs at most
        // three times that, plus the time grip alone allows for the launch.
        const float energy = 0.5f * c.mass * target * target;
        // power is in kW. The standard car needs 0.5 * 1200 * 45² = 1,215,000 J, which 150,000 W
        // delivers in 8.1 s.
        const float fastest = energy / (c.power * 1000.f);
        // For the standard car 3 * 8.1 + 45 / 9.81, about 28.9 s.
        const float slowest = 3.f * fastest + target / (c.grip * kG);

        drive(1.f);
        float t = 0.f;
        int topGear = 1;
        // The extra 5 s end the loop for a car that never gets there; t is then above slowest and
        // the check below fails.
        while (speed() < target && t < slowest + 5.f) {
            steps(1);
            t += 0.02f;
            topGear = std::max(topGear, car->gear);
        }
        EXPECT_GE(t, fastest);
        EXPECT_LE(t, slowest);
        EXPECT_GE(topGear, 4);  // the gearbox went up on its way
        EXPECT_NEAR(car->speed, speed() * 3.6f, 2.f);

        // Full brake: never shorter than grip (helped by the downforce) permits, nor
        // much longer than the weaker of brakes and grip gives.
        const float v0 = speed();
        const Vec3 from = rb->transform().position();
        drive(-1.f);
        // Holding -1 beyond standstill would set off in reverse, so the loop ends just above zero
        // and the pedal is released at once.
        for (int i = 0; i < 2000 && speed() > 0.1f; ++i) steps(1);
        drive(0.f);
        const float distance = glm::length(rb->transform().position() - from);
        // Downforce grows with v², so taking it at v0 gives the highest deceleration of the whole
        // stop and thus a true lower bound on distance.
        const float bestDecel = c.grip * (kG + car->downforce * v0 * v0 / c.mass);
        // Four wheels each push with torque / radius; 0.35 must match the radius set in build().
        const float weakDecel = std::min(c.grip * kG, 4.f * car->brakeTorque / (0.35f * c.mass));
        EXPECT_GE(distance, v0 * v0 / (2.f * bestDecel));
        // Stopping distance is v² / 2a. From 45 m/s at 9.81 m/s² that is 103 m, so about 134 m
        // would be allowed.
        EXPECT_LE(distance, 1.3f * v0 * v0 / (2.f * weakDecel));
        EXPECT_LT(std::fabs(speed()), 0.5f);
        EXPECT_NEAR(rb->transform().position().x, 0.f, 1.f);  // it kept straight
    }
}

TEST_F(Vehicle, ReversesFromStandstillAndSteersLessAtSpeed) {
    build();
    drive(-1.f);
    steps(100);
    EXPECT_EQ(car->gear, -1);
    EXPECT_LT(speed(), -3.f);
    // car->speed is in km/h and negative here, hence the sign change.
    EXPECT_LE(-car->speed, car->maxReverseSpeed + 2.f);

    drive(0.f, 1.f);
    steps(60);
    auto* wheel = rb->object().getComponentsInChildren<engine::WheelCollider>().front();
    const float parkedLock = wheel->steerAngle;
    EXPECT_NEAR(parkedLock, car->maxSteerAngle, 5.f);
    drive(1.f, 0.f);
    for (int i = 0; i < 1000 && speed() < 30.f; ++i) steps(1);
    ASSERT_GE(speed(), 30.f);
    const Vec3 heading = rb->transform().forward();
    drive(1.f, 1.f);
    steps(50);
    EXPECT_LT(wheel->steerAngle, parkedLock * 0.5f);
    EXPECT_GE(wheel->steerAngle, car->minSteerAngle);
    // The y of this cross product is positive for a turn from +z towards +x; 0.1 is the sine of
    // about 5.7 degrees.
    EXPECT_GT(glm::cross(heading, rb->transform().forward()).y, 0.1f);  // swung to the right
    EXPECT_GT(rb->transform().up().y, 0.95f);
    EXPECT_GT(speed(), 25.f);  // a turn the tyres hold, not a spin
}

TEST_F(Vehicle, DisabledItLetsGoAndRollsFreely) {
    build();
    drive(1.f, 0.5f);
    for (int i = 0; i < 1000 && speed() < 15.f; ++i) steps(1);
    ASSERT_GE(speed(), 15.f);
    // The throttle stays at full, so the speed loss checked below also shows that input no longer
    // reaches the wheels. No step runs before the torque checks, so disabling itself must clear
    // them.
    car->setEnabled(false);
    for (auto* w : rb->object().getComponentsInChildren<engine::WheelCollider>()) {
        EXPECT_EQ(w->motorTorque, 0.f);
        EXPECT_EQ(w->brakeTorque, 0.f);
        EXPECT_EQ(w->steerAngle, 0.f);
    }
    steps(5);  // the spinning wheels give their spin back to the road first
    const float before = glm::length(rb->velocity());
    steps(50);
    const float after = glm::length(rb->velocity());
    EXPECT_LT(after, before);
    // The 50 steps last 1 s, so this allows an average loss of 1.5 m/s², far below a braked stop.
    EXPECT_GT(after, before - 1.5f);  // rolling, not braking
}

TEST_F(Vehicle, WheelModelsFollowTheWheelsAndTheHudReadsSpeedAndGear) {
    build();
    drive(1.f);
    steps(60);
    for (std::size_t i = 0; i < models.size(); ++i) {
        auto* w = models[i]->parent()->getComponent<engine::WheelCollider>();
        Vec3 p;
        engine::Quat q;
        w->worldPose(p, q);
        EXPECT_NEAR(glm::length(models[i]->transform().position() - p), 0.f, 1e-3f);
        // q and -q are the same rotation, hence the absolute value; 0.9999 allows about 1.6
        // degrees.
        EXPECT_GT(std::fabs(glm::dot(models[i]->transform().rotation(), q)), 0.9999f);
    }
    // Reads the fields by name through reflection, so renaming speed or gear breaks this test.
    const auto* type = engine->types().find("VehicleController");
    ASSERT_NE(type, nullptr);
    EXPECT_NEAR(type->findField("speed")->read(car).number, car->speed, 1e-4);
    EXPECT_EQ(type->findField("gear")->read(car).integer, car->gear);
    EXPECT_GT(car->speed, 10.f);
}

TEST_F(Vehicle, TheEngineSoundRisesWithTheRpmWithinItsPitchRange) {
    build();
    auto& sound = car->object().addComponent<engine::AudioSource>();
    car->engineSound = &sound;
    steps(2);
    EXPECT_NEAR(sound.pitch, car->idlePitch, 0.05f);
    drive(1.f);
    float highest = 0.f;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        highest = std::max(highest, sound.pitch);
        EXPECT_LE(sound.pitch, car->maxPitch + 1e-4f);
    }
    EXPECT_GT(highest, car->idlePitch + 0.5f);
    // Outside the range from idleRpm to maxRpm the pitch is held at the nearer end.
    EXPECT_FLOAT_EQ(car->enginePitch(car->idleRpm - 500.f), car->idlePitch);
    EXPECT_FLOAT_EQ(car->enginePitch(car->maxRpm + 500.f), car->maxPitch);
}

// build() is not called, so car and rb stay null and must not be used here. One log line after
// five steps shows that the warning does not repeat.
TEST_F(Vehicle, WithoutWheelsOrBodyItSaysSoAndDoesNothing) {
    Object& o = object("hulk");
    o.addComponent<VehicleController>();
    drive(1.f);
    steps(5);
    EXPECT_EQ(engine->log().count("VehicleController on 'hulk': no rigid body on it; it drives nothing"), 1u);
}

}  // namespace
