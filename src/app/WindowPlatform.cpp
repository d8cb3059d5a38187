/*
 * Runs the app in a real window on one device: beginFrame counts the frame and pumps events,
 * endFrame draws, may save a picture, then presents. The factory opens the window before handing
 * the platform out, so the caller gets an initialised platform or null.
 */
#include "app/WindowPlatform.h"

#include "platform/render/gl/DevicePlatform.h"

namespace ts {
namespace {

class WindowPlatform : public Platform {
public:
    explicit WindowPlatform(const Options& options) : options_(options) {}

    // The device says itself why a window could not be opened.
    bool init() { return device_.init(DeviceOptions{}); }

    bool beginFrame(World&) override {
        // With a limit of 3, the fourth call returns false before any events are pumped.
        if (options_.frames && frames_ >= *options_.frames) return false;
        ++frames_;
        return device_.pumpEvents();
    }
    double frameSeconds() override { return device_.frameSeconds(); }
    void endFrame(World& world) override {
        device_.render(world);
        // The picture is read back before present() swaps it away.
        if (!options_.screenshot.empty() && options_.frames && frames_ == *options_.frames &&
            !device_.screenshot(options_.screenshot))
            failed_ = true;
        device_.present();
    }
    // A picture that could not be saved does not stop the run; it shows up only here.
    int exitCode() const override { return failed_ ? 1 : 0; }

private:
    Options options_;
    DevicePlatform device_;
    long long frames_ = 0;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<Platform> makeWindowPlatform(const Options& options, std::string& error) {
    auto platform = std::make_unique<WindowPlatform>(options);
    if (!platform->init()) {
        // Empty text tells the caller that the reason was already logged.
        error.clear();
        return nullptr;
    }
    return platform;
}

}  // namespace ts
