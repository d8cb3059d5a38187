/*
 * Checks the maths layer: Euler and quaternion conversion, look and blend rotations, scalar
 * easing, smooth damping and vector helpers. Expected values are worked out by hand or from a
 * second route to the same result, and compared through helpers that ignore differences of
 * representation, such as a full turn or a negated quaternion. Much of it covers degenerate input,
 * where zero vectors, equal bounds or a zero time step must still give finite results. Angles are
 * in degrees, with pitch about X, yaw about Y and roll about Z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/maths/Maths.h"

namespace ts {
namespace {

constexpr float kTol = 1e-4f;

// Compares each component by itself, so the tolerance is per axis and not a distance.
void expectVecNear(Vec3 expected, Vec3 actual, float tol = kTol) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// Compares the angle between the two rotations, in degrees, so q and -q count as equal.
void expectSameRotation(Quat expected, Quat actual) {
    EXPECT_LT(angleBetween(expected, actual), 0.01f);
}

// Goes through deltaAngle so that 359.999 and 0 count as equal; a plain difference would be almost
// 360.
void expectAnglesEqual(Vec3 expected, Vec3 actual) {
    EXPECT_NEAR(0.0f, deltaAngle(expected.x, actual.x), 1e-2f) << "pitch " << actual.x;
    EXPECT_NEAR(0.0f, deltaAngle(expected.y, actual.y), 1e-2f) << "yaw " << actual.y;
    EXPECT_NEAR(0.0f, deltaAngle(expected.z, actual.z), 1e-2f) << "roll " << actual.z;
}

// ---- Euler angles ----

struct EulerCase {
    Vec3 euler;
    Vec3 forward;  // where kForward ends up
    Vec3 up;       // where kUp ends up
};

TEST(MathsEuler, AxesFollowEngineConvention) {
    // The sine and cosine of 45 degrees. In the last row pitch 30 and yaw 45 give forward
    // (cos30·sin45, -sin30, cos30·cos45) and up (sin30·sin45, cos30, sin30·cos45).
    const float h = std::sqrt(0.5f);
    const std::vector<EulerCase> cases = {
        {{0, 0, 0}, kForward, kUp},
        {{0, 90, 0}, kRight, kUp},  // positive yaw turns forward to +X
        {{0, -90, 0}, kLeft, kUp},
        {{90, 0, 0}, kDown, kForward},    // positive pitch is nose down
        {{0, 0, 90}, kForward, kLeft},    // roll about the forward axis
        {{90, 90, 0}, kDown, kRight},     // pitch, then yaw
        {{0, 90, 90}, kRight, kForward},  // roll first, then yaw (yaw-then-roll would leave up at -X)
        {{30, 45, 0}, {0.8660254f * h, -0.5f, 0.8660254f * h}, {0.5f * h, 0.8660254f, 0.5f * h}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        const Quat q = eulerToQuat(c.euler);
        expectVecNear(c.forward, rotate(q, kForward));
        expectVecNear(c.up, rotate(q, kUp));
    }
}

TEST(MathsEuler, RoundTripGivesCanonicalAnglesInRange) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    // Negative angles come back a full turn higher, so -10 becomes 350. Pitch 200 points the same
    // way as pitch 180 - 200 = -20, written 340, once yaw and roll are both turned by 180.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{350, 270, 180}, {350, 270, 180}},
        {{200, 0, 0}, {340, 180, 180}},  // pitch past vertical folds into yaw and roll
        {{0, 720 + 45, 0}, {0, 45, 0}},
        {{45, 0, 0}, {45, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.in.x << "," << c.in.y << "," << c.in.z);
        const Vec3 e = quatToEuler(eulerToQuat(c.in));
        // The range is half open: a result of exactly 360 fails and has to be given as 0.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        expectAnglesEqual(c.out, e);
        expectSameRotation(eulerToQuat(c.in), eulerToQuat(e));
    }
}

// At pitch 90 or -90 yaw and roll turn about the same line, so many pairs describe one rotation.
// Only the pitch and the whole rotation are compared in the loop, with a looser tolerance.
TEST(MathsEuler, StraightUpOrDownKeepsTheRotation) {
    for (Vec3 in : {Vec3{90, 30, 0}, Vec3{-90, 30, 0}, Vec3{90, 0, 40}, Vec3{-90, 10, 70}}) {
        SCOPED_TRACE(testing::Message() << "euler " << in.x << "," << in.y << "," << in.z);
        const Vec3 e = quatToEuler(eulerToQuat(in));
        EXPECT_FALSE(std::isnan(e.x) || std::isnan(e.y) || std::isnan(e.z));
        EXPECT_NEAR(0.0f, deltaAngle(in.x, e.x), 0.05f);
        EXPECT_LT(angleBetween(eulerToQuat(in), eulerToQuat(e)), 0.05f);
    }
    // Pins how the shared turn is split in this case: it all goes to yaw and roll comes back as
    // zero.
    expectAnglesEqual({90, 30, 0}, quatToEuler(eulerToQuat({90, 30, 0})));
}

TEST(MathsEuler, NegatedQuaternionGivesSameAngles) {
    const Quat q = eulerToQuat({10, 20, 30});
    expectAnglesEqual({10, 20, 30}, quatToEuler(-q));
}

// ---- Look rotation and friends ----

TEST(MathsLookRotation, ForwardAndUpAsRequested) {
    struct Case {
        Vec3 forward;
        Vec3 up;
    };
    const std::vector<Case> cases = {
        {kForward, kUp},   {kRight, kUp},      {kBack, kUp},           {{1, 1, 0}, kUp},
        {{0, -2, 5}, kUp}, {kForward, kRight}, {{3, 0, 4}, {0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        const Quat q = lookRotation(c.forward, c.up);
        expectVecNear(normalized(c.forward), rotate(q, kForward));
        // The requested up need not be perpendicular to forward; what is left of it in the plane
        // across forward is used. For forward (3,0,4) and up (0,1,1) that is (0,1,1) -
        // 4/25·(3,0,4) = (-0.48, 1, 0.36), then normalised.
        expectVecNear(normalized(projectOnPlane(c.up, c.forward)), rotate(q, kUp));
    }
    expectSameRotation(eulerToQuat({0, 90, 0}), lookRotation(kRight));
    // A roll of 90 takes up to the left, so asking for up on the right needs -90.
    expectSameRotation(eulerToQuat({0, 0, -90}), lookRotation(kForward, kRight));
}

TEST(MathsLookRotation, DegenerateInputsStayFinite) {
    expectSameRotation(kIdentity, lookRotation(kZero));
    for (Vec3 f : {kUp, kDown, Vec3{0, 7, 0}}) {
        // With forward along up there is no sideways direction to derive, so the resulting up is
        // left open and only forward and finiteness are checked.
        const Quat q = lookRotation(f, kUp);
        EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
        expectVecNear(normalized(f), rotate(q, kForward));
    }
}

// The axes written out must give GLM's general product bit for bit: scripts' and the frame's
// results may not change with the shortcut.
TEST(MathsRotation, AxesOfARotationAreTheGeneralProductsBits) {
    // The signed zeros matter because the comparison below is by bits, where -0.0 and 0.0 differ.
    std::vector<Quat> rotations{kIdentity,
                                Quat(0, 1, 0, 0),
                                Quat(0, 0, 1, 0),
                                Quat(0, 0, 0, 1),
                                Quat(-0.0f, 0.0f, -0.0f, 1.0f),
                                Quat(1.0f, -0.0f, 0.0f, -0.0f)};
    // 52 yaws, 14 pitches and 4 rolls give 2912 rotations. The pitches start at -90, so straight
    // up is included.
    for (int yaw = 0; yaw < 360; yaw += 7)
        for (int pitch = -90; pitch <= 90; pitch += 13)
            for (int roll : {0, 33, -120, 180}) rotations.push_back(eulerToQuat(Vec3(pitch, yaw, roll)));
    // A shortcut that relied on unit length would agree on the rotations above and differ here,
    // where the squared length is 0.87.
    rotations.push_back(Quat(0.3f, 0.5f, -0.7f, 0.2f));  // not of unit length
    // Compares the three floats as raw memory, starting at x. That is stricter than ==, which
    // takes -0.0 and 0.0 as equal.
    auto same = [](Vec3 a, Vec3 b) { return std::memcmp(&a.x, &b.x, sizeof(float) * 3) == 0; };
    for (const Quat& q : rotations) {
        EXPECT_TRUE(same(forwardOf(q), q * kForward)) << q.w << " " << q.x << " " << q.y << " " << q.z;
        EXPECT_TRUE(same(rightOf(q), q * kRight)) << q.w << " " << q.x << " " << q.y << " " << q.z;
        EXPECT_TRUE(same(upOf(q), q * kUp)) << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
}

TEST(MathsRotation, FromToRotation) {
    expectVecNear(kRight, rotate(fromToRotation(kForward, kRight), kForward));
    // Neither direction needs unit length: (2,4,6) must give the same rotation as (1,2,3).
    expectVecNear(normalized(Vec3{1, 2, 3}), rotate(fromToRotation(kUp, {2, 4, 6}), kUp));
    // Opposite vectors: any half turn will do, but it must be one.
    expectVecNear(kBack, rotate(fromToRotation(kForward, kBack), kForward));
    expectVecNear(kLeft, rotate(fromToRotation(kRight, kLeft), kRight));
    // A zero vector has no direction to turn from, so the result is no rotation.
    expectSameRotation(kIdentity, fromToRotation(kZero, kUp));
}

TEST(MathsRotation, AngleBetweenAndRotateTowards) {
    const Quat yaw90 = eulerToQuat({0, 90, 0});
    EXPECT_NEAR(90.0f, angleBetween(kIdentity, yaw90), 1e-3f);
    EXPECT_NEAR(0.0f, angleBetween(yaw90, -yaw90), 1e-3f);  // same rotation, opposite sign

    const Quat step = rotateTowards(kIdentity, yaw90, 30.0f);
    EXPECT_NEAR(30.0f, angleBetween(kIdentity, step), 1e-2f);
    EXPECT_NEAR(60.0f, angleBetween(step, yaw90), 1e-2f);
    // A step larger than the 90 degrees left lands on the target and does not pass it.
    expectSameRotation(yaw90, rotateTowards(kIdentity, yaw90, 100.0f));
    // Start and target coincide here, so there is no angle to divide the step by.
    expectSameRotation(yaw90, rotateTowards(yaw90, yaw90, 5.0f));
}

// ---- Rotation blends ----

TEST(MathsRotationBlend, TakesTheShorterPath) {
    // 270 degrees of yaw is 90 the other way: halfway is yaw -45, not 135.
    const Quat yaw270 = eulerToQuat({0, 270, 0});
    // Halfway is yaw -45, whose forward is (-sin45, 0, cos45).
    const float h = std::sqrt(0.5f);
    expectVecNear({-h, 0, h}, rotate(lerpRotation(kIdentity, yaw270, 0.5f), kForward));
    expectVecNear({-h, 0, h}, rotate(slerp(kIdentity, yaw270, 0.5f), kForward));
    // A negated target is the same rotation and must blend the same way.
    const Quat yaw90 = eulerToQuat({0, 90, 0});
    expectSameRotation(lerpRotation(kIdentity, yaw90, 0.5f), lerpRotation(kIdentity, -yaw90, 0.5f));
    expectSameRotation(slerp(kIdentity, yaw90, 0.5f), slerp(kIdentity, -yaw90, 0.5f));
}

TEST(MathsRotationBlend, LinearBlendDiffersFromSphericalOffCentre) {
    const Quat yaw90 = eulerToQuat({0, 90, 0});
    // Spherical blending turns at an even rate: a quarter of 90 is 22.5.
    EXPECT_NEAR(22.5f, angleBetween(kIdentity, slerp(kIdentity, yaw90, 0.25f)), 1e-2f);
    // Normalised linear blend of (1,0,0,0) and (cos45,0,sin45,0) at 0.25: 2*atan(0.17678/0.92678).
    EXPECT_NEAR(21.598f, angleBetween(kIdentity, lerpRotation(kIdentity, yaw90, 0.25f)), 1e-2f);
    // At the midpoint both blends agree by symmetry, so a test at 0.5 alone could not tell them
    // apart.
    EXPECT_NEAR(45.0f, angleBetween(kIdentity, lerpRotation(kIdentity, yaw90, 0.5f)), 1e-2f);
}

TEST(MathsRotationBlend, FactorIsClamped) {
    const Quat a = eulerToQuat({10, 20, 0});
    const Quat b = eulerToQuat({0, 80, 5});
    expectSameRotation(b, lerpRotation(a, b, 2.0f));
    expectSameRotation(a, lerpRotation(a, b, -1.0f));
    expectSameRotation(b, slerp(a, b, 3.0f));
    expectSameRotation(a, slerp(a, b, -0.5f));
    // Unclamped keeps going: 1.5 of a 90-degree turn is 135.
    EXPECT_NEAR(135.0f, angleBetween(kIdentity, slerpUnclamped(kIdentity, eulerToQuat({0, 90, 0}), 1.5f)),
                1e-2f);
}

TEST(MathsRotationBlend, ResultIsUnitLength) {
    // The two quaternions are 89.5 degrees apart as four-vectors, so their plain average has
    // length cos(44.75°), about 0.71. The result has unit length only if it is normalised.
    const Quat q = lerpRotation(eulerToQuat({0, 0, 0}), eulerToQuat({0, 179, 0}), 0.5f);
    EXPECT_NEAR(1.0f, std::sqrt(glm::dot(q, q)), 1e-5f);
}

// ---- Scalars ----

TEST(MathsScalar, ClampAndLerp) {
    EXPECT_EQ(3, clamp(7, -2, 3));
    EXPECT_EQ(-2, clamp(-9, -2, 3));
    EXPECT_FLOAT_EQ(0.0f, clamp01(-0.5f));
    EXPECT_FLOAT_EQ(1.0f, clamp01(1.5f));
    EXPECT_FLOAT_EQ(75.0f, clamp(80.0f, -75.0f, 75.0f));
    EXPECT_FLOAT_EQ(2.5f, lerp(0.0f, 10.0f, 0.25f));
    // The factor is clamped to 0..1, so 4 gives the end value; lerpUnclamped below runs past it.
    EXPECT_FLOAT_EQ(10.0f, lerp(0.0f, 10.0f, 4.0f));
    EXPECT_FLOAT_EQ(0.0f, lerp(0.0f, 10.0f, -1.0f));
    EXPECT_FLOAT_EQ(20.0f, lerpUnclamped(0.0f, 10.0f, 2.0f));
    expectVecNear({1, 2, 3}, lerp(kZero, {1, 2, 3}, 5.0f));
    EXPECT_FLOAT_EQ(0.25f, inverseLerp(10.0f, 20.0f, 12.5f));
    EXPECT_FLOAT_EQ(1.0f, inverseLerp(10.0f, 20.0f, 30.0f));
    // Equal bounds would make this 0/0; the answer has to be 0 and not NaN.
    EXPECT_FLOAT_EQ(0.0f, inverseLerp(5.0f, 5.0f, 5.0f));
}

TEST(MathsScalar, RepeatAndDeltaAngleAcrossTheWrap) {
    // Unlike fmod, which keeps the sign and would give -10, repeat brings the value into 0..360.
    EXPECT_FLOAT_EQ(350.0f, repeat(-10.0f, 360.0f));
    EXPECT_FLOAT_EQ(5.0f, repeat(725.0f, 360.0f));
    // The difference is the shorter way round, above -180 and up to 180: 190 becomes -170, while
    // exactly 180 stays positive.
    struct Case {
        float from, to, delta;
    };
    for (const auto& c : std::vector<Case>{{350, 10, 20},
                                           {10, 350, -20},
                                           {0, 180, 180},
                                           {0, 190, -170},
                                           {720, 10, 10},
                                           {-170, 170, -20},
                                           {45, 45, 0}}) {
        EXPECT_NEAR(c.delta, deltaAngle(c.from, c.to), 1e-3f) << c.from << " -> " << c.to;
    }
}

TEST(MathsScalar, LerpAngleGoesThroughZero) {
    const float mid = lerpAngle(350.0f, 10.0f, 0.5f);
    EXPECT_NEAR(360.0f, mid, 1e-3f);                             // not 180
    EXPECT_NEAR(370.0f, lerpAngle(350.0f, 10.0f, 3.0f), 1e-3f);  // clamped at the target
    // The gap from 5 to 345 is -20, so halfway is -5. The result is not wrapped into 0..360, hence
    // the added turn.
    EXPECT_NEAR(355.0f, lerpAngle(5.0f, 345.0f, 0.5f) + 360.0f, 1e-3f);
    // Follow camera: damping 3 at 50 fps closes 6% of a 30-degree gap per frame.
    EXPECT_NEAR(1.8f, lerpAngle(0.0f, 30.0f, 3.0f * 0.02f), 1e-4f);
}

TEST(MathsScalar, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(3.0f, moveTowards(0.0f, 10.0f, 3.0f));
    EXPECT_FLOAT_EQ(10.0f, moveTowards(9.0f, 10.0f, 3.0f));
    EXPECT_FLOAT_EQ(-3.0f, moveTowards(0.0f, -10.0f, 3.0f));
    // A partial step is not wrapped either: 350 + 15 = 365.
    EXPECT_FLOAT_EQ(5.0f, moveTowardsAngle(350.0f, 10.0f, 15.0f) - 360.0f);
    // The gap of 20 is within the step of 25, so the target itself comes back, as 10 and not 370.
    EXPECT_FLOAT_EQ(10.0f, moveTowardsAngle(350.0f, 10.0f, 25.0f));

    const Vec3 target{3, -4, 12};
    Vec3 p{0, 0, 0};
    float last = distance(p, target);
    for (int i = 0; i < 20; ++i) {
        // The target is 13 units away and a step is 2.6, so about five steps reach it and the
        // remaining ones must hold it there.
        p = moveTowards(p, target, 5.2f * 0.5f);
        const float d = distance(p, target);
        EXPECT_LE(d, last);
        last = d;
    }
    EXPECT_EQ(target, p);  // lands exactly, no jitter around the target
    expectVecNear({0.6f, -0.8f, 0}, moveTowards(kZero, {3, -4, 0}, 1.0f));
}

// ---- Smooth damping ----

TEST(MathsSmoothDamp, OneStepMatchesHandComputation) {
    // With a start difference of -10, the step term is -10·6.6667·0.02 = -1.3333. The value is 10
    // + (-10 - 1.3333)·0.875332 = 0.07957, and the velocity 6.6667·1.3333·0.875332 = 7.7807.
    float v = 0.0f;
    // omega = 2/0.3, x = omega * 0.02, e = 0.875332
    EXPECT_NEAR(0.0795709f, smoothDamp(0.0f, 10.0f, v, 0.3f, 0.02f), 1e-5f);
    EXPECT_NEAR(7.780729f, v, 1e-4f);
    v = 0.0f;
    // From 350 to 10 is 20 degrees through zero, twice the gap above, so both the advance and the
    // velocity double.
    EXPECT_NEAR(350.159142f, smoothDampAngle(350.0f, 10.0f, v, 0.3f, 0.02f), 1e-3f);
    EXPECT_NEAR(15.561457f, v, 1e-3f);
}

TEST(MathsSmoothDamp, MaxSpeedLimitsTheChange) {
    float v = 0.0f;
    const float fast = smoothDamp(0.0f, 100.0f, v, 0.3f, 0.02f);
    // The velocity is carried from call to call and must be cleared, or the second run would start
    // with the speed of the first.
    v = 0.0f;
    const float limited = smoothDamp(0.0f, 100.0f, v, 0.3f, 0.02f, 10.0f);
    EXPECT_LT(limited, fast);
    EXPECT_GT(limited, 0.0f);
}

TEST(MathsSmoothDamp, AngleNeverPassesTheGoal) {
    struct Case {
        // The last two rows bring in enough speed to overshoot: 1000·0.1 and 5000·0.02 are both
        // 100 degrees in one frame, for a gap of 20. One row has a smooth time of zero, which must
        // not lead to a division by zero.
        float from, goal, dt, smooth, velocity;  // velocity: rate carried in from earlier frames
    };
    for (const auto& c : std::vector<Case>{{350, 10, 0.33f, 0.3f, 0},
                                           {10, 350, 0.33f, 0.3f, 0},
                                           {0, 170, 1.0f, 0.05f, 0},
                                           {180, 0.5f, 0.5f, 0.0f, 0},
                                           {30, 0, 0.02f, 0.3f, 0},
                                           {350, 10, 0.1f, 0.3f, 1000},
                                           {10, 350, 0.02f, 0.3f, -5000}}) {
        SCOPED_TRACE(testing::Message()
                     << c.from << " -> " << c.goal << " dt " << c.dt << " v " << c.velocity);
        float yaw = c.from;
        float v = c.velocity;
        // The sign of the starting gap. Multiplied by the current gap it stays at or above zero
        // until the angle passes the goal.
        const float side = deltaAngle(c.from, c.goal) > 0 ? 1.0f : -1.0f;
        for (int i = 0; i < 500; ++i) {
            yaw = smoothDampAngle(yaw, c.goal, v, c.smooth, c.dt);
            ASSERT_GE(side * deltaAngle(yaw, c.goal), 0.0f) << "frame " << i << " yaw " << yaw;
            ASSERT_FALSE(std::isnan(v));
        }
        EXPECT_NEAR(0.0f, deltaAngle(yaw, c.goal), 1e-3f);
    }
}

TEST(MathsSmoothDamp, PausedFrameKeepsStateFinite) {
    float v = 0.0f;
    // With a zero time step, a velocity computed as change over time would be 0/0 and spoil later
    // frames, since it is fed back in.
    EXPECT_FLOAT_EQ(5.0f, smoothDamp(5.0f, 5.0f, v, 0.3f, 0.0f));
    EXPECT_EQ(0.0f, v);
    v = 2.0f;
    EXPECT_FLOAT_EQ(1.0f, smoothDamp(1.0f, 5.0f, v, 0.3f, 0.0f));
    EXPECT_FLOAT_EQ(2.0f, v);
    Vec3 vv{0, 0, 0};
    expectVecNear({1, 2, 3}, smoothDamp(Vec3{1, 2, 3}, Vec3{1, 2, 3}, vv, 0.3f, 0.0f));
    EXPECT_FALSE(std::isnan(vv.x));
}

TEST(MathsSmoothDamp, VectorNeverPassesTheGoal) {
    const Vec3 goal{4, 0, -3};
    Vec3 p{0, 0, 0};
    // The velocity is parallel to the goal, so the motion stays on one line and the dot product
    // below turns negative as soon as the goal is passed.
    Vec3 v{4000, 0, -3000};  // already heading for the goal fast
    for (int i = 0; i < 200; ++i) {
        p = smoothDamp(p, goal, v, 0.1f, 0.5f);
        ASSERT_GE(dot(goal - p, goal), -1e-5f) << "frame " << i;
    }
    expectVecNear(goal, p);
}

// ---- Vector helpers ----

TEST(MathsVector, Helpers) {
    EXPECT_EQ(kZero, normalized(kZero));
    expectVecNear({0, 0.6f, 0.8f}, normalized({0, 3, 4}));
    EXPECT_FLOAT_EQ(5.0f, magnitude({0, 3, 4}));
    EXPECT_FLOAT_EQ(5.0f, distance({1, 1, 1}, {1, 4, 5}));
    // Forward cross right gives up, which fixes the handedness of the axes.
    expectVecNear(kUp, cross(kForward, kRight));
    expectVecNear({1, 0, 3}, projectOnPlane({1, 2, 3}, {0, 5, 0}));
    // A zero normal defines no plane, so the vector comes back unchanged.
    expectVecNear({1, 2, 3}, projectOnPlane({1, 2, 3}, kZero));
    EXPECT_NEAR(90.0f, signedAngle(kForward, kRight, kUp), 1e-3f);
    EXPECT_NEAR(-90.0f, signedAngle(kForward, kLeft, kUp), 1e-3f);
    EXPECT_NEAR(45.0f, angleBetween(kForward, Vec3{1, 0, 1}), 1e-3f);
    EXPECT_EQ(0.0f, angleBetween(kZero, kForward));
    // A zero axis gives no rotation, and the axis (0,2,0) below shows that unit length is not
    // required.
    expectSameRotation(kIdentity, angleAxis(30.0f, kZero));
    expectVecNear(kRight, rotate(angleAxis(90.0f, {0, 2, 0}), kForward));
}

}  // namespace
}  // namespace ts
