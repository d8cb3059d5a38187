#pragma once
// Seeded uniform random source (PCG32). Ranges are derived here rather than through the standard
// distributions so a seed gives the same sequence with every compiler and standard library.
#include <cstdint>

#include "platform/maths/Maths.h"

namespace ts {

class Random {
public:
    explicit Random(std::uint64_t seed);

    void seed(std::uint64_t seed);

    // Uniform whole number in [minInclusive, maxExclusive); minInclusive when max <= min.
    int range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive]; both ends reachable. Reversed bounds are allowed.
    float range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float value();
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();

    std::uint32_t nextU32();
    // The [0, 1] value that value() makes of one draw: the top 24 bits over 2^24 - 1.
    static float unitFromBits(std::uint32_t bits);

    // The process-wide source that scripts draw from; starts at kDefaultSeed.
    static Random& global();
    static void setGlobalSeed(std::uint64_t seed);

    static constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace ts
