// Cost of the front end: an "n0" number in the user's format, building each menu scene (its
// seabed backdrop included), one headless frame of a menu, and the UI draw list of a menu as the
// renderer asks for it every frame.
//
//   bench_menus [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "content/Scenes.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/settings/Settings.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/UiDrawList.h"

namespace ts {
namespace {

constexpr double kDt = 1.0 / 60.0;

void formatN0English(benchmark::State& state) {
    std::int64_t v = 12500;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatN0(v, "en_US.UTF-8"));
        v += 7;
    }
}
BENCHMARK(formatN0English);

struct Menus {
    World w;
    Menus() {
        Log::setConsoleEnabled(false);
        Settings::openInMemory();
        Settings::setInt("TermsShown", 1);
        Settings::setInt("LevelNo", 3);
        Settings::setInt("LevelOpen", 5);
        Screen::setSize(1920, 1080);
        registerScenes(w);
    }
    ~Menus() { Settings::close(); }
};

void buildScene(benchmark::State& state, const char* scene) {
    Menus m;
    for (auto _ : state) {
        m.w.loadScene(scene);
        m.w.runFrame(kDt);
    }
}
BENCHMARK_CAPTURE(buildScene, Start_menu, "Start_menu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildScene, Level_Selection, "Level_Selection")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildScene, Objective_Scene, "Objective_Scene")->Unit(benchmark::kMillisecond);

void menuFrame(benchmark::State& state) {
    Menus m;
    m.w.loadScene("Level_Selection");
    m.w.runFrame(kDt);
    for (auto _ : state) m.w.runFrame(kDt);
}
BENCHMARK(menuFrame)->Unit(benchmark::kMicrosecond);

void menuDrawList(benchmark::State& state) {
    Menus m;
    m.w.loadScene("Start_menu");
    m.w.runFrame(kDt);
    const UiFonts fonts = UiFonts::shared();
    std::size_t vertices = 0;
    for (auto _ : state) {
        UiDrawList list = UiDrawList::build(fonts);
        vertices = list.vertexCount();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(menuDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
