#include "app/DeviceAppPlatform.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/application/GameOptions.h"
#include "platform/core/World.h"
#include "platform/files/GameFiles.h"
#include "platform/input/Remap.h"
#include "platform/log/Log.h"

namespace ts {

DeviceAppPlatform::DeviceAppPlatform(std::optional<long long> frames, std::string screenshot)
    : frameLimit_(frames), screenshot_(std::move(screenshot)) {
    // A picture without a frame count is taken of the first frame.
    if (!screenshot_.empty() && !frameLimit_) frameLimit_ = 1;
}

DeviceAppPlatform::~DeviceAppPlatform() = default;

void DeviceAppPlatform::setScenario(Scenario scenario, std::ostream& out, std::ostream& err) {
    runner_ =
        std::make_unique<ScenarioRunner>(std::move(scenario), static_cast<ScenarioDevice&>(*this), out, err);
    // The hook captures this, so the platform must stay at one address while the device can call
    // it.
    device_.setInputHook([this] { applyScenarioKeys(); });
}

void DeviceAppPlatform::beginFrame() {
    // Keys queued up to now become this frame's batch; the clear leaves the moved-from queue in a
    // known empty state for the next one.
    thisFrame_ = std::move(queued_);
    queued_.clear();
}

// The same edges as the headless keyboard: a tap goes down in this frame and up in the next.
void DeviceAppPlatform::applyScenarioKeys() {
    // A key tapped last frame and pressed now loses its pending release. Without this it would go
    // up and down again within one frame instead of staying held.
    for (auto [key, event] : thisFrame_)
        if (event == HeadlessDevice::KeyEvent::Press) std::erase(tapsToRelease_, key);
    // Old taps are released before new events are applied, so a key tapped in two frames running
    // gets a release and then a fresh press.
    for (Key k : tapsToRelease_) Input::release(k);
    tapsToRelease_.clear();
    for (auto [key, event] : thisFrame_) {
        switch (event) {
            case HeadlessDevice::KeyEvent::Tap:
                Input::press(key);
                tapsToRelease_.push_back(key);
                break;
            case HeadlessDevice::KeyEvent::Press:
                Input::press(key);
                break;
            case HeadlessDevice::KeyEvent::Release:
                Input::release(key);
                break;
        }
    }
    // If the hook runs again before the next batch, it finds no events to apply twice.
    thisFrame_.clear();
}

// Only queues the name: the back buffer has no finished frame yet. endFrame takes the picture, and
// a failure there shows up in the exit code, not in this result.
bool DeviceAppPlatform::screenshot(const std::string& file, std::string&) {
    pictures_.push_back(file);
    return true;
}

bool DeviceAppPlatform::beginFrame(World& world) {
    // framesRun_ goes up in endFrame, so a limit of 1 lets one whole frame through and stops at
    // the second call.
    if (frameLimit_ && framesRun_ >= *frameLimit_) return false;
    if (runner_ && !runner_->nextFrame(world)) return false;
    bool running = device_.pumpEvents();
    for (AppEvent e : device_.takeAppEvents()) lifecycle_.handle(e, world);
    // F11 and Alt+Return switch fullscreen in the window itself; the next start remembers it.
    GameOptions& o = GameOptions::current();
    // A fixed-size window never writes its state back into the player's saved options.
    if (!fixedSize_ && device_.fullscreen() != o.fullscreen) {
        o.fullscreen = device_.fullscreen();
        GameOptions::save();
    }
    return running;
}

void applyRemaps(InputBindings& bindings, const GameOptions& options) {
    std::vector<std::string> problems;
    // Remaps are applied to the shipped table, not to the current one, so a remap removed from the
    // options falls back to its default.
    bindings.setRemapped(remapped(bindings.shippedTable(), options.keys, options.pad, &problems));
    for (const auto& p : problems)
        Log::error("options: in the remapped controls of " + GameOptions::filePath() + ", " + p +
                   "; that remap is skipped (the options screen can set it again)");
}

void DeviceAppPlatform::applyOptions(const GameOptions& o) {
    applyRemaps(device_.bindings(), o);
    device_.setVsync(o.vsync);
    if (fixedSize_) return;
    // Fullscreen is switched before the resize, so the saved size is applied to a window and not
    // to a fullscreen surface.
    if (o.fullscreen != device_.fullscreen()) device_.setFullscreen(o.fullscreen);
    if (!o.fullscreen) device_.resize(o.width, o.height);
}

std::string DeviceAppPlatform::screenshotPath() {
    std::string dir = GameFiles::userDir(GameFiles::UserDir::Data);
    if (dir.empty()) return {};
    char name[64] = "tideshift.png";
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (localtime_r(&now, &tm)) std::strftime(name, sizeof name, "tideshift-%Y%m%d-%H%M%S.png", &tm);
    return (std::filesystem::path(dir) / "screenshots" / name).string();
}

void DeviceAppPlatform::finish(World& world) {
    if (runner_) runner_->finish(world);
    if (!frameTimesFile_.empty() && !writeFrameTimes()) failed_ = true;
}

void DeviceAppPlatform::present() {
    device_.present();
    if (frameTimesFile_.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    // endFrame has already counted this frame, so the first one only sets lastPresent_. Ten frames
    // give nine times.
    if (framesRun_ > 1)
        frameTimes_.push_back(std::chrono::duration<float, std::milli>(now - lastPresent_).count());
    lastPresent_ = now;
}

bool DeviceAppPlatform::writeFrameTimes() const {
    std::ofstream out(frameTimesFile_, std::ios::trunc);
    for (float ms : frameTimes_) out << ms << "\n";
    // Closing flushes the buffer, so the test below also catches a write that fails late, as well
    // as a file that never opened.
    out.close();
    if (out) return true;
    Log::error("frame times: cannot write " + frameTimesFile_ +
               "; check that its folder exists and is writable");
    return false;
}

int DeviceAppPlatform::exitCode() const {
    return failed_ || (runner_ && runner_->failed()) ? 1 : 0;
}

void DeviceAppPlatform::endFrame(World& world) {
    device_.render(world);
    ++framesRun_;
    if (every_ > 0 && !screenshot_.empty()) {
        if (framesRun_ % every_ == 0) {
            const std::string name = numberedFileName(screenshot_, framesRun_ / every_);
            if (name.empty() || !device_.screenshot(name)) failed_ = true;
        }
        present();
        return;
    }
    // The back buffer holds the frame only until it is presented.
    if (!screenshot_.empty() && frameLimit_ && framesRun_ == *frameLimit_ && !device_.screenshot(screenshot_))
        failed_ = true;
    for (const std::string& file : pictures_)
        if (!device_.screenshot(file)) failed_ = true;
    pictures_.clear();
    if (device_.takeScreenshotRequest()) {
        std::string path = screenshotPath();
        std::error_code ec;
        if (path.empty()) {
            Log::error("screenshot: no folder for pictures (neither XDG_DATA_HOME nor HOME is set)");
        } else {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
            if (device_.screenshot(path)) Log::info("screenshot: saved " + path);
        }
    }
    present();
}

std::unique_ptr<DeviceAppPlatform> makeDeviceAppPlatform(const Options& options, std::string& error) {
    auto p = std::make_unique<DeviceAppPlatform>(options.frames, options.screenshot);
    DeviceOptions d;
    d.gles = options.gles || options.android.value_or(false);
    d.renderScale = options.renderScale;  // unless asked, what suits the driver
    // Pictures are taken at a fixed size and at full scale, so they compare between machines.
    const GameOptions& saved = GameOptions::current();
    if (!options.screenshot.empty() || !options.scenario.empty()) {
        d.renderScale = options.renderScale.value_or(1.0f);
        d.width = 1280;
        d.height = 720;
        p->setFixedSize(true);
    } else {
        d.width = saved.width;
        d.height = saved.height;
        d.fullscreen = saved.fullscreen;
    }
    if (options.fixedFrameTime) p->setFixedFrameSeconds(options.frameSeconds);
    p->setScreenshotEvery(options.screenshotEvery);
    p->setFrameTimesFile(options.frameTimes);
    // An explicit window size, used only if both sides are positive, overrides the saved size and
    // the 1280x720 of picture runs, and is likewise kept out of the saved options.
    if (options.windowWidth > 0 && options.windowHeight > 0) {
        d.width = options.windowWidth;
        d.height = options.windowHeight;
        p->setFixedSize(true);
    }
    d.vsync = saved.vsync;
    p->lifecycle().setAutomated(options.frames || !options.scenario.empty() || !options.record.empty() ||
                                !options.replay.empty() || playsALevel(options));
    if (!p->init(d)) {
        error = "cannot open a window (see the message above); run with --headless for no window";
        return nullptr;
    }
    return p;
}

}  // namespace ts
