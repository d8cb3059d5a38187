/*
 * Checks the progress helpers over the settings store: the key built for a car number, the vehicle
 * number a player is actually given, a stored tally that is added to, and the bounds of a level
 * number. Settings is static state, so the fixture clears it around each test, and the vehicle
 * choice table clears it again per row so that one row's key can't make the next row's vehicle
 * owned.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {
namespace {

class ProgressKeysTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::resetForTests(); }
    void TearDown() override { Settings::resetForTests(); }
};

TEST_F(ProgressKeysTest, UnlockCarKeysAreThoseTheGarageUses) {
    EXPECT_EQ(unlockCarKey(1), kUnLockCar1);
    EXPECT_EQ(unlockCarKey(5), kUnLockCar5);
    EXPECT_EQ(unlockCarKey(10), "unLockCar10");
}

struct ChoiceCase {
    const char* name;
    int vehicleNo;
    int unlockKey;  // 0: write nothing
    int unlockValue;
    int expected;
};

// The key number is the vehicle number plus one, so vehicle 3 is owned when key 4 holds exactly 1.
// An unowned or out-of-range number falls back to entry 0.
TEST_F(ProgressKeysTest, VehicleChoiceRule) {
    const ChoiceCase cases[] = {
        {"vehicle 0 owned", 0, 1, 1, 0},        {"vehicle 0 never written", 0, 0, 0, 0},
        {"vehicle 1 owned", 1, 2, 1, 1},        {"vehicle 2 owned", 2, 3, 1, 2},
        {"vehicle 3 owned", 3, 4, 1, 3},        {"vehicle 4 owned", 4, 5, 1, 4},
        {"vehicle 4 not owned", 4, 0, 0, 0},    {"value 2 is not owned", 3, 4, 2, 0},
        {"value -1 is not owned", 2, 3, -1, 0}, {"another vehicle's key", 2, 2, 1, 0},
        {"below range", -1, 0, 0, 0},           {"above range", 5, 6, 1, 0},
        {"far above range", INT_MAX, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Settings::resetForTests();
        if (c.unlockKey != 0) Settings::setInt(unlockCarKey(c.unlockKey), c.unlockValue);
        EXPECT_EQ(chooseVehicleEntry(c.vehicleNo), c.expected) << c.name;
    }
}

TEST_F(ProgressKeysTest, AddToSettingAddsAndSaturates) {
    struct Case {
        int start;
        int amount;
        int expected;
    };
    // Clamping applies to the sum, not to its parts: INT_MAX - 1 plus 200 stops at INT_MAX, while
    // INT_MAX plus INT_MIN fits and gives -1.
    const Case cases[] = {
        {0, 200, 200},
        {-5, 3, -2},
        {INT_MAX - 1, 200, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MIN + 1, -5, INT_MIN},
        {INT_MAX, INT_MIN, -1},
    };
    for (const auto& c : cases) {
        Settings::setInt(kXP, c.start);
        addToSetting(kXP, c.amount);
        EXPECT_EQ(Settings::getInt(kXP), c.expected) << c.start << " + " << c.amount;
    }
    // An unwritten tally starts from 0.
    addToSetting(kGetKilled, 1);
    addToSetting(kGetKilled, 1);
    EXPECT_EQ(Settings::getInt(kGetKilled), 2);
}

TEST_F(ProgressKeysTest, LevelRange) {
    EXPECT_FALSE(isValidLevel(0));
    EXPECT_TRUE(isValidLevel(1));
    EXPECT_TRUE(isValidLevel(kLevelCount));
    EXPECT_FALSE(isValidLevel(kLevelCount + 1));
    EXPECT_FALSE(isValidLevel(-1));
}

}  // namespace
}  // namespace ts
