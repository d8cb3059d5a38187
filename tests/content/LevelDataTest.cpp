/*
 * Checks level data at two ends: the real level files must obey the game's design rules, and
 * damaged files must be refused with an exact, helpful message. The first group loads all levels
 * once and shares them between its tests. The second starts from one small valid text, changes
 * single lines of it and compares the parser's message, line number included. The last group
 * writes files to a temporary folder to cover errors that depend on the file's name or presence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/LevelData.h"

namespace ts {
namespace {

float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Shortest distance in the ground plane from p to the segment a-b.
float segmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    // Projects p onto the line through a and b and limits the result to the segment. From (0, 0)
    // to (10, 0), the point (5, 3) gives t = 0.5 and a distance of 3, while (14, 3) is held at t =
    // 1 and gives 5. The second component of these vectors is the world's z.
    const Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    // A segment of no length would divide by zero; t = 0 makes it the plain distance to a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

// The levels are loaded once for the whole suite and kept in a static member, so tests should read
// them and not change them.
class ShippedLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        auto all = loadAllLevels(&error);
        // On failure the assertion leaves this function early: the loader's message is reported
        // and `levels_` stays empty.
        ASSERT_TRUE(all) << error;
        levels_ = std::move(*all);
    }
    static std::vector<LevelData> levels_;
};
std::vector<LevelData> ShippedLevels::levels_;

TEST_F(ShippedLevels, EveryLevelHoldsAtLeastItsQuotaOfSharksAndGrowsHarder) {
    ASSERT_EQ(levels_.size(), 10u);
    int previous = 0;
    for (const LevelData& d : levels_) {
        SCOPED_TRACE(levelFileName(d.level));
        // The distance from the start of the vector gives the index, so this checks that level 1
        // comes first and that the order has no gaps.
        EXPECT_EQ(&d - levels_.data() + 1, d.level);
        EXPECT_GE(d.sharkCount(), levelQuota(d.level));
        // Equal counts are allowed; only a drop from one level to the next fails.
        EXPECT_GE(static_cast<int>(d.enemies.size()), previous) << "a later level has fewer enemies";
        previous = static_cast<int>(d.enemies.size());
        int robots = 0, monsters = 0, chasers = 0;
        for (const LevelEnemy& e : d.enemies) {
            // Each comparison adds 0 or 1.
            robots += e.kind == EnemyKind::Robot;
            monsters += e.kind == EnemyKind::Monster;
            chasers += e.kind == EnemyKind::ChasingShark;
        }
        // From level 3 on both kinds must appear. Before that at least one of them must be
        // missing.
        EXPECT_EQ(robots > 0 && monsters > 0, d.level >= 3);
        EXPECT_EQ(chasers, d.level >= 7 ? 1 : 0);
    }
}

TEST_F(ShippedLevels, EnemiesAreWithinReachOfTheStartAndPatrolClearOfEverythingSolid) {
    for (const LevelData& d : levels_) {
        for (const LevelEnemy& e : d.enemies) {
            SCOPED_TRACE(levelFileName(d.level) + ":" + std::to_string(e.line));
            // Straight-line distance over the ground, not the length of a route round the scenery.
            const float reach = flatDistance(e.position, d.start.position);
            EXPECT_GE(reach, 40.0f);
            EXPECT_LE(reach, 120.0f);
            if (e.kind != EnemyKind::ChasingShark) {
                EXPECT_GE(e.path.size(), 3u);
                EXPECT_LE(e.path.size(), 6u);
            }
            // The walk from the spawn to the first point, then round the loop.
            std::vector<std::pair<Vec3, Vec3>> legs;
            // A path of three points gives four legs: spawn to first, first to second, second to
            // third, and third back to first.
            if (!e.path.empty()) legs.emplace_back(e.position, e.path.front());
            for (std::size_t i = 0; i < e.path.size(); ++i)
                legs.emplace_back(e.path[i], e.path[(i + 1) % e.path.size()]);
            // A chaser has no path, so its spawn point becomes a leg of no length and is still
            // checked against the scenery.
            if (legs.empty()) legs.emplace_back(e.position, e.position);
            for (const SceneryItem& s : d.scenery) {
                const float block = sceneryBlockRadius(s);
                // Items with no blocking radius, which can be passed over or through, may lie on a
                // patrol.
                if (block <= 0.0f) continue;
                for (const auto& [a, b] : legs)
                    EXPECT_GT(segmentDistance(s.position, a, b), block)
                        << sceneryKindName(s.kind) << " at line " << s.line << " stands in the way";
            }
        }
    }
}

TEST_F(ShippedLevels, ItemsCarryTheTagsTheDamageRulesTest) {
    // Kinds that are not listed here are not checked for a tag.
    const std::vector<std::pair<SceneryKind, std::string>> tagged{
        {SceneryKind::Road, "Street"},   {SceneryKind::Grass, "Grass"}, {SceneryKind::TrafficCar, "Traffic"},
        {SceneryKind::Digger, "digger"}, {SceneryKind::Lamp, "Lights"}, {SceneryKind::Water, "Water"}};
    // Runs parallel to `tagged`. A kind that no level uses would otherwise go unchecked without
    // anyone noticing.
    std::vector<bool> seen(tagged.size(), false);
    for (const LevelData& d : levels_) {
        for (const SceneryItem& s : d.scenery)
            for (std::size_t k = 0; k < tagged.size(); ++k)
                if (s.kind == tagged[k].first) {
                    EXPECT_EQ(s.tag, tagged[k].second) << levelFileName(d.level) << ":" << s.line;
                    seen[k] = true;
                }
        for (const LevelEnemy& e : d.enemies) EXPECT_EQ(e.tag, defaultEnemyTag(e.kind));
    }
    for (std::size_t k = 0; k < tagged.size(); ++k)
        EXPECT_TRUE(seen[k]) << tagged[k].second << " is never used";
    // The loop above compares enemies with this same function, so the literal texts are pinned
    // here; a changed tag would otherwise agree with itself.
    EXPECT_EQ(defaultEnemyTag(EnemyKind::Shark), "sharkenemy");
    EXPECT_EQ(defaultEnemyTag(EnemyKind::Robot), "RoboticEnemyShark");
    EXPECT_EQ(defaultEnemyTag(EnemyKind::Monster), "SimpleEnemyShark");
}

TEST_F(ShippedLevels, BothRigsAreUsed) {
    int follow = 0;
    for (const LevelData& d : levels_) follow += d.rig == VehicleRig::Follow;
    // At least one level must use the follow rig and at least one of the ten must use another.
    EXPECT_GT(follow, 0);
    EXPECT_LT(follow, 10);
}

// ---------------------------------------------------------------- malformed files

// A small level that loads; the cases below break it one line at a time.
const std::vector<std::string> kValid{
    "level = 1",                                      // 1
    "rig = \"follow\"",                               // 2
    "[terrain]",                                      // 3
    "seed = 7",                                       // 4
    "size = 300",                                     // 5
    "amplitude = 3",                                  // 6
    "colour = [0.8, 0.7, 0.5]",                       // 7
    "[mood]",                                         // 8
    "fog_colour = [0.1, 0.3, 0.4]",                   // 9
    "fog_density = 0.01",                             // 10
    "[start]",                                        // 11
    "position = [0, 0, 0]",                           // 12
    "[[scenery]]",                                    // 13
    "kind = \"rock\"",                                // 14
    "position = [30, 0, 30]",                         // 15
    "[[enemies]]",                                    // 16
    "kind = \"shark\"",                               // 17
    "position = [50, 5, 0]",                          // 18
    "path = [[50, 5, 0], [60, 5, 10], [50, 5, 20]]",  // 19
    "[[enemies]]",                                    // 20
    "kind = \"shark\"",                               // 21
    "position = [0, 5, 60]",                          // 22
    "path = [[0, 5, 60], [10, 5, 70], [0, 5, 80]]",   // 23
};

// Each entry becomes one line, so entry i ends up on line i + 1, the numbering that the expected
// messages use.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

struct Edit {
    int line;             // 1-based line of kValid to change
    const char* replace;  // nullptr drops the line
};

// `what` also becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct Malformed {
    const char* what;
    std::vector<Edit> edits;
    std::string expected;  // the whole message, or its start when it ends in "..."
};

std::string apply(const std::vector<Edit>& edits) {
    std::vector<std::string> lines = kValid;
    for (const Edit& e : edits) lines[static_cast<std::size_t>(e.line - 1)] = e.replace ? e.replace : "";
    return joined(lines);
}

class MalformedLevel : public ::testing::TestWithParam<Malformed> {};

// If the base text did not load, the malformed cases could be refused for a reason other than
// their own edit.
TEST(LevelDataTest, TheBaseOfTheMalformedCasesLoads) {
    std::string error;
    auto d = parseLevel(joined(kValid), "level.toml", &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->enemies.size(), 2u);
    // An enemy's line is that of its [[enemies]] header, not of its first key.
    EXPECT_EQ(d->enemies[1].line, 20);
    EXPECT_EQ(d->scenery[0].position, Vec3(30.0f, 0.0f, 30.0f));
    EXPECT_FLOAT_EQ(d->enemies[0].speed, 4.0f);  // left out, so the default
    EXPECT_EQ(d->enemies[0].health, 0.0f);       // a full bar
    EXPECT_EQ(d->enemies[0].shotSpeed, 0.0f);    // the kind's own
}

TEST_P(MalformedLevel, IsRefusedWithOneMessageNamingLineKeyAndFix) {
    const Malformed& c = GetParam();
    std::string error;
    // The path serves as the prefix of the message; the text itself is passed in.
    EXPECT_FALSE(parseLevel(apply(c.edits), "data/levels/level01.toml", &error));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    const std::string full = "data/levels/level01.toml:" + c.expected;
    // An ending of "..." asks for a match of the beginning alone: "14: syntax error: ..." leaves
    // the parser's own wording open. The size test keeps the subtraction from wrapping round on a
    // short string.
    if (full.size() > 3 && full.compare(full.size() - 3, 3, "...") == 0)
        EXPECT_EQ(error.substr(0, full.size() - 3), full.substr(0, full.size() - 3)) << error;
    else
        EXPECT_EQ(error, full);
}

INSTANTIATE_TEST_SUITE_P(
    LevelDataTest, MalformedLevel,
    ::testing::Values(
        Malformed{"SyntaxError", {{14, "kind = \"rock"}}, "14: syntax error: ..."},
        Malformed{
            "WrongType", {{4, "seed = \"seven\""}}, "4: terrain.seed: must be a whole number, not text"},
        Malformed{"MissingKey",
                  {{10, nullptr}},
                  "8: mood.fog_density: missing; add fog_density = <number from 0 to 0.1>"},
        Malformed{"MissingTable", {{11, nullptr}, {12, nullptr}}, "1: start: missing; add a [start] table"},
        Malformed{"UnknownEnemyKind",
                  {{21, "kind = \"sharq\""}},
                  "21: enemies[1].kind: unknown enemy kind \"sharq\" (use shark, robot, monster or chaser)"},
        Malformed{"UnknownSceneryKind",
                  {{14, "kind = \"boulder\""}},
                  "14: scenery[0].kind: unknown scenery kind \"boulder\" (use rock, wreck, road, lamp, kelp, "
                  "coral, digger, traffic, water or grass)"},
        Malformed{
            "OutOfRange", {{6, "amplitude = 50"}}, "6: terrain.amplitude: 50 is out of range; use 0 to 30"},
        Malformed{"ColourOutOfRange",
                  {{7, "colour = [0.8, 1.7, 0.5]"}},
                  "7: terrain.colour[1]: 1.7 is out of range; use 0 to 1"},
        Malformed{"MisspeltKey", {{18, "positon = [50, 5, 0]"}}, "18: enemies[0].positon: unknown key; ..."},
        Malformed{"ShortPath",
                  {{19, "path = [[50, 5, 0], [60, 5, 10]]"}},
                  "19: enemies[0].path: has 2 points; a patrol needs 3 to 6"},
        Malformed{"NoPath", {{19, nullptr}}, "16: enemies[0].path: missing; ..."},
        Malformed{"ChaserWithPath",
                  {{21, "kind = \"chaser\""}},
                  "23: enemies[1].path: a chaser hunts its prey and follows no path; remove path"},
        Malformed{"OffTheSeabed",
                  {{22, "position = [0, 5, 400]"}},
                  "22: enemies[1].position: z = 400 lies off the seabed; keep x and z within -150 to 150 "
                  "(terrain.size / 2)"},
        Malformed{"SharkThatShoots",
                  {{19, "path = [[50, 5, 0], [60, 5, 10], [50, 5, 20]]\nshot_speed = 30"}},
                  "20: enemies[0].shot_speed: a shark does not shoot; remove shot_speed"},
        Malformed{"ChaserWithHealth",
                  {{21, "kind = \"chaser\""}, {23, "health = 0.5"}},
                  "23: enemies[1].health: a chaser cannot be destroyed and has no health; remove health"},
        Malformed{"HealthAboveAFullBar",
                  {{19, "path = [[50, 5, 0], [60, 5, 10], [50, 5, 20]]\nhealth = 1.5"}},
                  "20: enemies[0].health: 1.5 is out of range; use 0.1 to 1"},
        Malformed{"NotATriple",
                  {{12, "position = [0, 0]"}},
                  "12: start.position: must be a list of three numbers, ..."},
        Malformed{"UnknownRig",
                  {{2, "rig = \"drone\""}},
                  "2: rig: unknown rig \"drone\" (use follow, vehicle or gunrun)"},
        Malformed{
            "BelowQuota",
            {{1, "level = 3"}},
            "16: enemies: level 3 has 2 enemies that can be destroyed but its quota is 3; add [[enemies]] "
            "entries (a chaser does not count)"}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.what); });

class LevelFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests of this fixture out of each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("tideshift_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "levels");
    }
    // Runs after a failed assertion too, so the folder doesn't outlive its test.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(dir_ / "levels" / name) << text;
    }
    std::filesystem::path dir_;
};

TEST_F(LevelFolder, AFileThatClaimsAnotherLevelIsRefusedAtItsLevelKey) {
    write("level03.toml", apply({}));  // says level = 1
    std::string error;
    // The text is valid in itself. It is refused because the number asked for, which also picks
    // the file name, disagrees with the `level` key.
    EXPECT_FALSE(loadLevel(3, &error, dir_.string()));
    EXPECT_EQ(error, (dir_ / "levels" / "level03.toml").string() +
                         ":1: level: the file says 1 but it is loaded as level 3; set level = 3");
}

TEST_F(LevelFolder, AMissingFileAndAMissingLevelSayWhich) {
    std::string error;
    EXPECT_FALSE(loadLevel(2, &error, dir_.string()));
    EXPECT_EQ(error,
              (dir_ / "levels" / "level02.toml").string() + ": cannot be read; check that the file exists");
    // A number outside the range is refused with a message that names no file, and the same string
    // is reused, so the new message must replace the earlier one.
    EXPECT_FALSE(loadLevel(11, &error, dir_.string()));
    EXPECT_EQ(error, "level 11 does not exist; levels are 1 to 10");
    // All ten stop at the first that fails, and say so.
    write("level01.toml", apply({}));
    // Level 1 is now present and valid, so loading gets past it and stops at level 2.
    EXPECT_FALSE(loadAllLevels(&error, dir_.string()));
    EXPECT_NE(error.find("level02.toml: cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace ts
