#pragma once
// The garage's five vehicles, one entry each (index = vehicle number): the price in garage
// currency and the driving values the gameplay scene gives the car form. The garage's stat bars
// are drawn from the same numbers, so what the player reads is what the car does.
#include <array>
#include <string_view>

#include "progress/ProgressKeys.h"  // kVehicleCount

namespace ts {

struct VehicleSpec {
    std::string_view name;
    int price;           // garage currency ("XP"); vehicle 0 is always owned
    float mass;          // kilograms: heavier cars are shoved less by what hits them
    float driveSpeed;    // units per second at full stick
    float turnSpeed;     // degrees per second at full stick
    float secondsToTop;  // from standing to full speed
};

inline constexpr std::array<VehicleSpec, kVehicleCount> kVehicles{{
    {"Patrol Van", 0, 900.0f, 14.0f, 90.0f, 0.6f},
    {"Sports Car", 1000, 800.0f, 19.0f, 105.0f, 0.35f},
    {"Reef Jeep", 2500, 1300.0f, 16.0f, 115.0f, 0.45f},
    {"Deep Truck", 5000, 2400.0f, 17.0f, 85.0f, 0.5f},
    {"Hover Car", 9000, 1100.0f, 24.0f, 140.0f, 0.2f},
}};

// Bar lengths 0..1 of the garage's four stats.
struct VehicleStats {
    float strength, speed, handling, acceleration;
};
constexpr VehicleStats vehicleStats(const VehicleSpec& v) {
    return {v.mass / 2400.0f, v.driveSpeed / 24.0f, v.turnSpeed / 140.0f, 0.2f / v.secondsToTop};
}

}  // namespace ts
