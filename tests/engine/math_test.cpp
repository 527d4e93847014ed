/*
 * Pins down the conventions of the engine's math helpers: axis signs, Euler order, the 0 to 360
 * read-back range, and how blends treat wrap-around and fractions beyond 1. Where several
 * quaternions or angle triples describe one rotation, the tests compare the rotation's effect or
 * the absolute dot product. The tests share no state, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include "engine/Math.h"

using namespace engine;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, RotationsFollowTheRightHandRuleOnRawCoordinates) {
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    } cases[] = {
        {{0, 90, 0}, kForward, {1, 0, 0}},   // yaw +90 turns forward to the right
        {{90, 0, 0}, kForward, {0, -1, 0}},  // pitch +90 turns forward down
        {{0, 0, 90}, kRight, {0, 1, 0}},     // roll +90 turns right to up
        {{0, 180, 0}, kForward, {0, 0, -1}},
        {{0, -90, 0}, kForward, {-1, 0, 0}},
    };
    for (const auto& c : cases) expectNear(fromEuler(c.euler) * c.input, c.expected);
}

TEST(Math, EulerIsRollThenPitchThenYaw) {
    const Vec3 e{30, 40, 50};
    // The rightmost factor acts first: 50 degrees of roll about forward, then 30 of pitch about
    // right, then 40 of yaw about up.
    const Quat composed = angleAxis(e.y, kUp) * angleAxis(e.x, kRight) * angleAxis(e.z, kForward);
    const Quat q = fromEuler(e);
    // q and -q are the same rotation, so a dot product of -1 is as good a match as 1.
    EXPECT_NEAR(std::fabs(glm::dot(q, composed)), 1.f, 1e-6f);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 350, 5}, {0, 0, 0}, {45, 180, 270}, {0, 359.5f, 0}};
    for (const Vec3& e : cases) {
        const Vec3 back = toEuler(fromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        // Same rotation, whichever equivalent angles came back.
        EXPECT_NEAR(std::fabs(glm::dot(fromEuler(back), fromEuler(e))), 1.f, 1e-5f) << e.x << " " << e.y << " " << e.z;
        // Within this pitch range the angles themselves must survive, apart from wrapping: {-10,
        // -20, -30} reads back as {350, 340, 330}.
        if (e.x > -90 && e.x < 90) {
            expectNear(back, {wrapAngle360(e.x), wrapAngle360(e.y), wrapAngle360(e.z)}, 1e-3f);
        }
    }
}

TEST(Math, LookRotationTurnsForwardTowardsTheTarget) {
    const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.001f}, {0, 1, 0}};
    for (const Vec3& d : dirs) {
        const Quat q = lookRotation(d);
        expectNear(q * kForward, glm::normalize(d), 1e-4f);
        // Level directions keep the right axis horizontal.
        if (std::fabs(d.y) < 1e-6f) {
            EXPECT_NEAR((q * kRight).y, 0.f, 1e-5f);
        }
    }
    // A zero vector has no direction to normalize, so the result must be exactly the identity.
    EXPECT_EQ(lookRotation(Vec3(0.f)), kIdentityQuat);
}

TEST(Math, AnglesBlendTheShortWayRound) {
    EXPECT_NEAR(deltaAngle(10, 350), -20.f, 1e-4f);
    EXPECT_NEAR(deltaAngle(350, 10), 20.f, 1e-4f);
    // The short difference from 10 to 350 is -20, so halfway is 10 - 10 = 0. The result isn't
    // wrapped: the full step below gives -10, not 350.
    EXPECT_NEAR(lerpAngle(10, 350, 0.5f), 0.f, 1e-4f);
    EXPECT_NEAR(lerpAngle(10, 350, 2.f), -10.f, 1e-4f);  // fraction clamped to 1
    EXPECT_NEAR(wrapAngle360(-10), 350.f, 1e-4f);
    EXPECT_NEAR(clamp01(-3), 0.f, 0);
    EXPECT_NEAR(clamp01(3), 1.f, 0);
}

TEST(Math, QuaternionBlends) {
    const Quat a = fromEuler({0, 10, 0}), b = fromEuler({0, 350, 0});
    // Both blends go through 0, not 180.
    expectNear(slerp(a, b, 0.5f) * kForward, kForward, 1e-4f);
    expectNear(nlerp(a, b, 0.5f) * kForward, kForward, 1e-4f);
    expectNear(slerp(a, b, 5.f) * kForward, b * kForward, 1e-4f);
}

TEST(Math, VectorSlerpKeepsTheArcAndBlendsLength) {
    // Lengths 1 and 2 blend to 1.5 while the direction covers half of the 90 degree arc.
    const Vec3 v = slerp(Vec3(1, 0, 0), Vec3(0, 0, 2), 0.5f);
    EXPECT_NEAR(glm::length(v), 1.5f, 1e-4f);
    EXPECT_NEAR(angleBetween(v, {1, 0, 0}), 45.f, 1e-3f);
    // Opposite vectors leave the plane of the arc undefined, yet the end point must still be
    // reached.
    expectNear(slerp(Vec3(1, 0, 0), Vec3(-1, 0, 0), 1.f), {-1, 0, 0}, 1e-4f);
}

}  // namespace
