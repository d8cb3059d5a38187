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
    double frameSeconds() override { return device_.frameSeconds(); }
    void endFrame(World& world) override;
    int exitCode() const override { return failed_ ? 1 : 0; }

private:
    DevicePlatform device_;
    std::optional<long long> frameLimit_;
    std::string screenshot_;
    long long framesRun_ = 0;
    bool failed_ = false;
};

// Null with a one-line reason in `error` when no window can be opened.
std::unique_ptr<Platform> makeDeviceAppPlatform(const Options& options, std::string& error);

}  // namespace ts
