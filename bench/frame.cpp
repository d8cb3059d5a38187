// Cost of the frame loop: an empty world, ten thousand behaviours that update, ten thousand that
// override nothing (they should cost nothing per frame), and the built-in test scene through the
// headless main loop. Prints "name: value unit" lines after Google Benchmark's table.
//
// Then the chase: N behaviours that each move toward a circling target and turn to face it, run
// through the engine's frame against a plain C++ loop doing the same maths on plain structs, in
// alternating runs (medians compared): "chase engine: ...", "chase plain: ...", "chase ratio: ...".
//
//   bench_frame [--chasers N] [--frames F] [--runs R] [Google Benchmark flags]
//   (defaults: 1000 chasers, 600 frames, 5 runs)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchArgs.h"
#include "app/HeadlessPlatform.h"
#include "content/TestScene.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/maths/Maths.h"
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
    // The first frames start every behaviour; those that override nothing never join the walks.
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

// ---------------------------------------------------------------- the chase

constexpr float kChaseSpeed = 4.0f;

Vec3 chaseTarget(double t) {
    return Vec3(30.0f * std::cos(t * 0.5), 2.0f, 30.0f * std::sin(t * 0.5));
}

Vec3 chaserStart(int i) {
    return Vec3(static_cast<float>(i % 40) - 20.0f, 0.0f, static_cast<float>(i / 40) - 20.0f);
}

double gChaseTime = 0.0;
Vec3 gChaseTarget{0.0f};

class Chaser : public Behaviour {
    TS_COMPONENT(Chaser)
public:
    void onUpdate() override {
        Transform& t = transform();
        t.setPosition(moveTowards(t.position(), gChaseTarget, kChaseSpeed * time::deltaTime()));
        t.lookAt(gChaseTarget);
        // What a script reads next: where its head is, and how far it is from the target.
        near += distance(t.position() + t.forward(), gChaseTarget) < 1.0f;
    }
    long near = 0;
};

struct PlainChaser {
    Vec3 position;
    Quat rotation;
};

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double runEngineChase(int n, int frames) {
    World w;
    for (int i = 0; i < n; ++i) {
        GameObject* o = w.createObject("chaser");
        o->transform().setPosition(chaserStart(i));
        o->addComponent<Chaser>();
        w.createObject("head", o)->transform().setLocalPosition(Vec3(0, 0.5f, 0.4f));
    }
    gChaseTime = 0.0;
    w.runFrame(kDt);  // starts the behaviours outside the timing
    const double t0 = seconds();
    for (int f = 0; f < frames; ++f) {
        gChaseTime += kDt;
        gChaseTarget = chaseTarget(gChaseTime);
        w.runFrame(kDt);
    }
    return (seconds() - t0) * 1e3 / frames;
}

double runPlainChase(int n, int frames) {
    std::vector<PlainChaser> chasers(n);
    for (int i = 0; i < n; ++i) chasers[i] = {chaserStart(i), kIdentity};
    long near = 0;
    double time = 0.0;
    const double t0 = seconds();
    for (int f = 0; f < frames; ++f) {
        time += kDt;
        const Vec3 target = chaseTarget(time);
        for (auto& c : chasers) {
            c.position = moveTowards(c.position, target, kChaseSpeed * static_cast<float>(kDt));
            const Vec3 dir = target - c.position;
            if (glm::dot(dir, dir) >= 1e-12f) c.rotation = lookRotation(dir, kUp);
            near += distance(c.position + forwardOf(c.rotation), target) < 1.0f;
        }
    }
    benchmark::DoNotOptimize(near);
    return (seconds() - t0) * 1e3 / frames;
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
    using ts::bench::takeCount;
    const int chasers = static_cast<int>(takeCount(argc, argv, "--chasers", 1000, 1, 1000000));
    const int frames = static_cast<int>(takeCount(argc, argv, "--frames", 600, 1, 1000000));
    const int runs = static_cast<int>(takeCount(argc, argv, "--runs", 5, 1, 100));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ts::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& f : reporter.figures) std::printf("%s\n", f.c_str());

    std::vector<double> engine, plain;
    for (int r = 0; r < runs; ++r) {
        engine.push_back(ts::runEngineChase(chasers, frames));
        plain.push_back(ts::runPlainChase(chasers, frames));
    }
    const double e = ts::bench::median(engine), p = ts::bench::median(plain);
    std::printf("chase %d engine: %.4f ms/frame\n", chasers, e);
    std::printf("chase %d plain: %.4f ms/frame\n", chasers, p);
    std::printf("chase %d ratio: %.2f\n", chasers, e / p);
    return 0;
}
