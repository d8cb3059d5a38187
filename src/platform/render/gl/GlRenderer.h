#pragma once
// Draws a world: the water background, lit and fogged meshes seen from the
// main camera, then the UI, on an OpenGL 3.3 core or an OpenGL ES 3.0 context.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Types.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/ShaderSource.h"
#include "platform/ui/UiDrawList.h"

namespace ts {

class World;
class Camera;
class Light;
class MeshRenderer;
class TextureWorkshop;
struct Mesh;
class Font;

struct RenderStats {
    int meshesDrawn = 0;
    int meshesCulled = 0;
    long trianglesDrawn = 0;  // of the world's meshes
    int uiVertices = 0;
    int programsLinked = 0;  // surface programs linked this frame (each costs the driver a compile)
    int surfacesWarmed = 0;  // kinds of surface whose programs were readied this frame
};

// The parts of the surface shader a draw may need. Each mix in use is compiled as its own program
// holding only those parts, since a software rasteriser pays for every instruction on every pixel.
enum SurfaceFeature : std::uint32_t {
    kSurfaceTextured = 1u << 0,     // samples the main texture
    kSurfaceNoise = 1u << 1,        // modulated by the noise texture
    kSurfaceShaded = 1u << 2,       // not unlit: ambient, rim
    kSurfaceSceneLights = 1u << 3,  // receives the directional lights and caustics
    kSurfacePointLights = 1u << 4,  // some point or spot light reaches it
    kSurfaceGloss = 1u << 5,
    kSurfaceRim = 1u << 6,
    kSurfaceCaustics = 1u << 7,
    kSurfaceFogLinear = 1u << 8,
    kSurfaceFogExp = 1u << 9,
    kSurfaceFogPerVertex = 1u << 10,  // the mesh's triangles are small enough for the fog's rate
    kSurfaceSway = 1u << 11,          // bent by the current, more the higher it reaches
    kSurfaceAdditive = 1u << 12,      // adds its light; fog and nearness fade it out
    kSurfaceVertexLights = 1u << 13,  // more point lights reach it than are shaded per pixel
    kSurfaceShinePerVertex =
        1u << 14,  // gloss and rim found per vertex: far, in the fog, few pixels a triangle
};
constexpr std::uint32_t kSurfaceFeatureCount = 15;
// Above the part bits: how many lights the program shades per pixel (0..8) and how many
// directional lights it sums (0..4).
constexpr std::uint32_t kSurfacePixelLightsShift = 16, kSurfaceDirLightsShift = 20;
constexpr std::uint32_t surfacePixelLights(std::uint32_t features) {
    return (features >> kSurfacePixelLightsShift) & 15u;
}
constexpr std::uint32_t surfaceDirLights(std::uint32_t features) {
    return (features >> kSurfaceDirLightsShift) & 7u;
}

// One program's shader bodies, before composeShader() gives them their header.
struct ShaderProgramSource {
    std::string name;
    std::string vertex;
    std::string fragment;
};

// Pixels of one texture with every mip level, made on the CPU (no context needed), so they can
// be prepared on another thread while the window opens.
struct MipChain {
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> pixels;
        // Instead of `pixels`: pixels kept elsewhere for as long as the game runs (a font's own
        // atlas), uploaded from where they are rather than copied first.
        const unsigned char* borrowed = nullptr;
        const unsigned char* data() const { return borrowed ? borrowed : pixels.data(); }
    };
    bool singleChannel = false;
    bool repeat = false;
    bool flat = false;  // every texel alike (plain white): any filter reads the same colour
    std::vector<Level> levels;
};

// What the renderer uploads at start: the font atlases, and the procedural textures it is given
// (those it is not given are made when first drawn or after the first frame, see finishStartup).
struct RendererAssets {
    std::vector<std::pair<std::string, MipChain>> textures;
    const Font* body = nullptr;
    const Font* title = nullptr;
    const Font* icons = nullptr;
    MipChain bodyAtlas, titleAtlas, iconAtlas;
    // Only what a first frame needs is uploaded at init (the atlases' full-size level); the rest
    // waits for finishStartup.
    bool firstFrameFirst = false;
};

class GlRenderer {
public:
    // Builds the start-up assets; safe on any thread, before or after the context exists.
    static RendererAssets prepareAssets();
    // Only what the UI draws with (the fonts): all a first frame of menus needs (firstFrameFirst).
    static RendererAssets prepareUiAssets();
    // One procedural texture's pixels with their mip levels; any thread.
    static MipChain proceduralTexture(const std::string& name);
    // A font's atlas with its mip levels; any thread.
    static MipChain fontAtlas(const Font& font);
    static MipChain mipChain(int width, int height, const unsigned char* pixels, bool singleChannel,
                             bool repeat);

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current context with the entry points loaded. False (with one message) on failure.
    bool init(GlslDialect dialect = GlslDialect::Desktop330);
    bool init(GlslDialect dialect, RendererAssets assets);
    void render(World& world, int width, int height);
    // Starts making the procedural textures init() was not given on a worker thread; call once the
    // first frame is on screen. A draw that needs a texture first makes or waits for just that one.
    void finishStartup();
    // After finishStartup, between frames: uploads the textures made since the last call (and the
    // font atlases' smaller levels the first time); never waits.
    void uploadFinishedTextures();
    // Clears to the camera's background only (for measuring the fixed cost of a frame).
    void renderClear(World& world, int width, int height);
    // Reads the drawn frame (rows from the top, RGBA).
    std::vector<unsigned char> readPixels(int width, int height);
    const RenderStats& stats() const { return stats_; }
    // Share of the window's pixels the world is drawn at (0.25..1), then scaled up to the window;
    // the UI is always drawn at full size. Below 1 it trades sharpness for speed on slow machines.
    void setRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // Whether the driver draws on the processor (Mesa's llvmpipe, SwiftShader, a system's fallback), from
    // its renderer name as read at init.
    bool softwareRasteriser() const { return softwareRasteriser_; }
    // Whether the window has a depth buffer of its own (see DeviceOptions::windowDepth).
    bool windowHasDepth() const { return windowDepth_; }
    static bool isSoftwareRasteriser(std::string_view rendererName);
    // The render scale a machine gets unless it asks for one: full size on a graphics chip; on a
    // software rasteriser, where each pixel costs processor time, kSoftwareRenderScale.
    static constexpr float kSoftwareRenderScale = 0.6f;
    float defaultRenderScale() const { return softwareRasteriser_ ? kSoftwareRenderScale : 1.0f; }
    // On (the default on a software rasteriser): the opaque meshes are handed to the rasteriser in
    // kFlushStages parts, so its threads shade the first while the driver still sets up the rest
    // on this one. Off elsewhere: a phone's tiled chip would store and reload its tiles each time.
    void setStagedFlushes(bool on) { stagedFlushes_ = on; }
    bool stagedFlushes() const { return stagedFlushes_; }
    static constexpr int kFlushStages = 3;
    // On (the default): each draw runs a program fitted to the parts its surface shows, with only
    // the lights that reach it. Off: every draw runs every part and every light, in one program
    // that switches them by uniform: the slow reference the fitted programs must match.
    void setFittedShading(bool on) { fittedShading_ = on; }
    bool fittedShading() const { return fittedShading_; }
    // How many of the point and spot lights reaching a surface are shaded per pixel (those whose
    // reach comes nearest the camera); the others light it per vertex, diffuse only. 0..8; the
    // reference shades all per pixel.
    void setPixelLights(int count);
    int pixelLights() const { return pixelLights_; }
    static constexpr int kDefaultPixelLights = 2;

    // Off (the default): a texture of one colour is sampled nearest, and one that holds a single
    // level (a font atlas until its smaller levels arrive) without mip filtering: the same texels
    // each way, for less work per pixel on a software rasteriser. On: every texture is sampled
    // trilinear, the reference those must match. Read as each texture is made. The same goes for
    // pictures: off, one magnified everywhere reads its first level without mip filtering and a
    // round one leaves out or plainly fills its middle; on, each is a whole rectangle sampled
    // trilinear.
    static void setReferenceSampling(bool on);

    static Camera* chooseCamera(World& world);
    // Every program the renderer links, so the shaders can be checked without a context.
    static std::vector<ShaderProgramSource> shaderPrograms();
    // The surface program for a mix of SurfaceFeature bits; all of them switched by a uniform
    // when `switched` is set.
    static ShaderProgramSource surfaceProgram(std::uint32_t features, bool switched = false);

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        float longestEdge = 0.0f;  // of its triangles, in the mesh's own units
        std::uint32_t revision = 0;
    };
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        unsigned frame = ~0u;        // the frame its per-frame uniforms were set for
        std::uint32_t lights = ~0u;  // which of the frame's point lights it holds
        GLint at(const char* name);
    };
    Program* surface(std::uint32_t features);
    // What readies every program a kind of surface may need as lights and distances change: its
    // fixed parts, the pass it is drawn in, and what it samples.
    struct SurfaceKind {
        std::uint32_t features = 0;  // with no point light and no caustics
        bool glossy = false;         // gloss shows once some light reaches it
        bool lit = false;            // point lights and caustics may reach it
        int pass = 0;                // 0 opaque, 1 blended, 2 added
        int lights = 0;              // the most point lights it may get per pixel
        GLuint mainTex = 0, noiseTex = 0;
        auto operator<=>(const SurfaceKind&) const = default;
    };

    GpuMesh* upload(const std::shared_ptr<const Mesh>& mesh);
    GLuint texture(const std::string& name);
    void drawBackground(const Mat4& invViewProj, Vec3 camPos, const Vec4& clearColor, double time);
    void drawWaterAsUi(const Mat4& invViewProj, Vec3 camPos, const Vec4& clearColor);
    bool skyProgram();  // links the water's program the first time; false if the driver refused it
    // What the camera sees this frame, gathered once: meshes by pass and the lights that shine.
    struct InView {
        std::vector<MeshRenderer*> opaque, transparent;
        std::vector<Light*> lights;
        bool noMeshes() const { return opaque.empty() && transparent.empty(); }
    };
    InView inView(World& world, Camera& cam, float aspect);  // counts the meshes culled
    void drawMeshes(World& world, Camera& cam, float aspect, double time, InView& seen);
    // The frame's UI triangles into the UI's buffer, after the upscale's quad when there is one.
    void uploadUi(const UiDrawList& list, bool upscaleQuad);
    static constexpr GLint kUpscaleVertices = 6;
    void drawUi(const UiDrawList& list, int width, int height, GLint first);
    void drawUpscaled(int width, int height);
    void collectGarbage();

    bool ready_ = false;
    // The picture the world is drawn into when the render scale is below 1, or at full size when
    // the window has no depth buffer of its own (windowDepth_) and there are meshes to draw.
    bool windowDepth_ = true;
    bool offscreenRefused_ = false;
    struct Offscreen {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    bool bindOffscreen(int width, int height);
    void releaseOffscreen();
    float renderScale_ = 1.0f;
    bool softwareRasteriser_ = false;
    bool stagedFlushes_ = false;
    Offscreen offscreen_;
    GlslDialect dialect_ = GlslDialect::Desktop330;
    bool fittedShading_ = true;
    int pixelLights_ = kDefaultPixelLights;
    // Surface programs by feature bits; kSwitchedSurface is the one with every part switched.
    static constexpr std::uint32_t kSwitchedSurface = 1u << 31;
    std::unordered_map<std::uint32_t, Program> surfaces_;
    unsigned meshFrame_ = 0;
    // Kinds of surface whose programs are ready: each program and each of the driver's variants
    // of it (for the pass's blending and depth writes, the textures' kinds) is built the first
    // time it draws, which on a software rasteriser takes a frame or more. So when a scene is
    // loaded, every kind it holds (templates too) has all its programs drawn once, out of sight;
    // a kind first met later is readied whole the first time it is drawn.
    std::set<SurfaceKind> warmed_;
    const World* warmedWorld_ = nullptr;
    unsigned long long warmedLoad_ = 0;
    int sceneLights_ = 0;  // point and spot lights the scene holds, live or not
    Program sky_, ui_, uiColour_, upscale_;
    bool skyTried_ = false;
    GLuint skyVao_ = 0, uiVao_ = 0, uiVbo_ = 0;
    // Pictures' first level alone, filtered, clamped and repeating: see pictureSampler.
    GLuint firstLevelSamplers_[2] = {};
    GLuint pictureSampler(const UiBatch& batch, float pixelsPerUnit) const;
    std::vector<UiVertex> uiVertices_;  // kept between frames for its storage
    bool uiReady_ = false;              // the textured UI program has drawn each kind of picture
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::map<std::string, GLuint, std::less<>> textures_;
    std::unique_ptr<TextureWorkshop> workshop_;  // textures not uploaded yet
    // The font atlases whose smaller levels the workshop makes after the first frame (which
    // samples level 0), by their name there.
    std::map<std::string, std::pair<GLuint, const Font*>> atlasLevels_;
    bool started_ = false;                        // finishStartup has run
    GLuint uploadTexture(const MipChain& chain);  // keeps the active unit's binding
    GLuint fontTexture_ = 0, titleTexture_ = 0, iconTexture_ = 0;
    const Font* font_ = nullptr;
    const Font* titleFont_ = nullptr;
    const Font* iconFont_ = nullptr;
    RenderStats stats_;
    unsigned frame_ = 0;
};

}  // namespace ts
