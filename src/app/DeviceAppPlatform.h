#pragma once
// The windowed game: the device platform behind the main loop's seam, with --frames,
// --screenshot and scenarios played in the window.
#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/AppLifecycle.h"
#include "app/Options.h"
#include "app/Platform.h"
#include "app/Scenario.h"
#include "platform/render/gl/DevicePlatform.h"

namespace ts {

class DeviceAppPlatform : public Platform, private ScenarioDevice {
public:
    DeviceAppPlatform(std::optional<long long> frames, std::string screenshot);
    ~DeviceAppPlatform() override;

    // Frames follow the scenario's steps; its keys arrive as if typed, its pictures are of the
    // frames drawn.
    void setScenario(Scenario scenario, std::ostream& out, std::ostream& err);
    ScenarioRunner* scenario() { return runner_.get(); }

    bool init(const DeviceOptions& options) { return device_.init(options); }
    DevicePlatform& device() { return device_; }

    bool beginFrame(World& world) override;
    double frameSeconds() override {
        double real = device_.frameSeconds();
        return fixedSeconds_ > 0.0 ? fixedSeconds_ : real;
    }
    // Pictures of a run: a fixed frame time instead of the clock, and a numbered picture every
    // `every` frames (the screenshot name holds a printf number, e.g. "fight-%04d.png").
    void setFixedFrameSeconds(double s) { fixedSeconds_ = s; }
    void setScreenshotEvery(long long every) { every_ = every; }
    // Notes the time from each present to the next and writes them to `file` at the end, in
    // milliseconds, one a line.
    void setFrameTimesFile(std::string file) { frameTimesFile_ = std::move(file); }
    void endFrame(World& world) override;
    void finish(World& world) override;
    int exitCode() const override;
    void applyOptions(const GameOptions& options) override;
    void setFixedSize(bool fixed) { fixedSize_ = fixed; }
    AppLifecycle& lifecycle() { return lifecycle_; }
    // Where the screenshot key writes: the player's data folder, screenshots/.
    static std::string screenshotPath();

private:
    void queueKey(Key key, HeadlessDevice::KeyEvent event) override { queued_.emplace_back(key, event); }
    void beginFrame() override;
    double frameSeconds() const override { return fixedSeconds_ > 0.0 ? fixedSeconds_ : 1.0 / 60.0; }
    bool screenshot(const std::string& file, std::string& why) override;
    void applyScenarioKeys();
    void present();
    bool writeFrameTimes() const;

    DevicePlatform device_;
    std::unique_ptr<ScenarioRunner> runner_;
    std::vector<std::pair<Key, HeadlessDevice::KeyEvent>> queued_, thisFrame_;
    std::vector<Key> tapsToRelease_;
    std::vector<std::string> pictures_;  // taken after the next frame is drawn
    std::optional<long long> frameLimit_;
    std::string screenshot_;
    long long framesRun_ = 0;
    bool failed_ = false;
    double fixedSeconds_ = 0.0;
    long long every_ = 0;
    std::string frameTimesFile_;
    std::vector<float> frameTimes_;  // milliseconds between presents
    std::chrono::steady_clock::time_point lastPresent_{};
    bool fixedSize_ = false;  // pictures for --screenshot keep their size, whatever the options
    AppLifecycle lifecycle_;
};

// The player's remaps over the shipped bindings, with one message for what cannot be used.
void applyRemaps(InputBindings& bindings, const GameOptions& options);

// Null with a one-line reason in `error` when no window can be opened.
std::unique_ptr<DeviceAppPlatform> makeDeviceAppPlatform(const Options& options, std::string& error);

}  // namespace ts
