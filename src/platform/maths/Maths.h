#pragma once
// Engine maths on GLM. Axes: Y up, Z forward, X right. Angles are in degrees throughout;
// Euler angles apply roll (Z), then pitch (X), then yaw (Y). Positive yaw turns +Z toward +X,
// positive pitch turns +Z toward -Y (nose down).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace ts {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kBack{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kLeft{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kZero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kOne{1.0f, 1.0f, 1.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z)

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// ---- Scalars ----
float clamp(float v, float lo, float hi);
int clamp(int v, int lo, int hi);
float clamp01(float v);
// a + b and a - b pinned to the int range, so counters and health never wrap round.
constexpr int saturatingAdd(int a, int b) {
    const long long s = static_cast<long long>(a) + b;
    constexpr long long kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    return static_cast<int>(s < kMin ? kMin : (s > kMax ? kMax : s));
}
constexpr int saturatingSub(int a, int b) {
    const long long s = static_cast<long long>(a) - b;
    constexpr long long kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    return static_cast<int>(s < kMin ? kMin : (s > kMax ? kMax : s));
}
float lerp(float a, float b, float t);  // t clamped to 0..1
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);  // clamped to 0..1; 0 when a == b
// Wraps t into [0, length).
float repeat(float t, float length);
// Shortest signed turn from current to target, in (-180, 180].
float deltaAngle(float current, float target);
// Interpolates along the shorter arc; t clamped. The result is not wrapped into 0..360.
float lerpAngle(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
// Critically damped approach to goal; `velocity` is the caller's state between frames.
// The result never passes the goal.
float smoothDamp(float current, float goal, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);
float smoothDampAngle(float current, float goal, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = kInfinity);

// ---- Vectors ----
float dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
float magnitude(Vec3 v);
float sqrMagnitude(Vec3 v);
float distance(Vec3 a, Vec3 b);
Vec3 normalized(Vec3 v);             // a zero (or tiny) vector stays zero
Vec3 lerp(Vec3 a, Vec3 b, float t);  // t clamped to 0..1
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
// Moves by at most maxDistance; never overshoots.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
Vec3 smoothDamp(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = kInfinity);
Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
// Unsigned angle in degrees, 0..180; 0 if either vector is zero.
float angleBetween(Vec3 from, Vec3 to);
// Angle in degrees, signed by the turn's sense about `axis` (positive yaw about kUp is positive).
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);

// ---- Rotations ----
Quat eulerToQuat(Vec3 degrees);
// Inverse of eulerToQuat; each component in [0, 360). At pitch +-90 the roll is reported as 0.
Vec3 quatToEuler(Quat q);
Quat angleAxis(float degrees, Vec3 axis);
Vec3 rotate(Quat q, Vec3 v);
// q * kForward, q * kRight and q * kUp written out without the products by zero: the same
// operations in the same order as GLM's general product (so the same bits), in half the work.
inline Vec3 forwardOf(Quat q) {
    return Vec3(0.0f + (q.y * q.w + q.z * q.x) * 2.0f, 0.0f + (q.z * q.y - q.x * q.w) * 2.0f,
                1.0f + (-(q.x * q.x) - q.y * q.y) * 2.0f);
}
inline Vec3 rightOf(Quat q) {
    return Vec3(1.0f + (-(q.y * q.y) - q.z * q.z) * 2.0f, 0.0f + (q.z * q.w + q.x * q.y) * 2.0f,
                0.0f + (q.x * q.z - q.y * q.w) * 2.0f);
}
inline Vec3 upOf(Quat q) {
    return Vec3(0.0f + (q.x * q.y - q.z * q.w) * 2.0f, 1.0f + (-(q.z * q.z) - q.x * q.x) * 2.0f,
                0.0f + (q.x * q.w + q.z * q.y) * 2.0f);
}
// Forward axis along `forward`, up as close to `up` as possible. Zero forward gives identity;
// forward parallel to up falls back to the shortest turn from kForward.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
Quat fromToRotation(Vec3 from, Vec3 to);
float angleBetween(Quat a, Quat b);  // degrees, 0..180
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
Quat slerp(Quat a, Quat b, float t);  // t clamped to 0..1, shorter path
Quat slerpUnclamped(Quat a, Quat b, float t);
// Normalised linear blend along the shorter path; t clamped to 0..1.
Quat lerpRotation(Quat a, Quat b, float t);
Quat lerpRotationUnclamped(Quat a, Quat b, float t);
Quat normalized(Quat q);  // a zero quaternion becomes identity
Quat inverse(Quat q);

}  // namespace ts
