/*
 * Checks how rigid bodies move under the fixed 0.02 s step: gravity, forces, spin, teleports,
 * kinematic motion, explosions and refused input. A test builds a small scene through the fixture,
 * runs a known number of steps and compares positions or velocities with values worked out by
 * hand. Forces and velocities are set between steps and their effect is read after a later one.
 * Several tests rebuild the engine for each case, so bodies from one case cannot touch those of
 * the next.
 */
#include "PhysicsSupport.h"

using namespace physics_support;
using engine::ForceMode;
using engine::Rigidbody;

namespace {

struct Bodies : PhysicsFixture {};

TEST_F(Bodies, FreeFallFollowsSemiImplicitEulerAtTheFixedStep) {
    Object& ball = object("ball", Vec3(0.f, 100.f, 0.f));
    body(ball);
    ball.addComponent<engine::SphereCollider>();
    steps(50);
    // v_n = n g dt, x_n = g dt^2 n (n + 1) / 2: 5.0031 m after 50 steps.
    const float expected = 9.81f * 0.02f * 0.02f * 50.f * 51.f / 2.f;
    // The continuous formula g t^2 / 2 gives 4.905 m after one second, about 98 mm less. The
    // tolerance is 5 mm, so the test tells the two ways of integrating apart.
    EXPECT_NEAR(100.f - ball.transform().position().y, expected, expected * 0.001f);
    EXPECT_NEAR(ball.getComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
}

TEST_F(Bodies, OnlyFreeDynamicBodiesFall) {
    struct Case {
        const char* name;
        bool gravity, kinematic, falls;
    } cases[] = {{"free", true, false, true}, {"no gravity", false, false, false}, {"kinematic", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEngine();
        Object& o = object("o", Vec3(0.f, 10.f, 0.f));
        Rigidbody& rb = body(o);
        rb.useGravity = c.gravity;
        rb.isKinematic = c.kinematic;
        box(o);
        steps(25);
        // In 25 steps a free body drops 9.81 * 0.0004 * 25 * 26 / 2 = 1.28 m, to about 8.72, which
        // is clearly under the 9 m line.
        EXPECT_EQ(o.transform().position().y < 9.f, c.falls);
        if (!c.falls) {
            EXPECT_FLOAT_EQ(o.transform().position().y, 10.f);
        }
    }
}

TEST_F(Bodies, ForceModesScaleWithMassAndStepAsDocumented) {
    // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the
    // step. With input 10 and 2 kg the speeds are 0.1, 0.2, 5 and 10 m/s.
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, 2 kg body, input 10 along x
    } cases[] = {{ForceMode::Force, 10.f * 0.02f / 2.f},
                 {ForceMode::Acceleration, 10.f * 0.02f},
                 {ForceMode::Impulse, 10.f / 2.f},
                 {ForceMode::VelocityChange, 10.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        makeEngine();
        Object& o = object("o");
        Rigidbody& rb = body(o, 2.f);
        rb.useGravity = false;
        box(o);
        steps(1);
        rb.addForce(Vec3(10.f, 0.f, 0.f), c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f);
        steps(1);  // forces last one step only
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f);
    }
}

TEST_F(Bodies, ForceAtAPositionSpinsAndPointVelocityIncludesTheSpin) {
    Object& o = object("o");
    Rigidbody& rb = body(o);
    rb.useGravity = false;
    // Without drag the spin is not damped between the impulse and the readings.
    rb.angularDrag = 0.f;
    box(o, Vec3(2.f));
    steps(1);
    // A solid 2 m cube of 1 kg has inertia (4 + 4) / 12 = 0.67, so 1 N s at a 1 m arm gives
    // roughly 1.5 rad/s. The bound of -0.1 below tests the direction more than the size.
    rb.addForceAtPosition(Vec3(0.f, 0.f, 1.f), Vec3(1.f, 0.f, 0.f), ForceMode::Impulse);
    steps(1);
    // Pushing +z at +x turns the body about -y.
    EXPECT_LT(rb.angularVelocity().y, -0.1f);
    const Vec3 w = rb.angularVelocity();
    const Vec3 p = o.transform().position() + Vec3(1.f, 0.f, 0.f);
    // Velocity of a point on a rigid body: that of the centre of mass plus w x r. With w along -y
    // and r along +x the extra part points to +z, which the last check relies on.
    const Vec3 expected = rb.velocity() + glm::cross(w, p - rb.worldCenterOfMass());
    EXPECT_NEAR(glm::length(rb.pointVelocity(p) - expected), 0.f, 1e-5f);
    EXPECT_GT(rb.pointVelocity(p).z, rb.velocity().z);
}

TEST_F(Bodies, TransformMovesTeleportAndKeepVelocities) {
    Object& o = object("o");
    Rigidbody& rb = body(o);
    rb.useGravity = false;
    box(o);
    rb.setVelocity(Vec3(3.f, 0.f, 0.f));
    steps(5);
    // Five steps have carried the body to x = 0.3. The move replaces that position but leaves the
    // velocity, so the next step ends at 0 + 3 * 0.02 = 0.06.
    o.transform().setPosition(Vec3(0.f, 50.f, 0.f));
    steps(1);
    EXPECT_NEAR(o.transform().position().y, 50.f, 1e-4f);
    EXPECT_NEAR(o.transform().position().x, 3.f * 0.02f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 3.f, 1e-4f);
}

TEST_F(Bodies, KinematicBodyHoldsStillAndPushesWhenMoved) {
    ground();
    Object& pusher = object("pusher", Vec3(0.f, 1.f, 0.f));
    body(pusher).isKinematic = true;
    box(pusher, Vec3(1.f, 2.f, 4.f));
    // The pusher's face is at x = 0.5 and the crate's near side at 1.0, so the two start half a
    // metre apart and the first ten steps must leave the crate alone.
    Object& crate = object("crate", Vec3(1.5f, 0.5f, 0.f));
    body(crate, 5.f);
    box(crate);
    steps(10);
    EXPECT_FLOAT_EQ(pusher.transform().position().x, 0.f);
    EXPECT_NEAR(crate.transform().position().x, 1.5f, 0.01f);
    for (int i = 0; i < 50; ++i) {
        pusher.transform().translate(Vec3(0.04f, 0.f, 0.f), engine::Space::World);  // 2 m/s
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.f, 1e-4f);
    EXPECT_NEAR(pusher.getComponent<Rigidbody>()->velocity().x, 2.f, 1e-3f);  // it moves, so it has a velocity
    // After 50 moves of 0.04 the pusher is at 2.0 and its face at 2.5. A crate half a metre deep
    // from centre to side must then be at about 3.0; 2.9 leaves room for slight overlap.
    EXPECT_GT(crate.transform().position().x, 2.9f);  // ahead of the pusher's face
    EXPECT_NEAR(pusher.transform().position().y, 1.f, 1e-5f);

    // Made kinematic in motion, a body stops where it is; released, it falls from rest.
    Object& ball = object("ball", Vec3(20.f, 10.f, 0.f));
    Rigidbody& rb = body(ball);
    ball.addComponent<engine::SphereCollider>();
    rb.setVelocity(Vec3(5.f, 0.f, 0.f));
    steps(10);
    rb.isKinematic = true;
    steps(1);
    const Vec3 held = ball.transform().position();
    steps(20);
    EXPECT_EQ(ball.transform().position(), held);
    EXPECT_EQ(rb.velocity(), Vec3(0.f));
    rb.isKinematic = false;
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 0.f, 1e-5f);
    // One step of gravity from rest is 0.196 m/s. The 5 m/s it had before being made kinematic
    // must not come back.
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-4f);
}

TEST_F(Bodies, FrozenRotationHoldsThroughAnOffCentreHit) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        makeEngine();
        Object& target = object("target");
        Rigidbody& rb = body(target, 1.f);
        rb.useGravity = false;
        rb.freezeRotation = frozen;
        box(target, Vec3(1.f, 1.f, 4.f));
        // The target reaches from z = -2 to 2, so a hit at z = 1.5 still lands on its side but
        // with a 1.5 m lever arm. The free case proves that the hit does turn a body.
        Object& bullet = object("bullet", Vec3(-3.f, 0.f, 1.5f));
        Rigidbody& b = body(bullet, 2.f);
        b.useGravity = false;
        bullet.addComponent<engine::SphereCollider>().radius = 0.25f;
        b.setVelocity(Vec3(10.f, 0.f, 0.f));
        steps(40);
        EXPECT_GT(glm::length(rb.velocity()), 1.f);  // it was hit
        const float turned = engine::angleBetween(target.transform().forward(), engine::kForward);
        if (frozen) {
            EXPECT_NEAR(turned, 0.f, 1e-3f);
        } else {
            EXPECT_GT(turned, 5.f);
        }
    }
}

TEST_F(Bodies, ExplosionPushesAwayWithLinearFalloffAndSparesBodiesOutside) {
    const Vec3 centre(0.f, 0.f, 0.f);
    const float radius = 10.f, force = 100.f;
    // Speed is force * (1 - distance / radius) / mass: at 2.5 m that is 100 * 0.75 = 75, and at
    // the 10 m edge it is 0. Distance runs to the centre; measured to the sphere's surface, 2.4 m,
    // it would be 76.
    struct Case {
        Vec3 at;
        float expectedSpeed;  // impulse mode, 1 kg
    } cases[] = {{Vec3(2.5f, 0.f, 0.f), 75.f}, {Vec3(0.f, 0.f, -5.f), 50.f}, {Vec3(0.f, 7.5f, 0.f), 25.f},
                 {Vec3(10.f, 0.f, 0.f), 0.f}, {Vec3(30.f, 0.f, 0.f), 0.f}};
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        Object& o = object("b", c.at);
        Rigidbody& rb = body(o);
        rb.useGravity = false;
        o.addComponent<engine::SphereCollider>().radius = 0.1f;
        bodies.push_back(&rb);
    }
    steps(1);
    for (Rigidbody* rb : bodies) rb->addExplosionForce(force, centre, radius, 0.f, ForceMode::Impulse);
    steps(1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 v = bodies[i]->velocity();
        EXPECT_NEAR(glm::length(v), cases[i].expectedSpeed, 1e-3f);
        if (cases[i].expectedSpeed > 0.f) {
            EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(cases[i].at - centre)), 0.9999f);
        }
    }
    // The upward modifier lowers the centre, so a body level with it is thrown up as well.
    Rigidbody& side = *bodies[0];
    // Clears the speed left by the first explosion, so that the next reading holds the second one
    // alone.
    side.setVelocity(Vec3(0.f));
    steps(1);
    // The explosion is 2 m to the side and the modifier lowers it by 2 m, so the push runs along
    // (1, 1, 0) and x and y speeds come out equal.
    side.addExplosionForce(force, side.worldCenterOfMass() - Vec3(2.f, 0.f, 0.f), radius, 2.f, ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(side.velocity().x, side.velocity().y, 1e-3f);
}

TEST_F(Bodies, CentreOfMassMovesWithoutMovingTheObject) {
    ground();
    Object& o = object("o", Vec3(0.f, 0.5f, 0.f));
    Rigidbody& rb = body(o, 10.f);
    box(o, Vec3(1.f, 1.f, 1.f));
    steps(10);
    const Vec3 before = o.transform().position();
    for (int i = 0; i < 20; ++i) {
        // If the object's position followed the centre of mass, each change would shift it by 0.4
        // m. The last pass has i = 19, which is odd, so the centre ends at -0.4 for the check
        // below.
        rb.centerOfMass = Vec3(0.f, -0.4f * float(i % 2), 0.f);  // changed every step, as a kart does
        steps(1);
    }
    EXPECT_NEAR(glm::length(o.transform().position() - before), 0.f, 0.01f);
    EXPECT_NEAR(glm::length(rb.worldCenterOfMass() - (o.transform().position() + Vec3(0.f, -0.4f, 0.f))), 0.f,
                1e-3f);
}

TEST_F(Bodies, BadValuesAreRefusedWithTheirPlace) {
    Object& o = object("crate");
    Rigidbody& rb = body(o, -3.f);
    box(o, Vec3(-1.f, 0.f, 1.f));
    engine->log().silence();
    rb.setVelocity(Vec3(std::nanf(""), 0.f, 0.f));
    rb.addForce(Vec3(INFINITY, 0.f, 0.f));
    steps(3);
    EXPECT_TRUE(engine->log().contains("Rigidbody on 'crate': mass must be a positive number; using 1 kg"));
    EXPECT_TRUE(engine->log().contains(
        "BoxCollider on 'crate': size must be positive on every axis; using a thin box instead"));
    EXPECT_TRUE(engine->log().contains("Rigidbody on 'crate': ignored a velocity that is not a finite number"));
    EXPECT_TRUE(engine->log().contains("Rigidbody on 'crate': ignored a force that is not a finite number"));
    // Three steps have run with the bad mass in place, yet the complaint appears once and not once
    // per step.
    EXPECT_EQ(engine->log().count("Rigidbody on 'crate': mass must be a positive number; using 1 kg"), 1u);
    const Vec3 p = o.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // Three steps of free fall are only about 24 mm, so the sign is all that is tested.
    EXPECT_LT(p.y, 0.f);  // still falls, as a 1 kg body
}

}  // namespace
