// Cost of the frame loop: an empty world, ten thousand behaviours that update, ten thousand that
// override nothing (they should cost nothing per frame), and the built-in test scene through the
// headless main loop. Prints "name: value unit" lines after Google Benchmark's table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/HeadlessPlatform.h"
#include "content/TestScene.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"

namespace ts {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kBehaviours = 10000;

long long gCounter = 0;

class Adder : public Behaviour {
    TS_COMPONENT(Adder)
public:
    void onUpdate() override { ++gCounter; }
};

class Idle : public Behaviour {
    TS_COMPONENT(Idle)
};

template <class B>
void populate(World& w, int n) {
    for (int i = 0; i < n; ++i) w.createObject("o")->addComponent<B>();
    // The first frames start every behaviour and drop those that override nothing from the walks.
    for (int i = 0; i < 3; ++i) w.runFrame(kDt);
}

void emptyFrame(benchmark::State& state) {
    World w;
    for (auto _ : state) w.runFrame(kDt);
}

void updatesFrame(benchmark::State& state) {
    World w;
    populate<Adder>(w, kBehaviours);
    for (auto _ : state) w.runFrame(kDt);
    benchmark::DoNotOptimize(gCounter);
}

void idleFrame(benchmark::State& state) {
    World w;
    populate<Idle>(w, kBehaviours);
    for (auto _ : state) w.runFrame(kDt);
}

// One whole headless frame as the game runs it: device input, UI frame start, the world's frame.
void testSceneFrame(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    Settings::openInMemory();
    World w;
    registerTestScene(w);
    w.loadScene(kTestSceneName);
    HeadlessPlatform platform;
    w.runFrame(kDt);
    for (auto _ : state) {
        platform.beginFrame(w);
        UiSystem::beginFrame(static_cast<float>(kDt), static_cast<float>(kDt));
        w.runFrame(platform.frameSeconds());
        platform.endFrame(w);
    }
    Log::setConsoleEnabled(true);
}

BENCHMARK(emptyFrame)->Name("empty frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(updatesFrame)->Name("10000 updates frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(idleFrame)->Name("10000 idle behaviours frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(testSceneFrame)->Name("test scene headless frame")->Unit(benchmark::kMicrosecond);

// Keeps Google Benchmark's table and adds one plain line per figure.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            double us = r.GetAdjustedRealTime();
            switch (r.time_unit) {
                case benchmark::kNanosecond:
                    us /= 1000.0;
                    break;
                case benchmark::kMillisecond:
                    us *= 1000.0;
                    break;
                case benchmark::kSecond:
                    us *= 1e6;
                    break;
                default:
                    break;
            }
            figures.push_back(r.benchmark_name() + ": " + format(us) + " us");
        }
    }
    std::vector<std::string> figures;

private:
    static std::string format(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, v < 10.0 ? "%.3f" : "%.1f", v);
        return buf;
    }
};

}  // namespace
}  // namespace ts

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ts::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& f : reporter.figures) std::printf("%s\n", f.c_str());
    return 0;
}
