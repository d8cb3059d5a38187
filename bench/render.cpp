// Whole-frame cost of drawing at 1280x720 in the window, three ways, each measured in the same run:
//   - the game: level 10 played by the autopilot, with its full HUD and effects, one world frame
//     and one drawn and presented frame at a time, as the main loop runs it;
//   - plain draws: what a plain OpenGL program pays for 200 draws of a 480-triangle lit mesh;
//   - the engine's test scene of 200 meshes with lights, fog and a HUD, against a clear-only frame.
// Prints "name: value unit" lines and "render ratio: game / plain".
//
//   bench_render [--frames N] [--warmup N] [--scale-percent P] [--pixel-lights N] [--screenshot FILE.png]
//   (defaults 300 frames, 600 warm-up frames, the world drawn at the share of the window the game
//   itself picks for the driver, the renderer's own number of lights shaded per pixel)
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchArgs.h"
#include "app/Autoplay.h"
#include "content/GamePlayScene.h"
#include "content/Scenes.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/joystick/Joystick.h"
#include "platform/log/Log.h"
#include "platform/maths/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/DevicePlatform.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/ShaderSource.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "progress/ProgressKeys.h"
#include "progress/SharedValues.h"

using namespace ts;

namespace {

int gFrames = 300;
constexpr int kRounds = 10;  // turns of the game and the plain draws

void buildScene(World& w) {
    GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    cam->transform().setPosition(Vec3(0, 6, -12));
    cam->transform().setEulerAngles(Vec3(15, 0, 0));

    GameObject* sun = w.createObject("Sun");
    sun->addComponent<Light>()->type = LightType::Directional;
    sun->transform().setEulerAngles(Vec3(50, 30, 0));
    for (int i = 0; i < 4; ++i) {
        GameObject* lamp = w.createObject("Lamp");
        lamp->transform().setPosition(Vec3(-12.0f + 8.0f * static_cast<float>(i), 3, 10));
        auto* l = lamp->addComponent<Light>();
        l->color = Vec3(1.0f, 0.8f, 0.5f);
        l->range = 15.0f;
    }
    MeshRef shapes[] = {share(Mesh::box()), share(Mesh::sphere(0.6f)), share(Mesh::capsule(0.4f, 1.5f)),
                        share(Mesh::cylinder(0.5f, 1.2f)), share(Mesh::cone(0.6f, 1.2f))};
    for (int i = 0; i < 200; ++i) {
        GameObject* o = w.createObject("Prop");
        o->transform().setPosition(
            Vec3(-14.0f + 1.5f * static_cast<float>(i % 20), 0.5f, 2.0f + 3.0f * static_cast<float>(i / 20)));
        Material m = Material::colored(Vec4(0.3f + 0.07f * static_cast<float>(i % 10), 0.5f, 0.6f, 1.0f));
        if (i % 7 == 0) m.setTexture("_MainTex", "noise");
        o->addComponent<MeshRenderer>(shapes[i % 5], m);
    }
    GameObject* floor = w.createObject("Seabed");
    floor->addComponent<MeshRenderer>(
        share(Mesh::heightField(
            64, 64, Vec2(80),
            [](float x, float z) { return 0.4f * std::sin(x * 0.3f) * std::cos(z * 0.2f); })),
        Material::colored(Vec4(0.7f, 0.65f, 0.5f, 1)));

    GameObject* canvas = w.createObject("HUD");
    canvas->addComponent<Canvas>();
    auto* cr = canvas->addComponent<UiRect>();
    cr->anchorMin = Vec2(0);
    cr->anchorMax = Vec2(1);
    cr->size = Vec2(0);
    auto place = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject* o = w.createObject(name, canvas);
        auto* r = o->addComponent<UiRect>();
        r->anchorMin = r->anchorMax = anchor;
        r->anchoredPosition = pos;
        r->size = size;
        return o;
    };
    for (int i = 0; i < 12; ++i) {
        GameObject* b = place(
            "Button", Vec2(1, 0),
            Vec2(-120.0f - 150.0f * static_cast<float>(i % 4), 120.0f + 150.0f * static_cast<float>(i / 4)),
            Vec2(130));
        b->addComponent<Image>()->texture = "circle";
        b->addComponent<Button>();
    }
    auto* bar = place("Health", Vec2(0, 1), Vec2(260, -60), Vec2(400, 40))->addComponent<Image>();
    bar->fillMethod = FillMethod::Horizontal;
    bar->setFillAmount(0.7f);
    auto* ring = place("Timer", Vec2(0.5f, 1), Vec2(0, -90), Vec2(120))->addComponent<Image>();
    ring->fillMethod = FillMethod::Radial360;
    ring->setFillAmount(0.6f);
    for (int i = 0; i < 6; ++i) {
        auto* t =
            place("Label", Vec2(0, 1), Vec2(300, -140.0f - 50.0f * static_cast<float>(i)), Vec2(500, 50))
                ->addComponent<Text>();
        t->text = "Enemies remaining: 3 / 7  Cash 1,200";
        t->fontSize = 34;
    }
    place("Joystick1", Vec2(0, 0), Vec2(250, 250), Vec2(300))
        ->addComponent<Joystick>()
        ->setValue(Vec2(0.4f, 0.3f));
}

template <class Fn>
double msPerFrame(DevicePlatform& device, Fn&& drawFrame) {
    for (int i = 0; i < 20; ++i) drawFrame();  // warm caches and the driver
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < gFrames; ++i) {
        device.pumpEvents();
        drawFrame();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count() / gFrames;
}

constexpr double kDt = 1.0 / 60.0;

struct Spread {
    double mean = 0, p50 = 0, p95 = 0, p99 = 0;
    double cpu = 0;  // processor time of the whole process (the rasteriser's threads too) per frame
};

// Processor time is steadier than wall time on a busy machine.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

Spread spreadOf(std::vector<double> ms) {
    Spread s;
    if (ms.empty()) return s;
    for (double v : ms) s.mean += v;
    s.mean /= static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
    s.p50 = at(0.5);
    s.p95 = at(0.95);
    s.p99 = at(0.99);
    return s;
}

// As the main loop does: the UI frame starts once the frame's time is known.
class UiFrame : public FrameSystem {
public:
    void beforeUpdate(World& w) override { UiSystem::beginFrame(w.frameTime(), w.unscaledFrameTime()); }
};

// Level 10 as a player meets it, in the window: the autopilot plays, the level restarts when won.
class GameRun {
public:
    GameRun(DevicePlatform& device, int warmup) : device_(device), warmup_(warmup) {
        Log::setConsoleEnabled(false);
        Settings::openInMemory();
        Random::setGlobalSeed(Random::kDefaultSeed);
        registerScenes(world_);
        world_.makeCurrent();
        world_.addSystem(&ui_);
        start();
        for (int i = 0; i < 20; ++i) frame();  // warm the driver's caches
    }
    ~GameRun() {
        world_.removeSystem(pilot_.get());
        world_.removeSystem(&ui_);
        Log::setConsoleEnabled(true);
    }
    // One frame as the main loop runs it.
    void frame() {
        if (pilot_->finished()) start();
        device_.pumpEvents();
        world_.runFrame(kDt);
        device_.render(world_);
        device_.present();
    }
    void screenshot(const char* path) {
        world_.runFrame(kDt);
        device_.render(world_);
        device_.screenshot(path);
    }

private:
    void start() {
        constexpr int kLevel = 10;
        if (pilot_) world_.removeSystem(pilot_.get());
        resetSharedValuesForTests();
        Application::clearQuitRequest();
        Settings::setInt(kLevelNo, kLevel);
        pilot_ = std::make_unique<Autoplay>(kLevel);
        pilot_->setFireAtWill(true);
        world_.addSystem(pilot_.get());
        world_.loadScene(kGamePlaySceneName);
        // The opening camera move runs without drawing; the measure starts with the controls up.
        for (int i = 0; i < warmup_; ++i) world_.runFrame(kDt);
    }

    DevicePlatform& device_;
    int warmup_;
    World world_;
    UiFrame ui_;
    std::unique_ptr<Autoplay> pilot_;
};

// ---------------------------------------------------------------- plain OpenGL

const char* kPlainVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";
const char* kPlainFragment = R"(
in vec3 vNormal;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
    float d = max(dot(normalize(vNormal), normalize(vec3(0.4, 0.8, -0.3))), 0.0);
    fragColor = vec4(uColor * (0.3 + 0.7 * d), 1.0);
}
)";

unsigned compile(unsigned kind, const char* body) {
    const std::string src = composeShader(GlslDialect::Desktop330, body);
    const char* text = src.c_str();
    unsigned sh = gl::glCreateShader(kind);
    gl::glShaderSource(sh, 1, &text, nullptr);
    gl::glCompileShader(sh);
    return sh;
}

// 480 triangles: a UV sphere of 16 rings by 15 segments, unindexed.
std::vector<float> plainMesh() {
    std::vector<float> v;
    constexpr int kRings = 16, kSegments = 15;
    auto point = [](int r, int s) {
        const float th = 3.14159265f * static_cast<float>(r) / kRings;
        const float ph = 2.0f * 3.14159265f * static_cast<float>(s) / kSegments;
        return Vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)) * 0.6f;
    };
    auto push = [&](Vec3 p) {
        const Vec3 n = glm::normalize(p);
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const Vec3 a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
            push(a), push(b), push(c), push(a), push(c), push(d);
        }
    return v;
}

// What a plain OpenGL program pays for 200 draws of a 480-triangle lit mesh. It has a window of
// its own the size of the game's, with a depth buffer as such a program's window has (the game's
// has none: its world is drawn into a picture of its own), and a context of its own. begin() and
// end() raise its window or the game's, so each presents to a window nothing covers.
class PlainRun {
public:
    explicit PlainRun(DevicePlatform& device) : device_(device) {
        gameWindow_ = SDL_GL_GetCurrentWindow();
        gameContext_ = SDL_GL_GetCurrentContext();
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ =
            SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, device.drawableWidth(),
                             device.drawableHeight(), SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (!context_) {
            std::fprintf(stderr, "render: no window for the plain draws (%s); they share the game's\n",
                         SDL_GetError());
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
            SDL_GL_MakeCurrent(gameWindow_, gameContext_);
        }
        begin();
        if (window_) SDL_GL_SetSwapInterval(0);
        prog_ = gl::glCreateProgram();
        vs_ = compile(GL_VERTEX_SHADER, kPlainVertex);
        fs_ = compile(GL_FRAGMENT_SHADER, kPlainFragment);
        gl::glAttachShader(prog_, vs_);
        gl::glAttachShader(prog_, fs_);
        gl::glLinkProgram(prog_);
        const std::vector<float> mesh = plainMesh();
        vertices_ = static_cast<int>(mesh.size() / 6);
        gl::glGenVertexArrays(1, &vao_);
        gl::glBindVertexArray(vao_);
        gl::glGenBuffers(1, &vbo_);
        gl::glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        gl::glBufferData(GL_ARRAY_BUFFER, static_cast<long>(mesh.size() * sizeof(float)), mesh.data(),
                         GL_STATIC_DRAW);
        gl::glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        gl::glEnableVertexAttribArray(0);
        gl::glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                                  reinterpret_cast<void*>(3 * sizeof(float)));
        gl::glEnableVertexAttribArray(1);
        gl::glBindVertexArray(0);
        mvpAt_ = gl::glGetUniformLocation(prog_, "uMvp");
        modelAt_ = gl::glGetUniformLocation(prog_, "uModel");
        colorAt_ = gl::glGetUniformLocation(prog_, "uColor");
        const float aspect =
            static_cast<float>(device.drawableWidth()) / static_cast<float>(device.drawableHeight());
        viewProj_ = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 500.0f) *
                    glm::lookAt(Vec3(0, 6, -12), Vec3(0, 0, 10), Vec3(0, 1, 0));
        for (int i = 0; i < 60; ++i) frame();  // it takes some frames to reach its pace
        end();
    }
    ~PlainRun() {
        begin();
        gl::glDeleteBuffers(1, &vbo_);
        gl::glDeleteVertexArrays(1, &vao_);
        gl::glDeleteProgram(prog_);
        gl::glDeleteShader(vs_);
        gl::glDeleteShader(fs_);
        end();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }
    void begin() {
        if (!window_) return;
        SDL_RaiseWindow(window_);
        SDL_GL_MakeCurrent(window_, context_);
    }
    void end() {
        if (!window_) return;
        SDL_RaiseWindow(gameWindow_);
        SDL_GL_MakeCurrent(gameWindow_, gameContext_);
    }
    void frame() {
        device_.pumpEvents();
        // Its own state each frame: the game's frames in between leave theirs behind.
        gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::glViewport(0, 0, device_.drawableWidth(), device_.drawableHeight());
        gl::glEnable(GL_DEPTH_TEST);
        gl::glDepthFunc(GL_LESS);
        gl::glDepthMask(GL_TRUE);
        gl::glDisable(GL_BLEND);
        gl::glEnable(GL_CULL_FACE);
        gl::glCullFace(GL_BACK);
        gl::glFrontFace(GL_CW);  // the sphere winds clockwise seen from outside, as the engine's meshes do
        gl::glClearColor(0.02f, 0.15f, 0.25f, 1.0f);
        gl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl::glUseProgram(prog_);
        gl::glBindVertexArray(vao_);
        for (int i = 0; i < 200; ++i) {
            const Mat4 model =
                glm::translate(Mat4(1.0f), Vec3(-14.0f + 1.5f * static_cast<float>(i % 20), 0.5f,
                                                2.0f + 3.0f * static_cast<float>(i / 20)));
            const Mat4 mvp = viewProj_ * model;
            gl::glUniformMatrix4fv(mvpAt_, 1, GL_FALSE, &mvp[0][0]);
            gl::glUniformMatrix4fv(modelAt_, 1, GL_FALSE, &model[0][0]);
            gl::glUniform3f(colorAt_, 0.3f + 0.07f * static_cast<float>(i % 10), 0.5f, 0.6f);
            gl::glDrawArrays(GL_TRIANGLES, 0, vertices_);
        }
        gl::glBindVertexArray(0);
        if (window_)
            SDL_GL_SwapWindow(window_);
        else
            device_.present();
    }

private:
    DevicePlatform& device_;
    SDL_Window* gameWindow_ = nullptr;
    SDL_GLContext gameContext_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    unsigned prog_ = 0, vs_ = 0, fs_ = 0, vao_ = 0, vbo_ = 0;
    int vertices_ = 0, mvpAt_ = -1, modelAt_ = -1, colorAt_ = -1;
    Mat4 viewProj_{1.0f};
};

// Frames of one kind, timed one by one: wall milliseconds into `ms`, processor time added to `cpu`.
template <class Run>
void timeFrames(Run& run, int n, std::vector<double>& ms, double& cpu) {
    for (int i = 0; i < n; ++i) {
        const double c0 = processCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        run.frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu += processCpuMs() - c0;
    }
}

double meanOf(const std::vector<double>& v, std::size_t from) {
    double sum = 0.0;
    for (std::size_t i = from; i < v.size(); ++i) sum += v[i];
    return v.size() > from ? sum / static_cast<double>(v.size() - from) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    gFrames = static_cast<int>(ts::bench::takeCount(argc, argv, "--frames", 300, 1, 1000000));
    const int warmup = static_cast<int>(ts::bench::takeCount(argc, argv, "--warmup", 600, 0, 1000000));
    const int scalePercent =
        static_cast<int>(ts::bench::takeCount(argc, argv, "--scale-percent", 0, 25, 100));
    const int pixelLights = static_cast<int>(
        ts::bench::takeCount(argc, argv, "--pixel-lights", GlRenderer::kDefaultPixelLights, 0, 8));
    const char* screenshot = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        screenshot = argv[2];
        argc = 1;
    }
    if (argc > 1) {
        std::fprintf(stderr,
                     "%s: unknown argument %s (try --frames, --warmup, --scale-percent, --pixel-lights, "
                     "--screenshot)\n",
                     argv[0], argv[1]);
        return 2;
    }
    DevicePlatform device;
    DeviceOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.audio = false;
    if (!device.init(o)) {
        std::printf("render: no display, nothing measured (run under xvfb-run)\n");
        return 0;
    }
    device.renderer()->setRenderScale(scalePercent ? static_cast<float>(scalePercent) / 100.0f
                                                   : device.renderer()->defaultRenderScale());
    const float gameScale = device.renderer()->renderScale();
    device.renderer()->setPixelLights(pixelLights);
    // The two take turns, a round of each at a time, so a busy spell of the machine falls on both;
    // the ratio is the median of the rounds' ratios.
    Spread game, plain;
    RenderStats gameStats;
    std::vector<double> roundRatios;
    {
        GameRun gameRun(device, warmup);
        PlainRun plainRun(device);
        std::vector<double> gameMs, plainMs;
        const int rounds = std::min(gFrames, kRounds);
        for (int r = 0; r < rounds; ++r) {
            const int n = gFrames / rounds + (r < gFrames % rounds ? 1 : 0);
            const std::size_t g0 = gameMs.size(), p0 = plainMs.size();
            timeFrames(gameRun, n, gameMs, game.cpu);
            gameStats = device.renderer()->stats();
            // The plain program runs as it would alone, without the world's smaller picture about.
            device.renderer()->setRenderScale(1.0f);
            plainRun.begin();
            timeFrames(plainRun, n, plainMs, plain.cpu);
            plainRun.end();
            device.renderer()->setRenderScale(gameScale);
            const double plainMean = meanOf(plainMs, p0);
            if (plainMean > 0.0) roundRatios.push_back(meanOf(gameMs, g0) / plainMean);
        }
        if (screenshot) gameRun.screenshot(screenshot);
        const double gameCpu = game.cpu, plainCpu = plain.cpu;
        game = spreadOf(gameMs);
        plain = spreadOf(plainMs);
        game.cpu = gameCpu / gFrames;
        plain.cpu = plainCpu / gFrames;
    }
    device.renderer()->setRenderScale(1.0f);

    World world;
    world.makeCurrent();
    RenderSettings::reset();
    buildScene(world);
    world.runFrame(1.0 / 60.0);
    double full = msPerFrame(device, [&] {
        device.render(world);
        device.present();
    });
    double clear = msPerFrame(device, [&] {
        device.renderClearOnly(world);
        device.present();
    });
    std::printf(
        "render game level10: %.3f ms/frame (p50 %.3f, p95 %.3f, p99 %.3f; %d meshes drawn, %d culled, %ld "
        "triangles)\n",
        game.mean, game.p50, game.p95, game.p99, gameStats.meshesDrawn, gameStats.meshesCulled,
        gameStats.trianglesDrawn);
    std::printf("render plain 200 draws: %.3f ms/frame (96000 triangles)\n", plain.mean);
    std::printf("render game cpu: %.3f ms/frame\n", game.cpu);
    std::printf("render plain cpu: %.3f ms/frame\n", plain.cpu);
    std::printf("render cpu ratio: %.2f\n", plain.cpu > 0.0 ? game.cpu / plain.cpu : 0.0);
    std::printf("render engine 200 meshes: %.3f ms/frame\n", full);
    std::printf("render clear only: %.3f ms/frame\n", clear);
    std::printf("render ratio: %.2f (median of %zu rounds; whole means %.2f)\n",
                ts::bench::median(roundRatios), roundRatios.size(),
                plain.mean > 0.0 ? game.mean / plain.mean : 0.0);
    std::printf("render engine ratio: %.2f\n", clear > 0.0 ? full / clear : 0.0);
    std::printf("render game scale: %d %%\n", static_cast<int>(std::lround(gameScale * 100.0f)));
    std::printf("(%dx%d drawable; the game's world drawn at %d%% of it%s)\n", device.drawableWidth(),
                device.drawableHeight(), static_cast<int>(std::lround(gameScale * 100.0f)),
                device.renderer()->softwareRasteriser() ? ", the driver drawing on the processor" : "");
    return 0;
}
