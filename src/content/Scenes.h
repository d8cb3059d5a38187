#pragma once
// Every scene the game can load, by name.
#include <string>

namespace ts {

class World;

void registerScenes(World& world);
// The consent screen the game opens in, when it is registered; else the built-in "Test_Scene".
std::string defaultStartScene(const World& world);

}  // namespace ts
