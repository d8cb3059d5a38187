#pragma once
// What the main loop needs of the machine it runs on: a window with its event pump, renderer
// and sound (the device platform), or a fixed clock fed by automation (the headless platform).
namespace ts {

class World;

class Platform {
public:
    virtual ~Platform() = default;

    // Gathers this frame's input: Input::beginFrame() first, then the device's events.
    // False ends the run (window closed, scenario finished or failed).
    virtual bool beginFrame(World& world) = 0;
    // Real time this frame stands for, in seconds.
    virtual double frameSeconds() = 0;
    // After the world's frame: render, present, screenshots.
    virtual void endFrame(World& world) = 0;
    // Called once when the loop has ended, for whatever must still happen (final checks).
    virtual void finish(World&) {}
    // The player's options changed (or were read): the platform's share of applying them.
    virtual void applyOptions(const struct GameOptions&) {}
    // Process exit status for the run: 0 when it went as asked.
    virtual int exitCode() const { return 0; }
};

}  // namespace ts
