/*
 * Produces repeatable random numbers from a seed: one 64-bit state is stepped per draw, and each
 * draw is scrambled into 32 bits. Whole numbers, floats and points are all made from those draws,
 * so an extra or reordered draw changes what follows. The shared global source is a plain instance
 * of the same class and takes no lock.
 */
#include "platform/maths/Random.h"

namespace ts {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kStream = 0xda3e39cb94b95bdbULL;
constexpr std::uint32_t kMax24 = (1u << 24) - 1u;
}  // namespace

Random::Random(std::uint64_t seed) {
    this->seed(seed);
}

void Random::seed(std::uint64_t seed) {
    state_ = 0;
    // The generator needs an odd increment to reach its full period.
    inc_ = (kStream << 1u) | 1u;
    // Stepping before and after adding the seed mixes it into the state ahead of the first real
    // draw.
    nextU32();
    state_ += seed;
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined when rot is 0, into a shift of 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits, since the distance between two ints can overflow int.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Reject the low remainder so every value is equally likely.
    const std::uint32_t threshold = (0u - span) % span;
    // For a span of 6 the threshold is 4, and the remaining 2^32 - 4 values divide evenly by 6.
    std::uint32_t r = nextU32();
    while (r < threshold) r = nextU32();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
}

float Random::unitFromBits(std::uint32_t bits) {
    // 24 bits fit a float exactly, and the division is exact at both ends.
    return static_cast<float>(bits >> 8u) / static_cast<float>(kMax24);
}

float Random::value() {
    return unitFromBits(nextU32());
}

float Random::range(float minInclusive, float maxInclusive) {
    const float t = value();
    if (t >= 1.0f) return maxInclusive;
    const double r = static_cast<double>(minInclusive) +
                     (static_cast<double>(maxInclusive) - static_cast<double>(minInclusive)) * t;
    // Bounds may come reversed, but clamp needs them in order.
    const float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    const float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return clamp(static_cast<float>(r), lo, hi);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Braces fix the draw order as x, y, z. Points outside the sphere are redrawn, which keeps
        // the density even but makes the number of draws vary.
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (sqrMagnitude(p) <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Random& Random::global() {
    static Random instance(kDefaultSeed);
    return instance;
}

void Random::setGlobalSeed(std::uint64_t seed) {
    // Restarts the shared sequence for everything that draws from it.
    global().seed(seed);
}

}  // namespace ts
