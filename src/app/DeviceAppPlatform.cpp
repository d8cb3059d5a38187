#include "app/DeviceAppPlatform.h"

#include <string>

#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace ts {

DeviceAppPlatform::DeviceAppPlatform(std::optional<long long> frames, std::string screenshot)
    : frameLimit_(frames), screenshot_(std::move(screenshot)) {
    // A picture without a frame count is taken of the first frame.
    if (!screenshot_.empty() && !frameLimit_) frameLimit_ = 1;
}

bool DeviceAppPlatform::beginFrame(World&) {
    if (frameLimit_ && framesRun_ >= *frameLimit_) return false;
    return device_.pumpEvents();
}

void DeviceAppPlatform::endFrame(World& world) {
    device_.render(world);
    ++framesRun_;
    if (every_ > 0 && !screenshot_.empty()) {
        if (framesRun_ % every_ == 0) {
            const std::string name = numberedFileName(screenshot_, framesRun_ / every_);
            if (name.empty() || !device_.screenshot(name)) failed_ = true;
        }
        device_.present();
        return;
    }
    // The back buffer holds the frame only until it is presented.
    if (!screenshot_.empty() && frameLimit_ && framesRun_ == *frameLimit_ && !device_.screenshot(screenshot_))
        failed_ = true;
    device_.present();
    // Start-up is measured to this line (bench_startup reads it with --log info).
    if (framesRun_ == 1) Log::info("window: first frame presented");
}

std::unique_ptr<Platform> makeDeviceAppPlatform(const Options& options, std::string& error) {
    auto p = std::make_unique<DeviceAppPlatform>(options.frames, options.screenshot);
    DeviceOptions d;
    d.gles = options.gles || options.android.value_or(false);
    d.renderScale = options.renderScale.value_or(1.0f);
    // Pictures are taken at a fixed size so they compare between machines.
    if (!options.screenshot.empty()) {
        d.width = 1280;
        d.height = 720;
    }
    if (options.fixedFrameTime) p->setFixedFrameSeconds(options.frameSeconds);
    p->setScreenshotEvery(options.screenshotEvery);
    if (!p->init(d)) {
        error = "cannot open a window (see the message above); run with --headless for no window";
        return nullptr;
    }
    return p;
}

}  // namespace ts
