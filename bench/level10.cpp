// CPU cost of one headless frame of level 10, the busiest level: every enemy on its path or on
// the hunt, the autopilot driving, and a steady stream of player projectiles from fire presses
// ten times a second. Prints "level10 frame: X ms" (the mean) with the spread beside it.
//
//   bench_level10 [frames]   (default 3000 measured frames after a warm-up)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/Autoplay.h"
#include "app/HeadlessPlatform.h"
#include "content/GamePlayScene.h"
#include "content/Scenes.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/maths/Random.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/ProgressKeys.h"
#include "progress/SharedValues.h"

namespace ts {
namespace {

constexpr int kLevel = 10;
constexpr int kWarmUpFrames = 600;  // the level's opening camera move ends, the controls show
constexpr int kDefaultFrames = 3000;
constexpr double kFireInterval = 0.1;  // ten presses a second on every fire button shown

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// As the main loop does: the UI frame starts once the frame's time is known.
class UiFrame : public FrameSystem {
public:
    void beforeUpdate(World& w) override { UiSystem::beginFrame(w.frameTime(), w.unscaledFrameTime()); }
};

struct Run {
    World world;
    UiFrame ui;
    HeadlessPlatform platform;
    std::unique_ptr<Autoplay> pilot;

    Run() {
        registerScenes(world);
        world.makeCurrent();
        world.addSystem(&ui);
        start();
    }
    ~Run() {
        if (pilot) world.removeSystem(pilot.get());
        world.removeSystem(&ui);
    }

    // A fresh level 10, played from its start.
    void start() {
        if (pilot) world.removeSystem(pilot.get());
        resetSharedValuesForTests();
        Application::clearQuitRequest();
        Settings::setInt(kLevelNo, kLevel);
        pilot = std::make_unique<Autoplay>(kLevel);
        pilot->setFireAtWill(true);
        pilot->setFireInterval(kFireInterval);
        world.addSystem(pilot.get());
        world.loadScene(kGamePlaySceneName);
    }

    // One frame as the main loop runs it.
    void frame() {
        platform.beginFrame(world);
        world.runFrame(platform.frameSeconds());
        platform.endFrame(world);
    }

    int liveShots() const { return static_cast<int>(world.findAllWithTag("PlayerBullet").size()); }
};

int run(int frames) {
    Log::setConsoleEnabled(false);
    Settings::openInMemory();
    Random::setGlobalSeed(Random::kDefaultSeed);
    Run r;
    for (int i = 0; i < kWarmUpFrames; ++i) r.frame();

    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    long long shotSamples = 0, shotSum = 0, restarts = 0;
    while (static_cast<int>(ms.size()) < frames) {
        // A level the autopilot has won stands still; the measure goes on with a new one.
        if (r.pilot->finished()) {
            ++restarts;
            r.start();
            for (int i = 0; i < kWarmUpFrames; ++i) r.frame();
        }
        const double t0 = threadCpuSeconds();
        r.frame();
        ms.push_back((threadCpuSeconds() - t0) * 1e3);
        if (ms.size() % 30 == 0) {
            shotSum += r.liveShots();
            ++shotSamples;
        }
    }
    Log::setConsoleEnabled(true);

    double sum = 0.0;
    for (double v : ms) sum += v;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * (sorted.size() - 1))]; };
    std::printf("frames measured: %d (after %d warm-up frames, %lld level restarts)\n", frames, kWarmUpFrames,
                restarts);
    std::printf("live player projectiles: %.1f on average\n",
                shotSamples ? static_cast<double>(shotSum) / shotSamples : 0.0);
    std::printf("frame cpu: median %.3f ms, p99 %.3f ms, max %.3f ms\n", at(0.5), at(0.99), sorted.back());
    std::printf("level10 frame: %.3f ms\n", sum / frames);
    Settings::close();
    return 0;
}

}  // namespace
}  // namespace ts

int main(int argc, char** argv) {
    int frames = ts::kDefaultFrames;
    if (argc > 1) {
        char* end = nullptr;
        const long n = std::strtol(argv[1], &end, 10);
        if (!end || *end != '\0' || n < 1 || n > 10000000) {
            std::fprintf(stderr, "bench_level10: the frame count must be a whole number from 1, got '%s'\n",
                         argv[1]);
            return 2;
        }
        frames = static_cast<int>(n);
    }
    return ts::run(frames);
}
