#pragma once
// The front-end scenes: the consent screen the game opens in, the start menu, the main menu, level
// selection and the mission briefing, each over a living seabed backdrop.
#include <string>

namespace ts {

class World;

inline constexpr const char* kConsentSceneName = "Consent_Scene";

// How the ten levels spread over the missions of level selection.
struct MissionInfo {
    const char* title;
    int firstLevel;
    int lastLevel;
};
inline constexpr MissionInfo kMissions[] = {
    {"The Shallows", 1, 3},
    {"Wrecks and Reefs", 4, 6},
    {"The Deep", 7, 10},
};

void registerFrontendScenes(World& world);

}  // namespace ts
