/*
 * Drives the world one frame at a time between the platform's beginFrame and endFrame, with the UI
 * and music systems attached for the length of the run.
 */
#include "app/GameLoop.h"

#include "app/Platform.h"
#include "content/SceneMusic.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/log/StartupTrace.h"
#include "platform/ui/Ui.h"

namespace ts {
namespace {

// Latches drags and advances fades once the frame's time is known, before any onUpdate reads them.
class UiFrame : public FrameSystem {
public:
    void beforeUpdate(World& w) override { UiSystem::beginFrame(w.frameTime(), w.unscaledFrameTime()); }
};

}  // namespace

int runGameLoop(World& world, Platform& platform) {
    UiFrame ui;
    SceneMusic music;
    world.addSystem(&ui);
    world.addSystem(&music);
    world.makeCurrent();
    // The quit request is tested first, so no further platform frame begins after it.
    while (!Application::quitRequested() && platform.beginFrame(world)) {
        world.runFrame(platform.frameSeconds());
        if (world.frameCount() == 1) traceStartup("frame: updated");
        platform.endFrame(world);
        Application::reapChildren();
    }
    platform.finish(world);
    // Both systems are locals of this function, so the world must let go of them before it
    // returns.
    world.removeSystem(&music);
    world.removeSystem(&ui);
    return platform.exitCode();
}

}  // namespace ts
