#pragma once
// Stand-ins for the front-end scenes: the garage ("Vehicle") until the real one exists, and
// one-button menus for worlds built without the real front end (the gameplay tests).

namespace ts {

class World;

// Registers "Vehicle", "Objective_Scene", "Level_Selection", "Start_menu" and "Main_Menu", each
// only when no scene of that name is registered yet; call it after every real scene is registered.
void registerStubScenes(World& world);

}  // namespace ts
