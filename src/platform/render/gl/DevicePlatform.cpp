#include "platform/render/gl/DevicePlatform.h"

#include <SDL.h>

#include <cmath>
#include <future>
#include <string>

#include "platform/audio/sdl/SdlAudio.h"
#include "platform/core/World.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/log/Log.h"
#include "platform/log/StartupTrace.h"
#include "platform/render/AppIcon.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlRenderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

namespace ts {

DevicePlatform::DevicePlatform() = default;

DevicePlatform::~DevicePlatform() {
    shutdown();
}

bool DevicePlatform::openDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Fingers arrive as touches only; the mouse is its own pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    traceStartup("window: start");
    // Controllers and sound start once the first frame is on screen (startAfterFirstFrame).
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("window: cannot open a display (") + SDL_GetError() +
                   "); start an X or Wayland session, or run with --headless");
        return false;
    }
    // SDL falls back to an invisible off-screen driver when there is no display; that is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    traceStartup("window: SDL video started");
    std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        Log::error(
            "window: no display found; start an X or Wayland session (or xvfb-run), or run with --headless");
        SDL_Quit();
        return false;
    }
    return true;
}

bool DevicePlatform::init(const DeviceOptions& o) {
    if (window_) return true;
    if (!openDisplay()) return false;
    // The fonts and their atlases are made on a worker while the window and its context open (the
    // slow part of start-up is the driver's loading), then uploaded. The rest (the meshes'
    // textures, the window icon) waits until the first frame is on screen: on a machine with few
    // cores, making it now would only slow the window down.
    std::future<RendererAssets> prepared = std::async(std::launch::async, [] {
        traceStartup("assets: worker started");
        RendererAssets a = GlRenderer::prepareUiAssets();
        traceStartup("assets: mip chains made");
        return a;
    });
    // OpenGL ES 3.0 is what a phone offers; Mesa gives it on the desktop too, so that path is tried here.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.windowDepth ? 24 : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(o.width, 64), std::max(o.height, 64), flags);
    if (!window_) {
        Log::error(std::string("window: cannot create the window (") + SDL_GetError() +
                   "); run with --headless");
        shutdown();
        return false;
    }
    traceStartup("window: created");
    RendererAssets assets = prepared.get();
    traceStartup("window: assets ready");
    context_ = SDL_GL_CreateContext(window_);
    traceStartup("window: GL context");
    if (!context_) {
        Log::error(std::string("window: no ") + (o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                   " context (" + SDL_GetError() + "); update the graphics driver or run with --headless");
        shutdown();
        return false;
    }
    const char* missing = nullptr;
    if (!gl::load(&SDL_GL_GetProcAddress, &missing)) {
        Log::error(std::string("window: the OpenGL driver lacks ") + missing +
                   "; update it or run with --headless");
        shutdown();
        return false;
    }
    if (const auto* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION)))
        Log::info(std::string("window: ") + version);
    setVsync(o.vsync);
    traceStartup("window: GL functions loaded");
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->init(o.gles ? GlslDialect::Es300 : GlslDialect::Desktop330, std::move(assets))) {
        shutdown();
        return false;
    }
    renderer_->setRenderScale(o.renderScale.value_or(renderer_->defaultRenderScale()));
    if (renderer_->softwareRasteriser() && !o.renderScale)
        Log::info("window: the driver draws on the processor, so the world is drawn at " +
                  std::to_string(std::lround(renderer_->renderScale() * 100.0f)) +
                  "% of the window and scaled up (--render-scale 1 for full size)");
    // A first frame (menus over the water) is drawn at full size: on a software rasteriser the
    // first upscale of a smaller picture costs tens of milliseconds of code generation, better
    // spent once that frame is on screen. A scale asked for holds from the first frame.
    if (!o.renderScale && renderer_->renderScale() < 1.0f) {
        scaleAfterFirstFrame_ = renderer_->renderScale();
        renderer_->setRenderScale(1.0f);
    }
    traceStartup("window: renderer ready");
    fullscreen_ = o.fullscreen;
    refreshSize();
    Input::setKeyLabeler(&layoutKeyLabel);
    bindings_.setTable(BindingTable::load(o.bindingsFile));
    traceStartup("window: bindings loaded");
    wantAudio_ = o.audio;
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

// Nothing of these is seen in the first frame, and opening them (the textures, the window icon,
// the controller database, the sound device and its synthesizer thread) would hold it back.
void DevicePlatform::startAfterFirstFrame() {
    if (started_ || !window_) return;
    started_ = true;
    if (renderer_) {
        renderer_->finishStartup();
        if (scaleAfterFirstFrame_) renderer_->setRenderScale(*scaleAfterFirstFrame_);
    }
    traceStartup("after first frame: texture worker started");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        controllers_ = std::make_unique<SdlControllers>();
        controllers_->openAll();
        traceStartup("after first frame: controllers open");
    } else {
        Log::error(std::string("input: controllers are not available (") + SDL_GetError() +
                   "); keyboard, mouse and touch still work");
    }
}

// The second frame builds what the first left out and needs the texture worker: the sound
// device and the window icon start after it, so their threads do not hold it back either.
void DevicePlatform::startAfterSecondFrame() {
    if (secondStarted_ || !window_) return;
    secondStarted_ = true;
    icon_ = std::async(std::launch::async, [] { return drawAppIcon(64); });
    // The sound device opens on a thread of its own, after the controllers: SDL does not lock its
    // count of started subsystems, so the two must not start at once.
    if (wantAudio_) {
        audio_ = std::make_unique<SdlAudio>();
        audio_->open();
    }
}

void DevicePlatform::shutdown() {
    audio_.reset();
    controllers_.reset();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

void DevicePlatform::setWindowIcon(TextureImage icon) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;  // the window simply keeps the desktop's default icon
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void DevicePlatform::refreshSize() {
    if (!window_) return;
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    drawW_ = std::max(drawW_, 1);
    drawH_ = std::max(drawH_, 1);
    Screen::setSize(drawW_, drawH_);
}

void DevicePlatform::resize(int width, int height) {
    if (!window_) return;
    SDL_SetWindowSize(window_, width, height);
    refreshSize();
}

void DevicePlatform::setFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    refreshSize();
}

Vec2 DevicePlatform::toScreen(int x, int y) const {
    float sx = static_cast<float>(drawW_) / static_cast<float>(std::max(winW_, 1));
    float sy = static_cast<float>(drawH_) / static_cast<float>(std::max(winH_, 1));
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(drawH_) - static_cast<float>(y) * sy);
}

bool DevicePlatform::pumpEvents() {
    Input::beginFrame();
    if (!window_) return false;
    // Minimised: sleep until something happens rather than spin.
    if (minimised_ || background_) SDL_WaitEventTimeout(nullptr, 100);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (audio_) audio_->poll();
    if (icon_.valid() && icon_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        setWindowIcon(icon_.get());
    if (inputHook_) inputHook_();
    if (World* w = World::currentOrNull()) bindings_.update(*w);
    return !quit_;
}

void DevicePlatform::handle(const SDL_Event& e) {
    if (controllers_ && controllers_->handle(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // A phone may take the GL context away from here on: nothing more is drawn.
            background_ = true;
            Input::releaseAll();
            pointers_.cancelAll();
            mouseDown_ = false;
            appEvents_.push_back(AppEvent::WillEnterBackground);
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            appEvents_.push_back(AppEvent::DidEnterBackground);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            appEvents_.push_back(AppEvent::WillEnterForeground);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            lastCounter_ = 0;  // the time away is not a frame
            appEvents_.push_back(AppEvent::DidEnterForeground);
            break;
        case SDL_APP_LOWMEMORY:
            appEvents_.push_back(AppEvent::LowMemory);
            break;
        case SDL_APP_TERMINATING:
            appEvents_.push_back(AppEvent::Terminating);
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Only this window's own: another one closing (a message box, a tool's window in the
            // same process) must not leave this one minimised, asleep between frames.
            if (!window_ || e.window.windowID != SDL_GetWindowID(window_)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    refreshSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    refreshSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys released while away would otherwise stay held.
                    Input::releaseAll();
                    pointers_.cancelAll();
                    mouseDown_ = false;
                    appEvents_.push_back(AppEvent::FocusLost);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    appEvents_.push_back(AppEvent::FocusGained);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            SDL_Scancode k = e.key.keysym.scancode;
            // The window keeps F11 and Alt+Return for fullscreen and F12 for a screenshot; none
            // of them reaches the bindings.
            if (k == SDL_SCANCODE_F11 ||
                ((k == SDL_SCANCODE_RETURN || k == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
                setFullscreen(!fullscreen_);
                break;
            }
            if (k == SDL_SCANCODE_F12) {
                screenshotRequested_ = true;
                break;
            }
            if (Key key = keyFromScancode(e.key.keysym.scancode); key != Key::Unknown) Input::press(key);
            break;
        }
        case SDL_KEYUP:
            if (Key key = keyFromScancode(e.key.keysym.scancode); key != Key::Unknown) Input::release(key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            pointers_.down(PointerInput::kMouse, toScreen(e.button.x, e.button.y), drawW_, drawH_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = false;
            pointers_.up(PointerInput::kMouse, toScreen(e.button.x, e.button.y), drawW_, drawH_);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            Input::addMouseWheel(
                static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (mouseDown_)
                pointers_.move(PointerInput::kMouse, toScreen(e.motion.x, e.motion.y), drawW_, drawH_);
            else
                pointers_.hover(toScreen(e.motion.x, e.motion.y), drawW_, drawH_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, y down.
            Vec2 p(e.tfinger.x * static_cast<float>(drawW_),
                   (1.0f - e.tfinger.y) * static_cast<float>(drawH_));
            auto id = static_cast<long long>(e.tfinger.fingerId & 0x3FFFFFFFFFFFFFFFLL);
            if (e.type == SDL_FINGERDOWN)
                pointers_.down(id, p, drawW_, drawH_);
            else if (e.type == SDL_FINGERMOTION)
                pointers_.move(id, p, drawW_, drawH_);
            else
                pointers_.up(id, p, drawW_, drawH_);
            break;
        }
        default:
            break;
    }
}

std::vector<AppEvent> DevicePlatform::takeAppEvents() {
    std::vector<AppEvent> out;
    out.swap(appEvents_);
    return out;
}

void DevicePlatform::setVsync(bool on) {
    if (!context_) return;
    if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!on) SDL_GL_SetSwapInterval(0);
}

double DevicePlatform::frameSeconds() {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = lastCounter_ ? static_cast<double>(now - lastCounter_) /
                                   static_cast<double>(SDL_GetPerformanceFrequency())
                             : 0.0;
    lastCounter_ = now;
    return minimised_ || background_ ? 0.0 : dt;
}

void DevicePlatform::render(World& world) {
    if (!renderer_ || background_) return;
    if (started_) renderer_->uploadFinishedTextures();
    renderer_->render(world, drawW_, drawH_);
    if (!started_) traceStartup("frame: drawn");
}

void DevicePlatform::renderClearOnly(World& world) {
    if (renderer_) renderer_->renderClear(world, drawW_, drawH_);
}

void DevicePlatform::present() {
    if (window_ && !background_) SDL_GL_SwapWindow(window_);
    // Start-up is measured to this line (bench_startup reads it with --log info): the first frame
    // is on screen here, before the work that waited for it begins.
    if (window_ && !started_) {
        Log::info("window: first frame presented");
        traceStartup("first frame presented");
    }
    if (started_) startAfterSecondFrame();
    startAfterFirstFrame();
}

bool DevicePlatform::screenshot(const std::string& path) {
    if (!renderer_) {
        Log::error("screenshot: no window to read " + path + " from; screenshots need the windowed game");
        return false;
    }
    auto px = renderer_->readPixels(drawW_, drawH_);
    // Opaque: the window has no meaningful alpha.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    if (!stbi_write_png(path.c_str(), drawW_, drawH_, 4, px.data(), drawW_ * 4)) {
        Log::error("screenshot: cannot write " + path + "; check that the folder exists and is writable");
        return false;
    }
    return true;
}

}  // namespace ts
