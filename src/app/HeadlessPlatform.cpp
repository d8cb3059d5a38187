/*
 * Supplies frames without a window, taking them from a scenario runner when one is set and
 * otherwise from a plain counter, then feeds the bindings so that keys act on the world.
 */
#include "app/HeadlessPlatform.h"

#include <ostream>

#include "app/DeviceAppPlatform.h"
#include "app/GameLoop.h"
#include "platform/application/GameOptions.h"
#include "platform/core/World.h"
#include "platform/files/GameFiles.h"

namespace ts {

HeadlessPlatform::HeadlessPlatform(HeadlessConfig config)
    : device_(config), bindings_(BindingTable::load(GameFiles::dataPath("config/bindings.toml"))) {}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::applyOptions(const GameOptions& options) {
    applyRemaps(bindings_, options);
}

void HeadlessPlatform::setScenario(Scenario scenario, std::ostream& out, std::ostream& err) {
    runner_ = std::make_unique<ScenarioRunner>(std::move(scenario), scenarioDevice_, out, err);
}

// With a runner the frame limit is not consulted. Without one, a limit of 3 lets three calls
// through and the fourth returns false.
bool HeadlessPlatform::beginFrame(World& world) {
    if (runner_) {
        if (!runner_->nextFrame(world)) return false;
    } else {
        if (frameLimit_ && framesRun_ >= *frameLimit_) return false;
        ++framesRun_;
        device_.beginFrame();
    }
    // Comes after either branch has started the frame, and before the world runs it.
    bindings_.update(world);
    return true;
}

void HeadlessPlatform::finish(World& world) {
    if (runner_) runner_->finish(world);
}

int HeadlessPlatform::exitCode() const {
    return runner_ ? runner_->exitCode() : 0;
}

int runScenario(World& world, const Scenario& scenario, std::ostream& out, std::ostream& err,
                HeadlessConfig config) {
    HeadlessPlatform platform(config);
    platform.setScenario(scenario, out, err);
    std::string error;
    // Validated before the loop, so a bad scenario returns 2 without running a frame.
    if (!platform.scenario()->validate(world, error)) {
        err << error << "\n";
        return 2;
    }
    return runGameLoop(world, platform);
}

}  // namespace ts
