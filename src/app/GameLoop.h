#pragma once
// The main loop shared by every platform.
namespace ts {

class Platform;
class World;

// Runs frames until the platform stops or the game asks to quit; returns the platform's exit
// code. Each frame: platform.beginFrame, UI frame start, world.runFrame, platform.endFrame.
int runGameLoop(World& world, Platform& platform);

}  // namespace ts
