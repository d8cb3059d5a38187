#pragma once
// The real machine: an SDL window with an OpenGL 3.3 (or ES 3.0) context, its events turned into keys,
// pointers, controllers and bindings, the renderer, sound and screenshots.
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/application/Application.h"
#include "platform/files/GameFiles.h"
#include "platform/input/Bindings.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/ui/PointerInput.h"

struct SDL_Window;
union SDL_Event;

namespace ts {

class World;
class GlRenderer;
class SdlAudio;
class SdlControllers;

struct DeviceOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool audio = true;
    bool hidden = false;  // no window on screen (benchmarks, tests)
    bool gles = false;    // an OpenGL ES 3.0 context with GLSL ES shaders, as on a phone
    // The world's share of the window's pixels (0.25..1); none: the renderer's choice for the driver
    // (smaller on a software rasteriser).
    std::optional<float> renderScale = 1.0f;
    // A depth buffer in the window itself, for drawing the world straight into it at full size.
    // Without one (the usual) the world is always drawn into a picture of its own and copied or
    // scaled onto the window, which a software rasteriser does far more cheaply into a window
    // with only colour.
    bool windowDepth = false;
    std::string title = "Tideshift";
    std::string bindingsFile = GameFiles::dataPath("config/bindings.toml");
};

class DevicePlatform {
public:
    DevicePlatform();
    ~DevicePlatform();
    DevicePlatform(const DevicePlatform&) = delete;
    DevicePlatform& operator=(const DevicePlatform&) = delete;

    // Connects to the display (SDL's video and events); init() does it if it has not been done.
    // The windowed game does it before it starts any thread: SDL then reads the keyboard's compose
    // table through the C library's stdio, which locks for every character it reads once a
    // process has a second thread (several milliseconds of start-up). False, with one message,
    // when there is no display.
    static bool openDisplay();
    // False, with one message, when no window can be opened (no display, no OpenGL 3.3).
    bool init(const DeviceOptions& options);
    bool ready() const { return window_ != nullptr; }

    // Starts the frame's input (Input::beginFrame) and handles every pending event; false on quit.
    bool pumpEvents();
    // Automation: run in pumpEvents once the frame's events are in, before the bindings read them
    // (keys from a scenario, a replayed recording).
    void setInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }
    // Real seconds since the last call; 0 while minimised, so real time pauses with the window.
    double frameSeconds();
    void render(World& world);
    void renderClearOnly(World& world);
    // Shows the frame. After the first, starts the controllers; after the second, the sound.
    void present();
    // Writes what render() drew (call before present()) as a PNG.
    bool screenshot(const std::string& path);

    // Life events since the last call (background, foreground, focus, low memory, terminating).
    std::vector<AppEvent> takeAppEvents();
    // True once after the screenshot key (F12) went down.
    bool takeScreenshotRequest() { return std::exchange(screenshotRequested_, false); }
    bool inBackground() const { return background_; }
    void setVsync(bool on);
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool minimised() const { return minimised_; }
    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }
    void resize(int width, int height);  // the window, in screen points
    GlRenderer* renderer() { return renderer_.get(); }
    InputBindings& bindings() { return bindings_; }
    PointerInput& pointers() { return pointers_; }

private:
    void refreshSize();
    void setWindowIcon(TextureImage icon);
    void startAfterFirstFrame();
    void startAfterSecondFrame();
    Vec2 toScreen(int x, int y) const;  // window points (y down) to drawable pixels (y up)
    void handle(const SDL_Event& e);
    void shutdown();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlControllers> controllers_;
    std::future<TextureImage> icon_;             // drawn after the first frame, set when ready
    std::optional<float> scaleAfterFirstFrame_;  // the driver's render scale, from the second frame
    InputBindings bindings_;
    PointerInput pointers_;
    std::function<void()> inputHook_;
    bool wantAudio_ = true;
    bool started_ = false;
    bool secondStarted_ = false;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool minimised_ = false;
    bool screenshotRequested_ = false;
    bool background_ = false;  // between will-enter-background and did-enter-foreground: no drawing
    std::vector<AppEvent> appEvents_;
    bool mouseDown_ = false;
    int drawW_ = 1, drawH_ = 1, winW_ = 1, winH_ = 1;
    unsigned long long lastCounter_ = 0;
};

}  // namespace ts
