// What a player's machine draws: level 10 in a 1280x720 window with the full HUD, the autopilot
// driving and firing ten times a second, so shots, hits, kills and their effects are all on
// screen. Measures the wall time of whole frames (update, draw, present) after a warm-up, and
// prints it beside the figure this machine gave before the look of the game was reworked.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_render_level10 [frames] [picture.png]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "content/GamePlayScene.h"
#include "content/Scenes.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/maths/Random.h"
#include "platform/render/gl/DevicePlatform.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/ProgressKeys.h"
#include "progress/SharedValues.h"

namespace ts {
namespace {

constexpr int kLevel = 10;
constexpr int kWarmUpFrames = 400;
constexpr int kDefaultFrames = 600;
constexpr double kDt = 1.0 / 60.0;
// Mean whole frame of this benchmark on the build machine (llvmpipe under Xvfb, 1280x720)
// before models, effects, world and HUD were reworked.
constexpr double kBeforeMs = 0.0;

class UiFrame : public FrameSystem {
public:
    void beforeUpdate(World& w) override { UiSystem::beginFrame(w.frameTime(), w.unscaledFrameTime()); }
};

using Clock = std::chrono::steady_clock;

int run(int frames, const char* picture) {
    DevicePlatform device;
    DeviceOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.audio = false;
    o.hidden = false;
    if (!device.init(o)) {
        std::printf("render level10: no display, nothing measured (run under xvfb-run)\n");
        return 0;
    }
    Log::setConsoleEnabled(false);
    Settings::openInMemory();
    Random::setGlobalSeed(Random::kDefaultSeed);
    World world;
    registerScenes(world);
    world.makeCurrent();
    UiFrame ui;
    world.addSystem(&ui);
    auto start = [&](std::unique_ptr<Autoplay>& pilot) {
        if (pilot) world.removeSystem(pilot.get());
        resetSharedValuesForTests();
        Application::clearQuitRequest();
        Settings::setInt(kLevelNo, kLevel);
        pilot = std::make_unique<Autoplay>(kLevel);
        pilot->setFireAtWill(true);
        pilot->setFireInterval(0.1);
        world.addSystem(pilot.get());
        world.loadScene(kGamePlaySceneName);
    };
    std::unique_ptr<Autoplay> pilot;
    start(pilot);
    auto frame = [&] {
        device.pumpEvents();
        world.runFrame(kDt);
        device.render(world);
        device.present();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();

    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    long long restarts = 0;
    while (static_cast<int>(ms.size()) < frames) {
        if (pilot->finished()) {
            ++restarts;
            start(pilot);
            for (int i = 0; i < kWarmUpFrames; ++i) frame();
        }
        auto t0 = Clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    if (picture) {
        world.runFrame(kDt);
        device.render(world);
        device.screenshot(picture);
        device.present();
    }
    Log::setConsoleEnabled(true);
    double sum = 0.0;
    for (double v : ms) sum += v;
    std::sort(ms.begin(), ms.end());
    double mean = sum / static_cast<double>(ms.size());
    const RenderStats& st = device.renderer()->stats();
    std::printf("frames measured: %d (after %d warm-up frames, %lld level restarts)\n", frames, kWarmUpFrames,
                restarts);
    std::printf("frame wall: median %.2f ms, p99 %.2f ms (%d meshes drawn, %d culled, %d UI vertices)\n",
                ms[ms.size() / 2], ms[static_cast<std::size_t>(0.99 * static_cast<double>(ms.size() - 1))],
                st.meshesDrawn, st.meshesCulled, st.uiVertices);
    if (kBeforeMs > 0.0)
        std::printf("render level10: %.2f ms/frame (before: %.2f ms/frame, %+.0f%%)\n", mean, kBeforeMs,
                    100.0 * (mean / kBeforeMs - 1.0));
    else
        std::printf("render level10: %.2f ms/frame\n", mean);
    world.removeSystem(pilot.get());
    world.removeSystem(&ui);
    return 0;
}

}  // namespace
}  // namespace ts

int main(int argc, char** argv) {
    int frames = ts::kDefaultFrames;
    if (argc > 1) {
        char* end = nullptr;
        long n = std::strtol(argv[1], &end, 10);
        if (!end || *end != '\0' || n < 1) {
            std::fprintf(stderr,
                         "bench_render_level10: the frame count must be a whole number from 1, got '%s'\n",
                         argv[1]);
            return 2;
        }
        frames = static_cast<int>(n);
    }
    return ts::run(frames, argc > 2 ? argv[2] : nullptr);
}
