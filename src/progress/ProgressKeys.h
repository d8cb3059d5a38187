#pragma once
// Every stored key the game reads or writes, and the rules built directly on them.
#include <string>
#include <string_view>

#include "level/Levels.h"  // kLevelCount, isValidLevel

namespace ts {

// Progress.
inline constexpr std::string_view kLevelNo = "LevelNo";
inline constexpr std::string_view kLevelOpen = "LevelOpen";
inline constexpr std::string_view kTotalCash = "TotalCash";
inline constexpr std::string_view kLevelCash = "LevelCash";
inline constexpr std::string_view kXP = "XP";
inline constexpr std::string_view kUnLockCar1 = "unLockCar1";
inline constexpr std::string_view kUnLockCar2 = "unLockCar2";
inline constexpr std::string_view kUnLockCar3 = "unLockCar3";
inline constexpr std::string_view kUnLockCar4 = "unLockCar4";
inline constexpr std::string_view kUnLockCar5 = "unLockCar5";
inline constexpr std::string_view kGunSelected = "GunSelected";

// Tallies: only ever added to.
inline constexpr std::string_view kGetKilled = "GetKilled";
inline constexpr std::string_view kRoboTransform = "RoboTransform";
inline constexpr std::string_view kSharkEnemy = "sharkenemy";
inline constexpr std::string_view kSimpleEnemyShark = "SimpleEnemyShark";
inline constexpr std::string_view kRoboticEnemyShark = "RoboticEnemyShark";

// Read but never written, so they always read 0.
inline constexpr std::string_view kControls = "Controls";
inline constexpr std::string_view kRoboDead = "RoboDead";
inline constexpr std::string_view kVehicleNo = "VehicleNo";
inline constexpr std::string_view kMode = "Mode";

// Consent and adverts.
inline constexpr std::string_view kTermsShown = "TermsShown";
inline constexpr std::string_view kUserConsent = "userConsent";
inline constexpr std::string_view kRemoteConfigCheck = "RemoteConfigCheck";

inline constexpr int kVehicleCount = 5;

// "unLockCar" followed by n in decimal; the garage's vehicle k uses n = k + 1.
std::string unlockCarKey(int n);

// True when the garage's vehicle (0 to 4) is owned: its key holds exactly 1.
bool isVehicleOwned(int vehicleNo);

// Reads the key, adds the amount and writes the sum back, pinned to the int range, in the store
// itself (never from a copy read earlier).
void addToSetting(std::string_view key, int amount);

// The entry of a per-vehicle list to use for the picked vehicle: the vehicle itself when it is
// owned, else entry 0.
int chooseVehicleEntry(int vehicleNo);

}  // namespace ts
