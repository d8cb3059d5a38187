#pragma once
// The windowed game: the device platform behind the main loop's seam, with --frames and
// --screenshot.
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/Platform.h"
#include "platform/render/gl/DevicePlatform.h"

namespace ts {

class DeviceAppPlatform : public Platform {
public:
    DeviceAppPlatform(std::optional<long long> frames, std::string screenshot);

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
    void endFrame(World& world) override;
    int exitCode() const override { return failed_ ? 1 : 0; }

private:
    DevicePlatform device_;
    std::optional<long long> frameLimit_;
    std::string screenshot_;
    long long framesRun_ = 0;
    bool failed_ = false;
    double fixedSeconds_ = 0.0;
    long long every_ = 0;
};

// Null with a one-line reason in `error` when no window can be opened.
std::unique_ptr<Platform> makeDeviceAppPlatform(const Options& options, std::string& error);

}  // namespace ts
