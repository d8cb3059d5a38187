/*
 * Answers which vehicles are owned from the stored settings, where a key that was never written
 * reads as 0 and so means not owned.
 */
#include "progress/ProgressKeys.h"

#include "platform/settings/Settings.h"

namespace ts {

std::string unlockCarKey(int n) {
    return "unLockCar" + std::to_string(n);
}

bool isVehicleOwned(int vehicleNo) {
    // Comes first because vehicleNo indexes kKeys directly.
    if (vehicleNo < 0 || vehicleNo >= kVehicleCount) return false;
    static constexpr std::string_view kKeys[kVehicleCount] = {kUnLockCar1, kUnLockCar2, kUnLockCar3,
                                                              kUnLockCar4, kUnLockCar5};
    return Settings::getInt(kKeys[vehicleNo], 0) == 1;
}

void addToSetting(std::string_view key, int amount) {
    Settings::addInt(key, amount);
}

int chooseVehicleEntry(int vehicleNo) {
    return isVehicleOwned(vehicleNo) ? vehicleNo : 0;
}

}  // namespace ts
