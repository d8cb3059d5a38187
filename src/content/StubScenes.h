#pragma once
// Stand-ins for the front-end scenes the gameplay HUD loads, until the real ones exist.

namespace ts {

class World;

// Registers "Objective_Scene", "Level_Selection", "Start_menu" and "Main_Menu", each only when
// no scene of that name is registered yet; call it after every real scene is registered.
void registerStubScenes(World& world);

}  // namespace ts
