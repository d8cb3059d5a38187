#pragma once
// The platform of automation runs: no window, no GPU, no sound; a fixed frame time. Frames come
// from a scenario, or a plain count of them. Keys reach the on-screen controls through the same
// bindings as on the desktop.
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/Platform.h"
#include "app/Scenario.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/input/Bindings.h"

namespace ts {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(HeadlessConfig config = {});
    ~HeadlessPlatform() override;

    // Frames follow the scenario's steps until it ends or a check fails.
    void setScenario(Scenario scenario, std::ostream& out, std::ostream& err);
    // Without a scenario: runs this many frames (none given: until the game quits).
    void setFrameLimit(std::optional<long long> frames) { frameLimit_ = frames; }

    ScenarioRunner* scenario() { return runner_.get(); }
    HeadlessDevice& device() { return device_; }

    bool beginFrame(World& world) override;
    double frameSeconds() override { return device_.frameSeconds(); }
    void endFrame(World&) override {}
    void finish(World& world) override;
    void applyOptions(const GameOptions& options) override;
    InputBindings& bindings() { return bindings_; }
    int exitCode() const override;

private:
    HeadlessDevice device_;
    HeadlessScenarioDevice scenarioDevice_{device_};
    InputBindings bindings_;
    std::unique_ptr<ScenarioRunner> runner_;
    std::optional<long long> frameLimit_;
    long long framesRun_ = 0;
};

// Runs a scenario in this process against a world whose scenes are registered and whose first
// scene load is requested: 0 passed, 1 a check failed, 2 the scenario names unknown scenes.
int runScenario(World& world, const Scenario& scenario, std::ostream& out, std::ostream& err,
                HeadlessConfig config = {});

}  // namespace ts
