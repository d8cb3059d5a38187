/*
 * Scalar, vector and rotation helpers that work in degrees and turn to radians just around the
 * trigonometric calls. Angle functions build on repeat and deltaAngle to find the short way round,
 * and rotation blends pick the nearer of two equal quaternions for the same reason. Degenerate
 * input such as a zero vector gets a fixed answer instead of a division by zero. Nothing is stored
 * between calls: the damping functions keep their velocity in the caller's variable.
 */
#include "platform/maths/Maths.h"

#include <algorithm>
#include <cmath>

namespace ts {

namespace {

constexpr float kEpsilon = 1e-6f;

float toRad(float degrees) {
    return degrees * (glm::pi<float>() / 180.0f);
}
float toDeg(float radians) {
    return radians * (180.0f / glm::pi<float>());
}

// Wraps into [0, 360); float rounding can otherwise yield exactly 360 for tiny negatives.
float wrap360(float degrees) {
    float r = repeat(degrees, 360.0f);
    return r >= 360.0f ? 0.0f : r;
}

// q and -q are the same rotation. Flipping b when the dot product is negative makes a blend take
// the shorter way round.
Quat shorterPathPartner(Quat a, Quat b) {
    return glm::dot(a, b) < 0.0f ? -b : b;
}

}  // namespace

// ---- Scalars ----

float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}

float repeat(float t, float length) {
    // Written as a negated test so that a NaN length also ends here.
    if (!(length > 0.0f)) return 0.0f;
    // floor rounds down, so negatives wrap upward: -30 with length 360 gives -30 + 360 = 330.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float deltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20. From 10 to 350 it is 340, which becomes -20
    // below.
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    // A negative maxDelta steps away from the target.
    return current + (target > current ? maxDelta : -maxDelta);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at the target's equivalent nearest to current, so the result may leave 0..360: 350
    // toward 20 by 10 gives 360.
    return moveTowards(current, current + delta, maxDelta);
}

float smoothDamp(float current, float goal, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Keeps the division for omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    // Shortening the distance to the goal is what limits the speed; with an infinite maxSpeed it
    // changes nothing.
    const float change = clamp(current - goal, -maxChange, maxChange);
    const float limitedGoal = current - change;
    const float t = (velocity + omega * change) * deltaTime;
    // Example from 0 to 10 at rest, smoothTime 0.2, deltaTime 0.1: omega is 10, change -10 and t
    // -10, so velocity becomes about 36.8 and result 10 - 20 * 0.368, about 2.6.
    velocity = (velocity - omega * t) * e;
    float result = limitedGoal + (change + t) * e;
    // Reaching or crossing the goal ends the motion there (from the goal itself any move would
    // cross it). Velocity is zeroed directly: deriving it from the frame time is NaN when paused.
    const bool reached = goal > current ? result >= goal : (goal < current ? result <= goal : true);
    if (reached) {
        result = goal;
        velocity = 0.0f;
    }
    return result;
}

float smoothDampAngle(float current, float goal, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    return smoothDamp(current, current + deltaAngle(current, goal), velocity, smoothTime, deltaTime,
                      maxSpeed);
}

// ---- Vectors ----

float dot(Vec3 a, Vec3 b) {
    return glm::dot(a, b);
}
Vec3 cross(Vec3 a, Vec3 b) {
    return glm::cross(a, b);
}
float magnitude(Vec3 v) {
    return std::sqrt(glm::dot(v, v));
}
float sqrMagnitude(Vec3 v) {
    return glm::dot(v, v);
}
float distance(Vec3 a, Vec3 b) {
    return magnitude(b - a);
}

Vec3 normalized(Vec3 v) {
    float len = magnitude(v);
    // Short vectors give exactly kZero, which the rotation functions compare against to detect a
    // missing direction.
    return len > 1e-5f ? v / len : kZero;
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 diff = target - current;
    float sq = sqrMagnitude(diff);
    // The sign test is needed because squaring would hide a negative maxDistance; the zero test
    // prevents dividing by a zero length below.
    if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
    return current + diff / std::sqrt(sq) * maxDistance;
}

Vec3 smoothDamp(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - goal;
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    const float len = magnitude(change);
    // Scales the whole vector, since limiting each component alone would bend the path.
    if (len > maxChange) change *= maxChange / len;
    const Vec3 limitedGoal = current - change;
    const Vec3 t = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * t) * e;
    Vec3 result = limitedGoal + (change + t) * e;
    // A positive dot product means the result lies beyond the goal, seen from the start.
    if (dot(goal - current, result - goal) > 0.0f) {
        result = goal;
        velocity = kZero;
    }
    return result;
}

Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) {
    float sq = sqrMagnitude(planeNormal);
    if (sq < 1e-12f) return v;
    // Dividing by the squared length lets the normal be of other than unit length.
    return v - planeNormal * (dot(v, planeNormal) / sq);
}

float angleBetween(Vec3 from, Vec3 to) {
    float denom = std::sqrt(sqrMagnitude(from) * sqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos returns NaN.
    return toDeg(std::acos(clamp(dot(from, to) / denom, -1.0f, 1.0f)));
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float unsignedAngle = angleBetween(from, to);
    return dot(axis, cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

// ---- Rotations ----

Quat angleAxis(float degrees, Vec3 axis) {
    Vec3 n = normalized(axis);
    if (n == kZero) return kIdentity;
    return glm::angleAxis(toRad(degrees), n);
}

Quat eulerToQuat(Vec3 degrees) {
    // The rightmost factor acts first, so changing the order would break quatToEuler, which
    // assumes this product.
    return angleAxis(degrees.y, kUp) * angleAxis(degrees.x, kRight) * angleAxis(degrees.z, kForward);
}

Vec3 quatToEuler(Quat q) {
    // m(r, c) of R = Ry * Rx * Rz: m12 = -sin(pitch), m02/m22 give yaw, m10/m11 give roll.
    const glm::mat3 m = glm::mat3_cast(normalized(q));
    auto at = [&m](int row, int col) { return m[col][row]; };  // glm is column-major
    // These two entries are cos(pitch) times the sine and cosine of roll, so the root is never
    // negative and pitch stays within -90..90. A pitch of 100 comes back as 80 with yaw and roll
    // turned by 180.
    const float cosPitch = std::sqrt(at(1, 0) * at(1, 0) + at(1, 1) * at(1, 1));
    const float pitch = std::atan2(-at(1, 2), cosPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (cosPitch > 1e-4f) {
        yaw = std::atan2(at(0, 2), at(2, 2));
        roll = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll share one axis, so put it all in yaw.
        yaw = std::atan2(-at(2, 0), at(0, 0));
    }
    return {wrap360(toDeg(pitch)), wrap360(toDeg(yaw)), wrap360(toDeg(roll))};
}

Vec3 rotate(Quat q, Vec3 v) {
    return q * v;
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = normalized(forward);
    if (f == kZero) return kIdentity;
    const Vec3 right = normalized(cross(up, f));
    // The cross product vanishes when forward is parallel to up, which leaves no side direction to
    // build from.
    if (right == kZero) return fromToRotation(kForward, f);
    const Vec3 trueUp = cross(f, right);
    // The columns are where X, Y and Z end up, so their order matters.
    return normalized(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = normalized(from);
    const Vec3 b = normalized(to);
    if (a == kZero || b == kZero) return kIdentity;
    const float d = dot(a, b);
    if (d >= 1.0f - kEpsilon) return kIdentity;
    // Handled apart because s below would approach zero and the cross product gives no usable
    // axis.
    if (d <= -1.0f + kEpsilon) {
        // Half turn about any axis perpendicular to a.
        Vec3 axis = cross(kRight, a);
        // kRight is itself parallel to a here, so kUp supplies the perpendicular.
        if (sqrMagnitude(axis) < 1e-6f) axis = cross(kUp, a);
        axis = normalized(axis);
        return Quat(0.0f, axis.x, axis.y, axis.z);
    }
    const Vec3 c = cross(a, b);
    // s is twice the cosine of half the angle. For +Z to +X, d is 0, s is 1.414, and w and y are
    // both 0.707: a yaw of 90.
    const float s = std::sqrt((1.0f + d) * 2.0f);
    return normalized(Quat(s * 0.5f, c.x / s, c.y / s, c.z / s));
}

float angleBetween(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, keeping the angle within 0..180.
    float d = std::min(std::fabs(glm::dot(normalized(a), normalized(b))), 1.0f);
    return d > 1.0f - kEpsilon ? 0.0f : toDeg(std::acos(d)) * 2.0f;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    // angleBetween returns exactly 0 for nearly equal rotations, so this also guards the division
    // below.
    if (angle == 0.0f) return normalized(to);
    // With 90 degrees between them and maxDegrees 30, t is 1/3; the cap at 1 prevents overshoot.
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat slerp(Quat a, Quat b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
    a = normalized(a);
    b = shorterPathPartner(a, normalized(b));
    const float cosTheta = std::min(glm::dot(a, b), 1.0f);
    // Nearly equal rotations would divide by a sine close to zero, and a straight blend is as good
    // there.
    if (cosTheta > 1.0f - kEpsilon) return lerpRotationUnclamped(a, b, t);
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    return normalized((std::sin((1.0f - t) * theta) * a + std::sin(t * theta) * b) / sinTheta);
}

Quat lerpRotation(Quat a, Quat b, float t) {
    return lerpRotationUnclamped(a, b, clamp01(t));
}

Quat lerpRotationUnclamped(Quat a, Quat b, float t) {
    b = shorterPathPartner(a, b);
    // Blending along the chord shortens the quaternion, so it must be normalised again.
    return normalized(
        Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

Quat normalized(Quat q) {
    float len = std::sqrt(glm::dot(q, q));
    if (len < 1e-12f) return kIdentity;
    return q / len;
}

Quat inverse(Quat q) {
    // The conjugate is the inverse just for unit length, hence the normalising first.
    return glm::conjugate(normalized(q));
}

}  // namespace ts
