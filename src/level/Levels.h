#pragma once
// The game's levels in play order, one entry each: every fact about a level that is not its scene
// (the scene is data/levels/levelNN.toml) lives in this table, and the level count is its length.
// An eleventh level is one more entry here and its level file.
#include <array>
#include <cstddef>
#include <iterator>

namespace ts {

struct LevelFacts {
    int quota;      // kills that win it
    int timeLimit;  // seconds to win it
    float startX;   // where the player starts when no level file is loaded (y follows the seabed)
    float startZ;
    float startYaw;  // degrees
};

inline constexpr LevelFacts kLevelTable[] = {
    {2, 580, 0.0f, 0.0f, 0.0f},      {3, 180, 40.0f, 0.0f, 30.0f},   {3, 160, 80.0f, 0.0f, 60.0f},
    {4, 370, 120.0f, 0.0f, 90.0f},   {4, 350, 160.0f, 0.0f, 120.0f}, {5, 330, 0.0f, 40.0f, 150.0f},
    {5, 480, 40.0f, 40.0f, 180.0f},  {6, 470, 80.0f, 40.0f, 210.0f}, {6, 460, 120.0f, 40.0f, 240.0f},
    {7, 510, 160.0f, 40.0f, 270.0f},
};

inline constexpr int kLevelCount = static_cast<int>(std::size(kLevelTable));

// Levels are numbered 1 to kLevelCount.
constexpr bool isValidLevel(int level) {
    return level >= 1 && level <= kLevelCount;
}

// Level n's entry; n must be valid.
constexpr const LevelFacts& levelFacts(int level) {
    return kLevelTable[static_cast<std::size_t>(level - 1)];
}

// Kills that win level n; 0 outside 1..kLevelCount.
constexpr int levelQuota(int level) {
    return isValidLevel(level) ? levelFacts(level).quota : 0;
}

// Every level's time limit, level 1 first.
constexpr std::array<int, kLevelCount> levelTimeLimits() {
    std::array<int, kLevelCount> limits{};
    for (int n = 1; n <= kLevelCount; ++n) limits[static_cast<std::size_t>(n - 1)] = levelFacts(n).timeLimit;
    return limits;
}

}  // namespace ts
