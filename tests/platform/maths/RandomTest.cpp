/*
 * Checks the seeded random generator: repeatable sequences, the bounds of its ranges, the spread
 * of its shapes and the shared global stream. Each draw moves a generator on, so sequences are
 * compared between generators with the same seed and the same number of draws behind them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/maths/Random.h"

namespace ts {
namespace {

// First draw of these seeds has its top 24 bits all set / all clear (found by search).
constexpr std::uint64_t kSeedFirstValueOne = 7263974;
constexpr std::uint64_t kSeedFirstValueZero = 15621964;

// Takes the generator by reference, so the caller's stream moves on by n draws.
std::vector<std::uint32_t> draws(Random& r, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.nextU32());
    return out;
}

TEST(Random, SameSeedSameSequence) {
    Random a(123);
    Random b(123);
    EXPECT_EQ(draws(a, 50), draws(b, 50));
    Random c(124);
    // A fresh generator is needed because b has already given 50 numbers.
    Random d(123);
    EXPECT_NE(draws(c, 50), draws(d, 50));
    a.seed(123);
    Random e(123);
    EXPECT_EQ(draws(a, 10), draws(e, 10));
}

TEST(Random, SequenceIsPinnedAcrossPlatforms) {
    // Reference PCG32 (XSH RR) output; saved headless runs depend on it.
    Random r(42);
    // A change in the algorithm or in how the seed is applied shows up here, even if it repeats
    // itself faithfully.
    EXPECT_EQ((std::vector<std::uint32_t>{0x713066ea, 0x3c7a0d56, 0xf424216a, 0x25c89145}), draws(r, 4));
}

TEST(Random, IntRangeExcludesUpperBoundAndCoversAll) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int v = r.range(-10, 10);
        ASSERT_GE(v, -10);
        ASSERT_LE(v, 9);
        seen.insert(v);
    }
    // -10 to 9 is 20 values, and each must have turned up.
    EXPECT_EQ(20u, seen.size());

    std::set<int> pair;
    for (int i = 0; i < 1000; ++i) pair.insert(r.range(0, 2));
    EXPECT_EQ((std::set<int>{0, 1}), pair);
}

TEST(Random, IntRangeDegenerateAndExtreme) {
    Random r(1);
    EXPECT_EQ(5, r.range(5, 5));
    // Empty and reversed integer ranges give the first bound.
    EXPECT_EQ(5, r.range(5, 3));
    EXPECT_EQ(4, r.range(4, 5));
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int.
        const int v = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeReachesBothEnds) {
    EXPECT_EQ(0.0f, Random::unitFromBits(0));
    // Only the top 24 bits count, so the low eight set alone still give zero.
    EXPECT_EQ(0.0f, Random::unitFromBits(0xff));
    EXPECT_EQ(1.0f, Random::unitFromBits(0xffffffffu));

    Random one(kSeedFirstValueOne);
    // Scaling by the width can round to just beside the bound, so the upper end is checked for
    // exact equality.
    EXPECT_EQ(0.3f, one.range(0.1f, 0.3f));  // exactly the bound
    Random zero(kSeedFirstValueZero);
    EXPECT_EQ(-2.5f, zero.range(-2.5f, 7.25f));
}

TEST(Random, FloatRangeStaysInBounds) {
    Random r(99);
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float v = r.range(0.5f, 1.5f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LE(v, 1.5f);
        const float u = r.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(2.0f, r.range(2.0f, 2.0f));
    for (int i = 0; i < 100; ++i) {
        // Reversed float bounds still draw from between the two, unlike the integer version.
        const float v = r.range(3.0f, 1.0f);  // reversed bounds
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST(Random, InsideUnitShapes) {
    Random r(5);
    int negX = 0;
    int negY = 0;
    int negZ = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vec3 p = r.insideUnitSphere();
        ASSERT_LE(sqrMagnitude(p), 1.0f);
        // The comparison adds 0 or 1. Of 2000 points about 1000 should be negative on each axis,
        // and 200 either way is allowed.
        negX += p.x < 0;
        negY += p.y < 0;
        negZ += p.z < 0;
        const Vec2 c = r.insideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
    }
    for (int n : {negX, negY, negZ}) {
        EXPECT_GT(n, 800);
        EXPECT_LT(n, 1200);
    }
}

TEST(Random, GlobalSourceFollowsItsSeed) {
    Random::setGlobalSeed(2024);
    Random expected(2024);
    EXPECT_EQ(draws(expected, 5), draws(Random::global(), 5));
    // One stream for every caller: a draw through one call moves on what the next call sees.
    Random::setGlobalSeed(2024);
    // The result is dropped on purpose: it only moves the shared stream on by one.
    Random::global().nextU32();
    Random skipped(2024);
    skipped.nextU32();
    EXPECT_EQ(skipped.nextU32(), Random::global().nextU32());
    // Seeding again starts the stream over rather than leaving it where it was.
    Random::setGlobalSeed(2024);
    Random fresh(2024);
    EXPECT_EQ(draws(fresh, 3), draws(Random::global(), 3));
}

}  // namespace
}  // namespace ts
