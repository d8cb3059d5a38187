#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/log/StartupTrace.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/TextureWorkshop.h"
#include "platform/ui/Font.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiDrawList.h"

namespace ts {

using namespace gl;

namespace {

constexpr int kMaxDirLights = 4;
constexpr int kMaxPointLights = 8;
// Caustics fade out between these distances from the camera (world units).
constexpr float kCausticsFadeStart = 25.0f, kCausticsFadeEnd = 50.0f;
// The share of a surface's own colour the fog leaves, at most, where its gloss and rim are found
// per vertex (see drawMeshes).
constexpr float kFarShineFog = 0.2f;

// Bodies without a header: composeShader() puts the version and default precisions in front, so
// each one compiles as desktop GLSL 3.30 and as GLSL ES 3.00.

// The water around the camera: horizon in fog colour, deep water below, the lit surface above.
constexpr const char* kBackgroundGlsl = R"(
uniform int uGradient;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uDeep;
uniform vec3 uSurface;
uniform vec4 uClear;
vec3 background(vec3 dir) {
    if (uGradient == 0) return uFogMode != 0 ? uFogColor : uClear.rgb;
    float y = dir.y;
    if (y < 0.0) return mix(uFogColor, uDeep, smoothstep(0.0, 0.8, -y));
    return mix(uFogColor, uSurface, smoothstep(0.0, 0.9, y));
}
)";

// The surface shader is one source compiled per mix of the parts a draw needs: each part is a
// switch, "true"/"false" in a program made for that mix (the compiler drops what is off, so a
// surface pays only for what it shows), or read from uFeatures in the one program that has them
// all. The bits of uFeatures are the SurfaceFeature values. The numbers of directional lights and
// of lights shaded per pixel are constants of a fitted program too: a software rasteriser unrolls
// a loop to its longest and runs every pass on every pixel, whatever the uniform count says.
//
// What changes slowly across a surface is worked out per vertex: the ambient and directional
// light (diffuse only), the caustics' coordinates and weight, and the fog where the mesh's
// triangles are small for the fog's rate. Point and spot lights, gloss and rim stay per pixel.
constexpr const char* kSurfaceSwitches = R"(
uniform int uFeatures;
#ifndef TEXTURED
#define TEXTURED ((uFeatures & 1) != 0)
#define NOISE ((uFeatures & 2) != 0)
#define SHADED ((uFeatures & 4) != 0)
#define SCENE_LIGHTS ((uFeatures & 8) != 0)
#define POINT_LIGHTS ((uFeatures & 16) != 0)
#define GLOSS ((uFeatures & 32) != 0)
#define RIM ((uFeatures & 64) != 0)
#define CAUSTICS ((uFeatures & 128) != 0)
#define FOG_LINEAR ((uFeatures & 256) != 0)
#define FOG_EXP ((uFeatures & 512) != 0)
#define FOG_PER_VERTEX ((uFeatures & 1024) != 0)
#define SWAY ((uFeatures & 2048) != 0)
#define ADDITIVE ((uFeatures & 4096) != 0)
#define VERTEX_LIGHTS ((uFeatures & 8192) != 0)
#define SHINE_PER_VERTEX ((uFeatures & 16384) != 0)
#define PIXEL_LIGHTS uPointCount
#define DIR_LIGHTS uDirCount
#endif
uniform vec3 uCamPos;
// The point and spot lights that reach the surface: the first uPointCount per pixel, the rest up to
// uPointTotal per vertex.
uniform int uPointCount;
uniform int uPointTotal;
uniform vec3 uPointPos[8];
uniform vec4 uPointColor[8];  // rgb, w: 1 / range
uniform vec4 uPointSpot[8];   // xyz: axis / cone softness, w: offset (0 and 1 for a point light)
// Light i reaching `at`, before the facing; l: the direction to it.
vec3 pointLight(int i, vec3 at, out vec3 l) {
    vec3 d = uPointPos[i] - at;
    float inv = inversesqrt(max(dot(d, d), 1e-8));
    l = d * inv;
    float fall = clamp(1.0 - dot(d, d) * inv * uPointColor[i].w, 0.0, 1.0);
    // A soft-edged cone around a spot light's axis; always 1 for a point light.
    float cone = clamp(dot(-l, uPointSpot[i].xyz) + uPointSpot[i].w, 0.0, 1.0);
    return uPointColor[i].rgb * (fall * fall * cone * cone * (3.0 - 2.0 * cone));
}
// x to the 24th by squaring (a pow costs a log and an exp per pixel).
float gloss24(float x) {
    float x2 = x * x;
    float x4 = x2 * x2;
    float x8 = x4 * x4;
    return x8 * x8 * x8;
}
uniform vec3 uSurface2;
uniform vec2 uShine;
uniform vec3 uFogParams;
float fogAmount(float dist) {
    if (FOG_LINEAR) return clamp((dist - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    return 1.0 - exp(-uFogParams.z * dist);
}
)";

constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uNormalMat;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec4 uMainST;
uniform vec4 uNoiseST;
uniform vec3 uAmbient;
uniform int uDirCount;
uniform vec3 uDirDir[4];
uniform vec3 uDirColor[4];
uniform vec3 uCausticParams;
uniform vec2 uCausticFade;  // where they are gone, 1 / the width of the fade
// Swaying in the current: the top's reach (world units), 1 / mesh height, time.
uniform vec3 uSway;
out vec4 vColor;
out vec4 vUv;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
out vec4 vCausticUv;
out vec4 vFog;
out vec3 vShine;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    if (SWAY) {
        // Bends more the higher it reaches; a wave runs up it, each clump in its own phase.
        float h = clamp(aPos.y * uSway.y, 0.0, 1.0);
        float phase = dot(uModel[3].xz, vec2(0.37, 0.23)) + aPos.x * 1.3 - h * 1.5;
        float bend = uSway.x * h * h;
        w.x += bend * sin(uSway.z * 0.9 + phase);
        w.z += bend * 0.6 * sin(uSway.z * 0.7 + phase * 1.7);
    }
    vColor = uColor * aColor;
    vUv = vec4(0.0);
    if (TEXTURED) vUv.xy = aUv * uMainST.xy + uMainST.zw;
    if (NOISE) vUv.zw = aUv * uNoiseST.xy + uNoiseST.zw;
    vWorld = w.xyz;
    vNormal = vec3(0.0);
    vLight = vec4(0.0);
    vCausticUv = vec4(0.0);
    vShine = vec3(0.0);
    if (SHADED) {
        vec3 n = normalize(mat3(uNormalMat) * aNormal);
        vNormal = n;
        vLight.rgb = uAmbient;
        if (SHINE_PER_VERTEX) {
            vec3 v = normalize(uCamPos - w.xyz);
            if (GLOSS) {
                vec3 shine = vec3(0.0);
                for (int i = 0; i < DIR_LIGHTS; ++i)
                    shine += uDirColor[i] * gloss24(max(dot(n, normalize(v - uDirDir[i])), 0.0));
                vShine = shine * uShine.x;
            }
            if (RIM) {
                float rim = 1.0 - max(dot(n, v), 0.0);
                vShine += uSurface2 * (rim * rim * rim * uShine.y);
            }
        }
        if (SCENE_LIGHTS) {
            for (int i = 0; i < DIR_LIGHTS; ++i) vLight.rgb += uDirColor[i] * max(dot(n, -uDirDir[i]), 0.0);
            if (VERTEX_LIGHTS) {
                for (int i = PIXEL_LIGHTS; i < uPointTotal; ++i) {
                    vec3 l;
                    vec3 c = pointLight(i, w.xyz, l);
                    vLight.rgb += c * max(dot(n, l), 0.0);
                }
            }
        }
        // The caustic pattern is two layers drifting apart, flat in world x, z, on what faces up.
        if (CAUSTICS) {
            vec2 cuv = w.xz * uCausticParams.x;
            float t = uCausticParams.z;
            vCausticUv = vec4(cuv + vec2(t * 0.03, t * 0.02), cuv * 0.7 - vec2(t * 0.02, 0.0));
            // They fade out with distance, where the fog would hide them and their fine pattern
            // would only flicker.
            float fade = clamp((uCausticFade.x - length(w.xyz - uCamPos)) * uCausticFade.y, 0.0, 1.0);
            vLight.a = uCausticParams.y * 2.0 * max(n.y, 0.0) * fade;
        }
    }
    // The water's colour along the view changes slowly, so it is always found per vertex; with
    // small triangles the amount too (rgb: the fog's share of the colour, a: what is left).
    vFog = vec4(0.0, 0.0, 0.0, 1.0);
    if (FOG_LINEAR || FOG_EXP) {
        vec3 toVertex = w.xyz - uCamPos;
        float dist = length(toVertex);
        vFog.rgb = background(toVertex / max(dist, 0.0001));
        if (FOG_PER_VERTEX) {
            float f = fogAmount(dist);
            vFog = vec4(vFog.rgb * f, 1.0 - f);
        }
    }
    gl_Position = uViewProj * w;
}
)";

constexpr const char* kMeshFs = R"(
in vec4 vColor;
in vec4 vUv;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
in vec4 vCausticUv;
in vec4 vFog;
in vec3 vShine;
out vec4 fragColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform sampler2D uNoiseTex;
uniform int uDirCount;
uniform vec3 uDirDir[4];
uniform vec3 uDirColor[4];
uniform sampler2D uCausticTex;
void main() {
    vec4 albedo = vColor;
    if (TEXTURED) albedo *= texture(uMainTex, vUv.xy);
    if (NOISE) albedo.rgb *= 0.5 + texture(uNoiseTex, vUv.zw).r;
    vec3 colour = albedo.rgb;
    if (SHADED) {
        vec3 light = vLight.rgb;
        vec3 n = vec3(0.0), v = vec3(0.0), shine = vec3(0.0);
        // Found per vertex, gloss and rim need the view here only for the point lights' gloss.
        bool pixelShine = !SHINE_PER_VERTEX && (GLOSS || RIM);
        if (POINT_LIGHTS || pixelShine) n = normalize(vNormal);
        if (pixelShine || (POINT_LIGHTS && GLOSS)) v = normalize(uCamPos - vWorld);
        if (GLOSS && !SHINE_PER_VERTEX)
            for (int i = 0; i < DIR_LIGHTS; ++i)
                shine += uDirColor[i] * gloss24(max(dot(n, normalize(v - uDirDir[i])), 0.0));
        if (POINT_LIGHTS) {
            for (int i = 0; i < PIXEL_LIGHTS; ++i) {
                vec3 l;
                vec3 c = pointLight(i, vWorld, l);
                light += c * max(dot(n, l), 0.0);
                if (GLOSS) shine += c * gloss24(max(dot(n, normalize(v + l)), 0.0));
            }
        }
        if (CAUSTICS) light += texture(uCausticTex, vCausticUv.xy).r * texture(uCausticTex, vCausticUv.zw).r * vLight.a;
        colour *= light;
        // A little gloss, and a rim of the water's light so shapes stand out of the murk.
        if (GLOSS) colour += shine * uShine.x;
        if (RIM && !SHINE_PER_VERTEX) {
            float rim = 1.0 - max(dot(n, v), 0.0);
            colour += uSurface2 * (rim * rim * rim * uShine.y);
        }
        if (SHINE_PER_VERTEX) colour += vShine;
    }
    colour += uEmission;
    if (ADDITIVE) {
        // Added light thins out with the fog and right in front of the eye, never tints the water.
        float dist = length(vWorld - uCamPos);
        float keep = clamp((dist - 1.0) / 5.0, 0.0, 1.0);
        if (FOG_LINEAR || FOG_EXP) keep *= FOG_PER_VERTEX ? vFog.a : 1.0 - fogAmount(dist);
        fragColor = vec4(colour, albedo.a * keep);
        return;
    }
    if (FOG_LINEAR || FOG_EXP) {
        if (FOG_PER_VERTEX)
            colour = colour * vFog.a + vFog.rgb;
        else
            colour = mix(colour, vFog.rgb, fogAmount(length(vWorld - uCamPos)));
    }
    fragColor = vec4(colour, albedo.a);
}
)";

// The water is smooth across the screen, so it is found per vertex of a coarse grid and only
// passed on per pixel (a software rasteriser shades every pixel the background covers).
constexpr int kSkyColumns = 32, kSkyRows = 18;  // given to the shader as constants
// Builds its grid from gl_VertexID alone. Vertex 200 is corner 2 of cell 33, which lies in column
// 1 and row 1; that corner adds 1 to both, so the vertex sits at grid point (2, 2), in clip space
// about (-0.875, -0.778). The same point on the far plane, taken back through uInvViewProj, gives
// the direction of view for background(). With z and w both 1 the depth is 1.0, behind whatever
// the meshes wrote.
constexpr const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vColor;
void main() {
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    // Two triangles per cell: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = vec2(float(cell % kSkyColumns + cx) / float(kSkyColumns),
                  float(cell / kSkyColumns + cy) / float(kSkyRows)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vColor = background(normalize(far.xyz / far.w - uCamPos));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFs = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Positions start at the lower left corner with y up: uScale spreads them over 0..2, and taking
// away 1 gives clip space's -1..1. drawUi() and drawUpscaled() use different scales with this
// shader, so each has to set uScale before it draws.
constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos * uScale - 1.0, 0.0, 1.0);
}
)";

// Font atlases have one channel, so their red value is the glyph's coverage and thins only the
// alpha. Other textures, the offscreen picture among them, are multiplied by the vertex colour,
// which is why a white texture shows plain colour.
constexpr const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform int uAlphaTex;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uAlphaTex != 0 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// The smaller picture of the world scaled up to the window: a texel read per pixel and no more
// (the UI's textured program would tint it by white and choose between glyphs and pictures).
constexpr const char* kUpscaleFs = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() {
    fragColor = texture(uTex, vUv);
}
)";

// Most of the HUD is plain colour: no texture to sample.
constexpr const char* kUiColourFs = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Returns 0 once the driver's message is logged, so callers can test the name alone. GL cuts a
// message too long for the buffer and still ends it with a null.
GLuint compile(GLenum type, const std::string& src, const char* what) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("renderer: the ") + what + " shader did not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Needs a current context. Both stages are compiled before either result is tested, so a pair that
// is broken twice logs both messages. A result of 0 means no program: init() fails on it for the
// water and the UI, and surface() remembers it.
GLuint link(GlslDialect dialect, const ShaderProgramSource& src) {
    const char* what = src.name.c_str();
    GLuint v = compile(GL_VERTEX_SHADER, composeShader(dialect, src.vertex), what);
    GLuint f = compile(GL_FRAGMENT_SHADER, composeShader(dialect, src.fragment), what);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader that is still attached is only marked by this call and goes when the program is
    // deleted, so neither name has to be kept.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::error(std::string("renderer: the ") + what + " shaders did not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The next smaller mip level by a 2x2 box filter (an odd edge keeps its last texel). Done here
// rather than by glGenerateMipmap, which a software rasteriser answers by compiling code at start.
std::vector<unsigned char> halve(const unsigned char* src, int w, int h, int channels, int& nw, int& nh) {
    // Sizes round down but stay at least 1, so a 4x1 level gives 2x1 and then 1x1, where the loop
    // in mipChain() ends.
    nw = std::max(w / 2, 1);
    nh = std::max(h / 2, 1);
    std::vector<unsigned char> out(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) *
                                   static_cast<std::size_t>(channels));
    for (int y = 0; y < nh; ++y) {
        // The limit matters once a side is one texel long: with h = 1 both y0 and y1 are 0, so the
        // one row counts twice instead of the read running past the pixels.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < channels; ++c) {
                auto at = [&](int xx, int yy) {
                    return static_cast<int>(src[(static_cast<std::size_t>(yy) * static_cast<std::size_t>(w) +
                                                 static_cast<std::size_t>(xx)) *
                                                    static_cast<std::size_t>(channels) +
                                                static_cast<std::size_t>(c)]);
                };
                // The 2 added before the division rounds to nearest: 10, 10, 11 and 11 sum to 42
                // and give 44 / 4 = 11, where 42 / 4 would be cut to 10. Four texels of 255 give
                // 1022 / 4 = 255, so the byte cannot overflow.
                const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) +
                     static_cast<std::size_t>(x)) *
                        static_cast<std::size_t>(channels) +
                    static_cast<std::size_t>(c)] = static_cast<unsigned char>((sum + 2) / 4);
            }
        }
    }
    return out;
}

bool referenceSampling = false;

// The bound texture's filters for the levels of `chain` it holds.
void setSampling(const MipChain& chain, std::size_t levels) {
    GLint min = GL_LINEAR_MIPMAP_LINEAR, mag = GL_LINEAR;
    if (!referenceSampling && chain.flat)
        min = mag = GL_NEAREST;
    else if (!referenceSampling && levels <= 1)
        min = GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
}

// Levels [from, to) of the chain into the bound texture, which then samples up to level to - 1.
void uploadLevels(const MipChain& chain, std::size_t from, std::size_t to) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = chain.singleChannel ? GL_R8 : GL_RGBA8;
    const GLenum format = chain.singleChannel ? GL_RED : GL_RGBA;
    to = std::min(to, chain.levels.size());
    for (std::size_t mip = from; mip < to; ++mip) {
        const auto& l = chain.levels[mip];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(mip), internal, l.width, l.height, 0, format,
                     GL_UNSIGNED_BYTE, l.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                    static_cast<GLint>(std::max<std::size_t>(to, 1) - 1));
    setSampling(chain, to);
}

// A texture with the chain's first `levels` levels (all by default).
GLuint makeTexture(const MipChain& chain, std::size_t levels = std::numeric_limits<std::size_t>::max()) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    uploadLevels(chain, 0, levels);
    GLint wrap = chain.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

// The result is in the mesh's own units; drawMeshes() multiplies it by the model's scale to decide
// how the fog is worked out. A triangle with an index past the vertices is passed over, as are one
// or two indices left at the end, and a mesh without triangles gives 0.
float longestEdge(const Mesh& mesh) {
    float longest = 0.0f;
    const auto& idx = mesh.indices;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (std::max({idx[i], idx[i + 1], idx[i + 2]}) >= mesh.vertices.size()) continue;
        const Vec3 a = mesh.vertices[idx[i]].position, b = mesh.vertices[idx[i + 1]].position,
                   c = mesh.vertices[idx[i + 2]].position;
        longest = std::max({longest, glm::length(b - a), glm::length(c - b), glm::length(a - c)});
    }
    return longest;
}

// glm stores matrices column by column, the order GL reads, so no transpose is asked for and the
// 16 floats are taken from the first element on.
void setMat4(GLint loc, const Mat4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
}

// These are the inputs of background(), which the water's program and the surface programs share,
// so a mesh deep in the fog ends in the colour of the water behind it. The clear colour shows only
// with the gradient off and the fog mode at 0.
void setBackgroundUniforms(GLint gradient, GLint fogMode, GLint fogColor, GLint deep, GLint surface,
                           GLint clear, const Vec4& clearColor) {
    const RenderSettings& rs = RenderSettings::current();
    glUniform1i(gradient, rs.waterGradient ? 1 : 0);
    glUniform1i(fogMode, static_cast<int>(rs.fogMode));
    glUniform3f(fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(deep, rs.deepColor.r, rs.deepColor.g, rs.deepColor.b);
    glUniform3f(surface, rs.surfaceColor.r, rs.surfaceColor.g, rs.surfaceColor.b);
    glUniform4f(clear, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
}

}  // namespace

// Asks the driver once per name and keeps the answer, even a -1 for a uniform the program does not
// use. GL ignores glUniform calls on location -1, which lets one run of calls serve programs built
// from different parts. The locations hold for this id only, so a program linked anew needs an
// empty table.
GLint GlRenderer::Program::at(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (!ready_) return;
    releaseOffscreen();
    for (auto& [p, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [n, t] : textures_) glDeleteTextures(1, &t);
    for (GLuint* t : {&fontTexture_, &titleTexture_, &iconTexture_})
        if (*t) glDeleteTextures(1, t);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteSamplers(2, firstLevelSamplers_);
    for (auto& [features, p] : surfaces_) glDeleteProgram(p.id);
    glDeleteProgram(sky_.id);
    glDeleteProgram(ui_.id);
    glDeleteProgram(uiColour_.id);
    glDeleteProgram(upscale_.id);
}

ShaderProgramSource GlRenderer::surfaceProgram(std::uint32_t features, bool switched) {
    static constexpr std::array kSwitchNames{
        "TEXTURED",       "NOISE", "SHADED",   "SCENE_LIGHTS",  "POINT_LIGHTS",
        "GLOSS",          "RIM",   "CAUSTICS", "FOG_LINEAR",    "FOG_EXP",
        "FOG_PER_VERTEX", "SWAY",  "ADDITIVE", "VERTEX_LIGHTS", "SHINE_PER_VERTEX"};
    static_assert(kSwitchNames.size() == kSurfaceFeatureCount, "a name for every surface part");
    std::string name = "surface", defines;
    if (switched) {
        name += " switched";
    } else {
        for (std::uint32_t bit = 0; bit < kSurfaceFeatureCount; ++bit) {
            const bool on = (features & (1u << bit)) != 0;
            defines += std::string("#define ") + kSwitchNames[bit] + (on ? " true\n" : " false\n");
            if (on) name += std::string(" ") + kSwitchNames[bit];
        }
        const std::uint32_t pixelLights = surfacePixelLights(features),
                            dirLights = surfaceDirLights(features);
        defines += "#define PIXEL_LIGHTS " + std::to_string(pixelLights) + "\n#define DIR_LIGHTS " +
                   std::to_string(dirLights) + "\n";
        name += " pixel lights " + std::to_string(pixelLights) + " directional " + std::to_string(dirLights);
    }
    const std::string common = defines + kSurfaceSwitches + kBackgroundGlsl;
    return {name, common + kMeshVs, common + kMeshFs};
}

namespace {

// The water's program, the UI's, the UI's plain-colour one and the upscale. init() links only the
// UI's: until the first frame is on screen, the water with nothing in front of it is drawn by the UI
// program too (see drawWaterAsUi), and plain colour by the textured program from the white texture;
// the water's program is linked when a mesh first needs it or once that frame is on screen, the
// others once it is (the first frame is never scaled).
std::vector<ShaderProgramSource> startPrograms() {
    return {
        {"background",
         "const int kSkyColumns = " + std::to_string(kSkyColumns) +
             ";\nconst int kSkyRows = " + std::to_string(kSkyRows) + ";\n" + kBackgroundGlsl + kSkyVs,
         kSkyFs},
        {"UI", kUiVs, kUiFs},
        {"UI colour", kUiVs, kUiColourFs},
        {"upscale", kUiVs, kUpscaleFs},
    };
}

}  // namespace

std::vector<ShaderProgramSource> GlRenderer::shaderPrograms() {
    std::vector<ShaderProgramSource> out{surfaceProgram(0, true)};
    for (auto& p : startPrograms()) out.push_back(std::move(p));
    // Each part on its own, none, and all of them (with either fog).
    constexpr std::uint32_t kAll = (1u << kSurfaceFeatureCount) - 1;
    constexpr std::uint32_t kSomeLights = (4u << kSurfacePixelLightsShift) | (1u << kSurfaceDirLightsShift);
    constexpr std::uint32_t kMostLights = (8u << kSurfacePixelLightsShift) | (4u << kSurfaceDirLightsShift);
    for (std::uint32_t features :
         {0u, (kAll & ~kSurfaceFogLinear) | kSomeLights, (kAll & ~kSurfaceFogExp) | kMostLights,
          (kAll & ~kSurfaceFogLinear & ~kSurfaceFogPerVertex) | kSomeLights})
        out.push_back(surfaceProgram(features));
    for (std::uint32_t bit = 0; bit < kSurfaceFeatureCount; ++bit) out.push_back(surfaceProgram(1u << bit));
    return out;
}

MipChain GlRenderer::mipChain(int w, int h, const unsigned char* pixels, bool singleChannel, bool repeat) {
    MipChain chain;
    chain.singleChannel = singleChannel;
    chain.repeat = repeat;
    const int channels = singleChannel ? 1 : 4;
    const std::size_t texels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    chain.flat = texels > 0;
    for (std::size_t i = 1; i < texels && chain.flat; ++i)
        chain.flat = std::equal(pixels, pixels + channels, pixels + i * static_cast<std::size_t>(channels));
    chain.levels.push_back({w, h,
                            std::vector<unsigned char>(
                                pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                                     static_cast<std::size_t>(channels))});
    while (w > 1 || h > 1) {
        int nw = 0, nh = 0;
        std::vector<unsigned char> next = halve(chain.levels.back().pixels.data(), w, h, channels, nw, nh);
        w = nw;
        h = nh;
        chain.levels.push_back({w, h, std::move(next)});
    }
    return chain;
}

MipChain GlRenderer::fontAtlas(const Font& font) {
    return mipChain(Font::kAtlasSize, Font::kAtlasSize, font.atlas().data(), true, false);
}

namespace {

// The round pictures are clamped at their edges; the others repeat.
bool repeats(const std::string& name) {
    return name != "circle" && name != "rings";
}

}  // namespace

MipChain GlRenderer::proceduralTexture(const std::string& name) {
    // How the HUD may draw the picture, worked out here, off the frame that first shows it.
    ProceduralTextures::middle(name);
    TextureImage img = ProceduralTextures::make(name, name == "white" ? 4 : ProceduralTextures::kPictureSize);
    return mipChain(img.width, img.height, img.rgba.data(), false, repeats(name));
}

// The complete set, all made before init(): full chains replace the one-level atlases from
// prepareUiAssets(), and the procedural textures are added by name. Clearing firstFrameFirst tells
// init() that no smaller levels are left to ask for.
RendererAssets GlRenderer::prepareAssets() {
    RendererAssets a = prepareUiAssets();
    a.firstFrameFirst = false;
    for (auto [font, atlas] : {std::pair{a.body, &a.bodyAtlas}, std::pair{a.title, &a.titleAtlas},
                               std::pair{a.icons, &a.iconAtlas}})
        if (font) *atlas = fontAtlas(*font);
    for (const auto& name : ProceduralTextures::names())
        a.textures.emplace_back(name, proceduralTexture(name));
    return a;
}

RendererAssets GlRenderer::prepareUiAssets() {
    RendererAssets a;
    traceStartup("assets: start");
    a.body = Font::shared();
    a.title = Font::title();
    a.icons = Font::icons();
    traceStartup("assets: fonts laid out");
    // The full-size level only, straight from the font (the fonts live as long as the game): the
    // others are made and uploaded after the first frame.
    auto atlas = [](const Font* f) {
        MipChain c;
        c.singleChannel = true;
        if (f) c.levels.push_back({Font::kAtlasSize, Font::kAtlasSize, {}, f->atlas().data()});
        return c;
    };
    a.bodyAtlas = atlas(a.body);
    a.titleAtlas = atlas(a.title);
    a.iconAtlas = atlas(a.icons);
    a.firstFrameFirst = true;
    return a;
}

bool GlRenderer::init(GlslDialect dialect) {
    return init(dialect, prepareAssets());
}

bool GlRenderer::init(GlslDialect dialect, RendererAssets assets) {
    // The first frame needs only the water and the UI: each surface program is linked for the first
    // mesh that needs it, the meshes' textures wait for their first use or finishStartup().
    dialect_ = dialect;
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        softwareRasteriser_ = isSoftwareRasteriser(name);
    stagedFlushes_ = softwareRasteriser_;
    GLint depthKind = GL_NONE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &depthKind);
    windowDepth_ = depthKind != GL_NONE;
    ui_.id = link(dialect, startPrograms()[1]);
    if (!ui_.id) return false;
    traceStartup("renderer: programs linked");
    font_ = assets.body;
    titleFont_ = assets.title;
    iconFont_ = assets.icons;
    // The textures wait in the workshop; for a first frame, so do the atlases' smaller levels.
    std::vector<std::string> names = ProceduralTextures::names();
    for (auto [font, texture, atlas] : {std::tuple{font_, &fontTexture_, &assets.bodyAtlas},
                                        std::tuple{titleFont_, &titleTexture_, &assets.titleAtlas},
                                        std::tuple{iconFont_, &iconTexture_, &assets.iconAtlas}}) {
        if (!font) continue;
        *texture = makeTexture(*atlas);
        if (!assets.firstFrameFirst) continue;
        std::string name = "font atlas " + std::to_string(*texture);
        names.insert(names.begin(), name);  // first: the menus' text is drawn from them
        atlasLevels_.emplace(std::move(name), std::pair{*texture, font});
    }
    workshop_ = std::make_unique<TextureWorkshop>(names, [atlases = atlasLevels_](const std::string& name) {
        auto it = atlases.find(name);
        return it != atlases.end() ? fontAtlas(*it->second.second) : proceduralTexture(name);
    });
    for (auto& [name, chain] : assets.textures) workshop_->put(name, std::move(chain));
    traceStartup("renderer: font atlases uploaded");
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    glGenSamplers(2, firstLevelSamplers_);
    for (int repeat : {0, 1}) {
        const GLuint sampler = firstLevelSamplers_[repeat];
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glSamplerParameteri(sampler, axis, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
    ready_ = true;
    return true;
}

void GlRenderer::setReferenceSampling(bool on) {
    referenceSampling = on;
    UiDrawList::setWholePictures(on);
}

// Searches the whole string, because drivers put further details around the name. The match minds
// upper and lower case, and a name not listed counts as hardware.
bool GlRenderer::isSoftwareRasteriser(std::string_view name) {
    for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer",
                                  "Software Renderer", "GDI Generic", "Basic Render Driver"})
        if (name.find(soft) != std::string_view::npos) return true;
    return false;
}

void GlRenderer::finishStartup() {
    if (!ready_) return;
    workshop_->start();
    started_ = true;
    skyProgram();
    // Refused, the textured program goes on drawing plain colour (link() has said why).
    if (!uiColour_.id) uiColour_.id = link(dialect_, startPrograms()[2]);
    // The first frame is drawn at full size; the world is scaled up from the second on.
    if (!upscale_.id) upscale_.id = link(dialect_, startPrograms()[3]);
}

// Makes GL calls, so it runs on the thread that holds the context. Finished chains come back by
// name: one found in atlasLevels_ completes a texture already in use, and another becomes a new
// entry in textures_.
void GlRenderer::uploadFinishedTextures() {
    if (!ready_ || !started_) return;
    for (auto& [name, chain] : workshop_->takeFinished()) {
        auto atlas = atlasLevels_.find(name);
        if (atlas == atlasLevels_.end()) {
            textures_[name] = uploadTexture(chain);
            continue;
        }
        // An atlas's smaller levels, beside the full-size one the first frame drew with.
        GLint bound = 0;
        // This reads the binding of the active texture unit, the same one that the bind below
        // changes.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, atlas->second.first);
        // Starting at 1 leaves the full-size level alone. The call also raises the texture's
        // highest level, and from then on small text is filtered from the smaller ones.
        uploadLevels(chain, 1, chain.levels.size());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        // An atlas is completed once. The workshop's function looks in its own copy, so it does
        // not miss the entry.
        atlasLevels_.erase(atlas);
    }
}

// drawMeshes() depends on this: it calls texture() while unit 2 holds the caustics or unit 0 the
// last main texture, and a first upload in the middle of the pass must not take their place.
GLuint GlRenderer::uploadTexture(const MipChain& chain) {
    // Uploading binds the new texture; whatever the active unit held stays bound there.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint t = makeTexture(chain);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return t;
}

// Looks among the uploaded textures, then asks the workshop and uploads what it gives, and falls
// back to white last. A name found in neither is not stored, so it is asked for again at each
// call. The call to itself ends after one step, because a missing white returns 0.
GLuint GlRenderer::texture(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    if (workshop_) {
        if (std::optional<MipChain> chain = workshop_->take(name))
            return textures_[name] = uploadTexture(*chain);
    }
    return name == "white" ? 0 : texture("white");  // unknown names draw untextured
}

GlRenderer::Program* GlRenderer::surface(std::uint32_t features) {
    auto it = surfaces_.find(features);
    if (it != surfaces_.end()) return it->second.id ? &it->second : nullptr;
    // A program the driver refused stays in the table, empty, so it is not tried again (link()
    // has said why); its draws fall back to the reference, or the world stays water behind the UI.
    Program& p = surfaces_[features];
    ++stats_.programsLinked;
    p.id = link(dialect_, surfaceProgram(features, features == kSwitchedSurface));
    return p.id ? &p : nullptr;
}

// The table is keyed by address, and the weak owner tells whether an entry still belongs to this
// mesh without keeping the mesh alive. The contents are sent again only when revision differs, so
// code that edits a mesh in place has to change it, or the old shape stays on screen. The mesh
// must not be null.
GlRenderer::GpuMesh* GlRenderer::upload(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        if (it->second.owner.lock() == mesh) {
            GpuMesh& g = it->second;
            if (g.revision != mesh->revision) {
                // Rebuilt in place: new contents for the same buffers.
                glBindVertexArray(g.vao);
                glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                             mesh->vertices.data(), GL_DYNAMIC_DRAW);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                             mesh->indices.data(), GL_DYNAMIC_DRAW);
                glBindVertexArray(0);
                g.count = static_cast<GLsizei>(mesh->indices.size());
                // A rebuilt mesh may have larger triangles, and the choice between fog per vertex
                // and per pixel rests on this length.
                g.longestEdge = longestEdge(*mesh);
                g.revision = mesh->revision;
            }
            return &g;
        }
        // The address was reused by a new mesh: build it afresh.
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
    }
    GpuMesh g;
    g.owner = mesh;
    g.revision = mesh->revision;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    // The index buffer's binding is part of the vertex array, so it is made while g.vao is bound;
    // a draw then needs the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    // Locations 0 to 3 repeat the layout lines of kMeshVs: position, normal, uv and colour.
    // Strides and offsets are taken from Vertex, so its members may change places without a change
    // here.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Unbound so that a later bind of another index buffer does not end up in this mesh's vertex
    // array.
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(mesh->indices.size());
    g.longestEdge = longestEdge(*mesh);
    return &(meshes_[mesh.get()] = g);
}

// At 60 frames a second the sweep comes every 5 seconds. A mesh dropped in between keeps its GPU
// memory until then, unless upload() meets a new mesh at the same address first.
void GlRenderer::collectGarbage() {
    // Meshes nobody holds any more, every few seconds.
    if (++frame_ % 300 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        // erase() hands back the next entry, which is why the loop has no step of its own.
        it = meshes_.erase(it);
    }
}

// Without a main camera the active one of lowest depth is taken, and on equal depth the strict
// comparison keeps the one met first. The result is null when there is none, which renderClear()
// and render() both allow for.
Camera* GlRenderer::chooseCamera(World& world) {
    if (Camera* c = Camera::main()) return c;
    Camera* best = nullptr;
    world.forEachObject(
        [&](GameObject& o) {
            for (auto* c : o.getComponents<Camera>())
                if (c->isActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
        },
        false);
    return best;
}

// Clears whichever framebuffer is bound, so render() binds the offscreen one first. Without a
// camera the picture becomes black.
void GlRenderer::renderClear(World& world, int width, int height) {
    if (!ready_) return;
    glViewport(0, 0, width, height);
    Camera* cam = chooseCamera(world);
    Vec4 c = cam ? cam->backgroundColor : Vec4(0, 0, 0, 1);
    glClearColor(c.r, c.g, c.b, 1.0f);
    // glClear obeys the depth mask. With writes off, the last frame's depth would stay and hide
    // parts of the new one.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Kept within the size of the shader's arrays. With fitted shading, lights of a surface beyond
// this number still reach it, but per vertex.
void GlRenderer::setPixelLights(int count) {
    pixelLights_ = std::clamp(count, 0, kMaxPointLights);
}

// 0.1 becomes 0.25 and 3 becomes 1. NaN is caught first, because clamp() would let it through. At
// full size the offscreen buffers are freed at once; for a smaller scale the next render() makes
// them.
void GlRenderer::setRenderScale(float scale) {
    renderScale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
    if (renderScale_ >= 1.0f) releaseOffscreen();
}

bool GlRenderer::bindOffscreen(int width, int height) {
    if (offscreen_.fbo && offscreen_.width == width && offscreen_.height == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen_.fbo);
        return true;
    }
    releaseOffscreen();
    glGenFramebuffers(1, &offscreen_.fbo);
    // The colour is a texture, so the upscale is a draw by the UI's program, already built. On the
    // desktop it is asked for in the order blue, green, red, alpha: Mesa's software rasteriser then
    // stores it as the window does and scales it up by its own rectangle path, at well under half
    // the cost of its general one (its filtering rounds differently, by a step or two at most).
    glGenTextures(1, &offscreen_.color);
    glBindTexture(GL_TEXTURE_2D, offscreen_.color);
    if (dialect_ == GlslDialect::Desktop330)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenRenderbuffers(1, &offscreen_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, offscreen_.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, offscreen_.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, offscreen_.depth);
    offscreen_.width = width;
    offscreen_.height = height;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::error(
        "renderer: the driver refuses a picture of the world's own to draw into; drawing "
        "straight into the window at full size");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    releaseOffscreen();
    renderScale_ = 1.0f;
    offscreenRefused_ = true;  // not asked again every frame
    return false;
}

void GlRenderer::releaseOffscreen() {
    // A zero fbo stands for having no buffers at all, so a second call does nothing. The reset at
    // the end brings back that state.
    if (!offscreen_.fbo) return;
    glDeleteFramebuffers(1, &offscreen_.fbo);
    glDeleteTextures(1, &offscreen_.color);
    glDeleteRenderbuffers(1, &offscreen_.depth);
    offscreen_ = {};
}

void GlRenderer::render(World& world, int width, int height) {
    if (!ready_) return;
    stats_ = {};
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The world at the render scale; the UI always at the window's size.
    int worldW = width, worldH = height;
    if (renderScale_ < 1.0f) {
        worldW = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * renderScale_)));
        worldH = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * renderScale_)));
    }
    Camera* cam = chooseCamera(world);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    InView seen;
    if (cam) seen = inView(world, *cam, aspect);
    // A window without depth of its own takes the world as a finished picture, copied at full size.
    const bool ownPicture = worldW != width || worldH != height || (!windowDepth_ && !seen.noMeshes());
    const bool scaled = ownPicture && !offscreenRefused_ && bindOffscreen(worldW, worldH);
    if (!scaled) worldW = width, worldH = height;
    renderClear(world, worldW, worldH);
    if (cam) drawMeshes(world, *cam, aspect, world.realTime(), seen);
    // Laid out and uploaded while the rasteriser still draws the world, which the upscale waits for.
    const UiDrawList ui = UiDrawList::build(UiFonts{font_, titleFont_, iconFont_});
    uploadUi(ui, scaled);
    if (scaled) {
        drawUpscaled(width, height);
        // Its pixels are shaded while this thread hands over the UI.
        if (stagedFlushes_) glFlush();
    }
    drawUi(ui, width, height, scaled ? kUpscaleVertices : 0);
    collectGarbage();
}

GlRenderer::InView GlRenderer::inView(World& world, Camera& cam, float aspect) {
    const Frustum frustum(cam.projectionMatrix(aspect) * cam.drawnViewMatrix());
    InView seen;
    world.forEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components()) {
                if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
                    if (!r->drawable()) continue;
                    if (!frustum.intersects(r->worldBounds())) {
                        ++stats_.meshesCulled;
                        continue;
                    }
                    (r->material.transparent || r->material.additive ? seen.transparent : seen.opaque)
                        .push_back(r);
                } else if (auto* l = dynamic_cast<Light*>(c.get())) {
                    if (l->shining()) seen.lights.push_back(l);
                }
            }
        },
        false);
    return seen;
}

// The smaller picture of the world over the whole window, filtered, by the UI's textured program: a
// blit of a different size would have the driver build a program of its own on the first frame.
void GlRenderer::drawUpscaled(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Refused, the UI's textured program scales it up (the same pixels, at a little more cost).
    Program& p = upscale_.id ? upscale_ : ui_;
    glUseProgram(p.id);
    glUniform2f(p.at("uScale"), 2.0f, 2.0f);  // 0..1 onto the window
    glUniform1i(p.at("uTex"), 0);
    if (&p == &ui_) glUniform1i(ui_.at("uAlphaTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, offscreen_.color);
    glBindVertexArray(uiVao_);
    glDrawArrays(GL_TRIANGLES, 0, kUpscaleVertices);  // the quad uploadUi put first
    glBindVertexArray(0);
}

bool GlRenderer::skyProgram() {
    // Refused, it is not tried again (link() has said why): the water behind meshes is the clear
    // colour, and with nothing in front of it the UI program goes on drawing it.
    if (!skyTried_) {
        skyTried_ = true;
        sky_.id = link(dialect_, startPrograms()[0]);
    }
    return sky_.id != 0;
}

// The water's colours worked out here for the corners of the same grid the water's program uses,
// then drawn through the UI program in the UI's own state: a first frame of menus needs no other
// program, and the driver generates no code for another draw. Opaque (alpha 1), the blending
// leaves exactly the colour.
void GlRenderer::drawWaterAsUi(const Mat4& invViewProj, Vec3 camPos, const Vec4& clearColor) {
    const RenderSettings& rs = RenderSettings::current();
    auto background = [&](Vec3 dir) -> Vec3 {
        if (!rs.waterGradient) return rs.fogMode != FogMode::Off ? rs.fogColor : Vec3(clearColor);
        auto smooth = [](float e0, float e1, float x) {
            const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
            return t * t * (3.0f - 2.0f * t);
        };
        if (dir.y < 0.0f) return glm::mix(rs.fogColor, rs.deepColor, smooth(0.0f, 0.8f, -dir.y));
        return glm::mix(rs.fogColor, rs.surfaceColor, smooth(0.0f, 0.9f, dir.y));
    };
    std::vector<Vec4> corner(static_cast<std::size_t>((kSkyColumns + 1) * (kSkyRows + 1)));
    std::vector<Vec2> at(corner.size());
    for (int y = 0; y <= kSkyRows; ++y) {
        for (int x = 0; x <= kSkyColumns; ++x) {
            const Vec2 unit(static_cast<float>(x) / static_cast<float>(kSkyColumns),
                            static_cast<float>(y) / static_cast<float>(kSkyRows));
            const Vec4 far = invViewProj * Vec4(unit * 2.0f - 1.0f, 1.0f, 1.0f);
            const auto i = static_cast<std::size_t>(y * (kSkyColumns + 1) + x);
            at[i] = unit;
            corner[i] = Vec4(background(glm::normalize(Vec3(far) / far.w - camPos)), 1.0f);
        }
    }
    std::vector<UiVertex> v;
    v.reserve(static_cast<std::size_t>(kSkyColumns * kSkyRows * 6));
    for (int cy = 0; cy < kSkyRows; ++cy) {
        for (int cx = 0; cx < kSkyColumns; ++cx) {
            // Two triangles per cell, as the water's program makes them.
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}) {
                const auto i = static_cast<std::size_t>((cy + dy) * (kSkyColumns + 1) + cx + dx);
                v.push_back({at[i], Vec2(0.0f), corner[i]});
            }
        }
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_.id);
    glUniform2f(ui_.at("uScale"), 2.0f, 2.0f);  // 0..1 onto the picture
    glUniform1i(ui_.at("uTex"), 0);
    glUniform1i(ui_.at("uAlphaTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture("white"));
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Drawn after the opaque meshes at the far plane, so the depth test skips every pixel they cover.
void GlRenderer::drawBackground(const Mat4& invViewProj, Vec3 camPos, const Vec4& clearColor, double) {
    if (!skyProgram()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id);
    setMat4(sky_.at("uInvViewProj"), invViewProj);
    glUniform3f(sky_.at("uCamPos"), camPos.x, camPos.y, camPos.z);
    setBackgroundUniforms(sky_.at("uGradient"), sky_.at("uFogMode"), sky_.at("uFogColor"), sky_.at("uDeep"),
                          sky_.at("uSurface"), sky_.at("uClear"), clearColor);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawMeshes(World& world, Camera& cam, float aspect, double time, InView& seen) {
    const RenderSettings& rs = RenderSettings::current();
    Mat4 viewProj = cam.projectionMatrix(aspect) * cam.drawnViewMatrix();
    Vec3 camPos = cam.transform().position();
    ++meshFrame_;
    std::vector<MeshRenderer*>&opaque = seen.opaque, &transparent = seen.transparent;
    std::vector<Light*>& lights = seen.lights;

    if (seen.noMeshes()) {
        // Nothing in front of the water: before its own program is linked, the UI's draws it.
        if (sky_.id)
            drawBackground(glm::inverse(viewProj), camPos, cam.backgroundColor, time);
        else
            drawWaterAsUi(glm::inverse(viewProj), camPos, cam.backgroundColor);
        return;
    }
    Vec3 dirDir[kMaxDirLights], dirColor[kMaxDirLights], pointPos[kMaxPointLights];
    Vec4 pointColor[kMaxPointLights], pointSpot[kMaxPointLights];
    int dirs = 0, points = 0;
    // The lights whose reach comes nearest the camera first: they light most of what is seen (the
    // headlight's long cone before a far lamp, the flash beside the camera before both).
    auto reachFromCamera = [&](const Light* l) {
        return glm::length(l->transform().position() - camPos) -
               (l->type == LightType::Directional ? 0.0f : 0.5f * l->range);
    };
    std::stable_sort(lights.begin(), lights.end(),
                     [&](Light* a, Light* b) { return reachFromCamera(a) < reachFromCamera(b); });
    float spotCos[kMaxPointLights];  // cosine of each spot's half angle, -2 for a point light
    for (Light* l : lights) {
        Vec3 col = l->color * l->intensity;
        if (l->type == LightType::Directional) {
            if (dirs == kMaxDirLights) continue;
            dirDir[dirs] = l->transform().forward();
            dirColor[dirs++] = col;
        } else {
            if (points == kMaxPointLights) continue;
            pointPos[points] = l->transform().position();
            if (l->type == LightType::Spot) {
                // Full light inside the inner 35 % of the cone's rim, none outside it.
                const float c = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
                const float scale = 1.0f / (0.35f * (1.0f - c));
                spotCos[points] = c;
                pointSpot[points] = Vec4(l->transform().forward() * scale, -c * scale);
            } else {
                spotCos[points] = -2.0f;
                pointSpot[points] = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
            }
            pointColor[points++] = Vec4(col, l->range);
        }
    }
    const Vec3 rim = glm::mix(rs.fogColor, rs.surfaceColor, 0.6f);
    const float causticTime = static_cast<float>(std::fmod(time, 1000.0));

    // The frame's uniforms, once per program and frame, when a draw first uses it.
    GLuint current = 0;
    auto use = [&](Program& p) {
        if (p.id != current) {
            glUseProgram(p.id);
            current = p.id;
        }
        if (p.frame == meshFrame_) return;
        p.frame = meshFrame_;
        p.lights = ~0u;
        setMat4(p.at("uViewProj"), viewProj);
        glUniform3f(p.at("uCamPos"), camPos.x, camPos.y, camPos.z);
        glUniform3f(p.at("uAmbient"), rs.ambient.r, rs.ambient.g, rs.ambient.b);
        glUniform3f(p.at("uFogParams"), rs.fogStart, rs.fogEnd, rs.fogDensity);
        setBackgroundUniforms(p.at("uGradient"), p.at("uFogMode"), p.at("uFogColor"), p.at("uDeep"),
                              p.at("uSurface"), p.at("uClear"), cam.backgroundColor);
        glUniform3f(p.at("uSurface2"), rim.r, rim.g, rim.b);
        glUniform3f(p.at("uCausticParams"), rs.causticsScale, rs.causticsStrength, causticTime);
        glUniform2f(p.at("uCausticFade"), kCausticsFadeEnd, 1.0f / (kCausticsFadeEnd - kCausticsFadeStart));
        glUniform1i(p.at("uDirCount"), dirs);
        if (dirs) {
            glUniform3fv(p.at("uDirDir"), dirs, &dirDir[0][0]);
            glUniform3fv(p.at("uDirColor"), dirs, &dirColor[0][0]);
        }
        glUniform1i(p.at("uMainTex"), 0);
        glUniform1i(p.at("uNoiseTex"), 1);
        glUniform1i(p.at("uCausticTex"), 2);
    };
    // Each mesh gets only the point lights whose reach touches its bounds; most get none.
    // A spot reaches only what its cone touches: the bounds' sphere seen from the light must come
    // within the half angle of its axis.
    auto lightMaskFor = [&](const Bounds& b) {
        std::uint32_t mask = 0;
        const Vec3 centre = b.center();
        const float radius = glm::length(b.max - b.min) * 0.5f;
        for (int i = 0; i < points; ++i) {
            const Vec3 nearest = glm::clamp(pointPos[i], b.min, b.max);
            const Vec3 d = nearest - pointPos[i];
            if (glm::dot(d, d) >= pointColor[i].w * pointColor[i].w) continue;
            if (spotCos[i] > -1.0f) {
                const Vec3 toCentre = centre - pointPos[i];
                const float dist = glm::length(toCentre);
                if (dist > radius) {
                    const Vec3 axis = glm::normalize(Vec3(pointSpot[i]));
                    const float angle = std::acos(std::clamp(glm::dot(toCentre, axis) / dist, -1.0f, 1.0f));
                    if (angle - std::asin(radius / dist) >= std::acos(spotCos[i])) continue;
                }
            }
            mask |= 1u << i;
        }
        return mask;
    };
    const std::uint32_t everyLight = (1u << points) - 1u;
    // The lights are in order of nearness to the camera, so the first ones a surface gets are
    // those it shows most; they are shaded per pixel, the others per vertex.
    const int perPixel = fittedShading_ ? pixelLights_ : kMaxPointLights;
    auto pixelCount = [&](std::uint32_t mask) { return std::min(std::popcount(mask), perPixel); };
    auto useLights = [&](Program& p, std::uint32_t mask) {
        if (mask == p.lights) return;
        p.lights = mask;
        Vec3 pos[kMaxPointLights];
        Vec4 col[kMaxPointLights], spot[kMaxPointLights];
        int n = 0;
        for (int i = 0; i < points; ++i)
            if (mask & (1u << i)) {
                pos[n] = pointPos[i];
                spot[n] = pointSpot[i];
                col[n++] = Vec4(Vec3(pointColor[i]), 1.0f / std::max(pointColor[i].w, 0.001f));
            }
        glUniform1i(p.at("uPointCount"), pixelCount(mask));
        glUniform1i(p.at("uPointTotal"), n);
        if (n) {
            glUniform3fv(p.at("uPointPos"), n, &pos[0][0]);
            glUniform4fv(p.at("uPointColor"), n, &col[0][0]);
            glUniform4fv(p.at("uPointSpot"), n, &spot[0][0]);
        }
    };
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, texture("caustics"));
    // From the nearest mip level only: a moving pattern hides the step between levels, and it
    // costs half the texel reads of blending two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);  // the engine's faces wind clockwise seen from the front
    glCullFace(GL_BACK);

    const GLuint white = texture("white");
    const std::uint32_t fog = rs.fogMode == FogMode::Linear        ? kSurfaceFogLinear
                              : rs.fogMode == FogMode::Exponential ? kSurfaceFogExp
                                                                   : 0u;
    // How fast the fog thickens with distance, at its steepest from `nearest` on: linear fog at one
    // rate up to its end and not at all past it, exponential fog the more slowly the farther.
    auto fogRateFrom = [&](float nearest) {
        if (rs.fogMode == FogMode::Linear)
            return nearest < rs.fogEnd ? 1.0f / std::max(rs.fogEnd - rs.fogStart, 0.001f) : 0.0f;
        const float density = std::max(rs.fogDensity, 0.0f);
        return density * std::exp(-density * nearest);
    };
    bool additiveBlend = false;
    auto nearestDistance = [&](const Bounds& b) {
        return glm::length(glm::clamp(camPos, b.min, b.max) - camPos);
    };
    // The parts of a surface that its material and mesh fix; the lights and caustics that reach it
    // are added per draw.
    auto kindOf = [&](MeshRenderer* r, const GpuMesh& g, const Mat4& model, float nearest) {
        const Material& m = r->material;
        SurfaceKind k;
        k.pass = m.additive ? 2 : m.transparent ? 1 : 0;
        k.mainTex = m.texture(Material::kMainTex).empty() ? white : texture(m.texture(Material::kMainTex));
        const std::string& noise = m.texture(Material::kNoiseTex);
        std::uint32_t features = fog;
        if (m.sway != 0.0f && r->mesh->bounds.max.y > 0.0f) features |= kSurfaceSway;
        if (m.additive) features |= kSurfaceAdditive;
        if (k.mainTex != white) features |= kSurfaceTextured;
        if (!noise.empty()) {
            features |= kSurfaceNoise;
            k.noiseTex = texture(noise);
        }
        if (!m.unlit) {
            features |= kSurfaceShaded;
            if (rs.rim * m.rim > 0.0f) features |= kSurfaceRim;
            if (r->castsLight) {
                features |= kSurfaceSceneLights | static_cast<std::uint32_t>(dirs) << kSurfaceDirLightsShift;
                k.lit = true;
                k.glossy = rs.specular * m.specular > 0.0f;
            }
        }
        if (fittedShading_) {
            // Across a triangle the fog found per vertex strays from the true amount by at most the
            // rate times half the longest edge; below a few percent it cannot be seen. The rate is
            // the steepest over the surface's distances, so far away even wide cells qualify.
            const float stretch = std::max(
                {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
            if (fog && fogRateFrom(nearest) * g.longestEdge * stretch < 0.14f)
                features |= kSurfaceFogPerVertex;
        }
        k.features = features;
        if (k.lit) k.lights = std::min(perPixel, std::max(sceneLights_, points));
        return k;
    };
    // With `pixel` lights shaded per pixel. Once the per-pixel share is full the program also
    // takes any lights past it per vertex (a loop that runs no times when there are none), so a
    // surface needs one program fewer as lights come and go.
    auto featuresWith = [&](const SurfaceKind& k, int pixel, bool caustics) {
        std::uint32_t features = k.features;
        if (!k.lit) return features;
        features |= static_cast<std::uint32_t>(pixel) << kSurfacePixelLightsShift;
        if (pixel > 0) features |= kSurfacePointLights;
        if (pixel == perPixel) features |= kSurfaceVertexLights;
        if (k.glossy && (dirs || pixel > 0)) features |= kSurfaceGloss;
        if (caustics) features |= kSurfaceCaustics;
        return features;
    };
    // Far enough that the fog has taken most of a surface, its triangles cover a few pixels each and
    // what its gloss and rim add is a small share of the picture: those are found per vertex, and
    // so is the fog. Not where a lamp reaches it (its gloss needs the view per pixel).
    auto fogLeft = [&](float nearest) {
        if (rs.fogMode == FogMode::Linear)
            return 1.0f - std::clamp((nearest - rs.fogStart) / std::max(rs.fogEnd - rs.fogStart, 0.001f),
                                     0.0f, 1.0f);
        return std::exp(-std::max(rs.fogDensity, 0.0f) * nearest);
    };
    auto shineFarOff = [&](std::uint32_t features) {
        return fittedShading_ && fog && (features & kSurfaceShaded) && !(features & kSurfacePointLights) &&
               (features & (kSurfaceGloss | kSurfaceRim));
    };
    auto farShine = [&](std::uint32_t features) {
        return features | kSurfaceShinePerVertex | kSurfaceFogPerVertex;
    };
    // The fitted program, or the reference running every part the surface could use, each adding
    // nothing when idle (with the bits it is to switch on).
    auto programFor = [&](std::uint32_t& features) -> Program* {
        if (fittedShading_)
            if (Program* p = surface(features)) return p;
        features |= kSurfaceTextured;
        if (features & kSurfaceShaded) features |= kSurfaceRim;
        if (features & kSurfaceSceneLights) features |= kSurfacePointLights | kSurfaceGloss;
        return surface(kSwitchedSurface);
    };
    // Every program a kind of surface may need, drawn once where nothing shows (past the far
    // plane) in the pass's state and with its textures, so the driver builds them all now.
    Mat4 unseen(0.0f);
    unseen[3] = Vec4(0.0f, 0.0f, 2.0f, 1.0f);
    auto warm = [&](const SurfaceKind& k, const GpuMesh& g) {
        if (!started_ || g.count < 3 || !warmed_.insert(k).second) return;
        ++stats_.surfacesWarmed;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, k.mainTex);
        if (k.noiseTex) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, k.noiseTex);
        }
        glBindVertexArray(g.vao);
        for (int pixel = 0; pixel <= k.lights; ++pixel)
            for (bool caustics : {false, true}) {
                if (caustics && !(k.lit && rs.caustics)) continue;
                std::uint32_t features = featuresWith(k, pixel, caustics);
                Program* p = programFor(features);
                if (!p) continue;
                use(*p);
                setMat4(p->at("uViewProj"), unseen);
                p->frame = ~0u;  // its first real draw sets the frame's view again
                glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
            }
        // And as it is drawn far away.
        if (std::uint32_t features = featuresWith(k, 0, false); shineFarOff(features)) {
            features = farShine(features);
            if (Program* p = programFor(features)) {
                use(*p);
                setMat4(p->at("uViewProj"), unseen);
                p->frame = ~0u;
                glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
            }
        }
    };
    // Each pass's blending and depth writes.
    auto passState = [&](int pass) {
        if (pass == 0) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            return;
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, pass == 2 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    };
    if (started_ && (warmedWorld_ != &world || warmedLoad_ != world.sceneLoadCount())) {
        warmedWorld_ = &world;
        warmedLoad_ = world.sceneLoadCount();
        // Everything the scene may show: what is live, what is switched off, what its templates
        // will spawn.
        std::vector<MeshRenderer*> all;
        sceneLights_ = 0;
        std::vector<GameObject*> stack;
        for (const auto& o : world.roots()) stack.push_back(o.get());
        for (const auto& o : world.templates()) stack.push_back(o.get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            for (auto& c : o->components()) {
                if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->mesh)
                    all.push_back(r);
                else if (auto* l = dynamic_cast<Light*>(c.get()); l && l->type != LightType::Directional)
                    ++sceneLights_;
            }
            for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
        }
        for (int pass = 0; pass < 3; ++pass) {
            passState(pass);
            for (MeshRenderer* r : all)
                for (const MeshRef* mesh : {&r->mesh, &r->farMesh}) {
                    if (!*mesh) continue;
                    GpuMesh* g = upload(*mesh);
                    // Near and far: past some distance the fog may be found per vertex instead.
                    const Mat4 model = r->transform().localToWorldMatrix();
                    for (float nearest : {0.0f, std::numeric_limits<float>::infinity()}) {
                        const SurfaceKind k = kindOf(r, *g, model, nearest);
                        if (k.pass == pass) warm(k, *g);
                    }
                }
        }
        passState(0);
    }
    auto draw = [&](MeshRenderer* r) {
        const Material& m = r->material;
        const Bounds bounds = r->worldBounds();
        const float nearest = nearestDistance(bounds);
        GpuMesh* g = upload(r->shownAt(nearest));
        const Mat4 model = r->transform().localToWorldMatrix();
        const Vec2 shine(rs.specular * m.specular, rs.rim * m.rim);
        const SurfaceKind kind = kindOf(r, *g, model, nearest);
        const std::uint32_t lightMask = !kind.lit ? 0u : fittedShading_ ? lightMaskFor(bounds) : everyLight;
        const bool caustics = kind.lit && rs.caustics && (!fittedShading_ || nearest < kCausticsFadeEnd);
        // What this surface shows decides which program draws it.
        std::uint32_t features = featuresWith(kind, pixelCount(lightMask), caustics);
        if (shineFarOff(features) && fogLeft(nearest) <= kFarShineFog) features = farShine(features);
        if (m.additive != additiveBlend) {
            additiveBlend = m.additive;
            glBlendFunc(GL_SRC_ALPHA, additiveBlend ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        warm(kind, *g);
        Program* p = programFor(features);
        if (!p) return;
        use(*p);
        glUniform1i(p->at("uFeatures"), static_cast<GLint>(features));
        useLights(*p, lightMask);
        setMat4(p->at("uModel"), model);
        setMat4(p->at("uNormalMat"), Mat4(glm::transpose(glm::inverse(glm::mat3(model)))));
        glUniform4f(p->at("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(p->at("uEmission"), m.emission.r, m.emission.g, m.emission.b);
        glUniform2f(p->at("uShine"), shine.x, shine.y);
        if (features & kSurfaceSway)
            glUniform3f(p->at("uSway"), m.sway, 1.0f / r->mesh->bounds.max.y, causticTime);
        if (features & kSurfaceTextured) {
            Vec2 ms = m.textureScale(Material::kMainTex), mo = m.textureOffset(Material::kMainTex);
            glUniform4f(p->at("uMainST"), ms.x, ms.y, mo.x, mo.y);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, kind.mainTex);
        }
        if (features & kSurfaceNoise) {
            Vec2 ns = m.textureScale(Material::kNoiseTex), no = m.textureOffset(Material::kNoiseTex);
            glUniform4f(p->at("uNoiseST"), ns.x, ns.y, no.x, no.y);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, kind.noiseTex);
        }
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
        ++stats_.meshesDrawn;
        stats_.trianglesDrawn += g->count / 3;
    };
    // Opaque nearest first, so the depth test turns away hidden pixels before they are shaded.
    auto distanceTo = [&](MeshRenderer* r) { return glm::length(r->worldBounds().center() - camPos); };
    std::vector<std::pair<float, MeshRenderer*>> byDistance;
    byDistance.reserve(opaque.size());
    for (MeshRenderer* r : opaque) byDistance.emplace_back(distanceTo(r), r);
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    const std::size_t opaqueCount = byDistance.size();
    for (std::size_t i = 0; i < opaqueCount; ++i) {
        draw(byDistance[i].second);
        // A hand-over at each stage's end but the last (the frame's own flush ends that one).
        if (stagedFlushes_ && i + 1 < opaqueCount &&
            (i + 1) * kFlushStages / opaqueCount != i * kFlushStages / opaqueCount)
            glFlush();
    }

    drawBackground(glm::inverse(viewProj), camPos, cam.backgroundColor, time);
    current = 0;
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // Transparent last, farthest first, reading depth without writing it.
    std::sort(transparent.begin(), transparent.end(), [&](MeshRenderer* a, MeshRenderer* b) {
        return glm::length(a->worldBounds().center() - camPos) >
               glm::length(b->worldBounds().center() - camPos);
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (MeshRenderer* r : transparent) draw(r);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::uploadUi(const UiDrawList& list, bool upscaleQuad) {
    uiVertices_.clear();
    if (upscaleQuad) {
        // The smaller picture of the world over the whole window (0..1 onto it), in uv too.
        for (Vec2 p : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 0), Vec2(1, 1), Vec2(0, 1)})
            uiVertices_.push_back({p, p});
    }
    for (const auto& b : list.batches())
        uiVertices_.insert(uiVertices_.end(), b.vertices.begin(), b.vertices.end());
    stats_.uiVertices = static_cast<int>(uiVertices_.size()) - (upscaleQuad ? kUpscaleVertices : 0);
    // A triangle far outside the window, for readying the textured program (see drawUi).
    if (started_ && !uiReady_)
        for (int i = 0; i < 3; ++i) uiVertices_.push_back({Vec2(-1e6f, -1e6f + static_cast<float>(i))});
    if (uiVertices_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)),
                 uiVertices_.data(), GL_STREAM_DRAW);
}

void GlRenderer::drawUi(const UiDrawList& list, int width, int height, GLint first) {
    if (list.batches().empty()) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float s = UiRect::canvasScale(width, height);
    const Vec2 scale(2.0f * s / static_cast<float>(width), 2.0f * s / static_cast<float>(height));
    for (Program* p : {&uiColour_, &ui_}) {
        if (!p->id) continue;
        glUseProgram(p->id);
        glUniform2f(p->at("uScale"), scale.x, scale.y);
    }
    glUniform1i(ui_.at("uTex"), 0);
    GLuint current = ui_.id;
    auto useUi = [&](Program& p) {
        if (p.id == current) return;
        glUseProgram(p.id);
        current = p.id;
    };
    glBindVertexArray(uiVao_);
    glActiveTexture(GL_TEXTURE0);
    if (started_ && !uiReady_) {
        // The driver builds the textured program's code for each kind of picture it samples (the
        // first frame's text samples only the glyph atlases): for a repeating and a clamped one of
        // the pictures' size and mip levels now, out of sight, not when one first shows mid-play
        // (a first hit's vignette cost a 30 ms frame).
        uiReady_ = true;
        useUi(ui_);
        glUniform1i(ui_.at("uAlphaTex"), 0);
        const auto unseen = static_cast<GLint>(uiVertices_.size()) - 3;
        for (const char* picture : {"vignette", "circle"}) {
            glBindTexture(GL_TEXTURE_2D, texture(picture));
            glDrawArrays(GL_TRIANGLES, unseen, 3);
            glBindSampler(0, firstLevelSamplers_[repeats(picture) ? 1 : 0]);
            glDrawArrays(GL_TRIANGLES, unseen, 3);
            glBindSampler(0, 0);
        }
    }
    for (const auto& b : list.batches()) {
        bool glyphs = UiDrawList::isGlyphTexture(b.texture);
        GLuint atlas = b.texture == UiDrawList::kTitleFontTexture  ? titleTexture_
                       : b.texture == UiDrawList::kIconFontTexture ? iconTexture_
                                                                   : fontTexture_;
        const bool plain = !glyphs && (b.texture.empty() || texture(b.texture) == texture("white"));
        GLuint sampler = 0;
        if (plain && uiColour_.id) {
            useUi(uiColour_);
        } else {
            useUi(ui_);
            glUniform1i(ui_.at("uAlphaTex"), glyphs ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, glyphs ? atlas : texture(b.texture));
            if (!glyphs && !plain) sampler = pictureSampler(b, s);
            if (sampler) glBindSampler(0, sampler);
        }
        glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(b.vertices.size()));
        if (sampler) glBindSampler(0, 0);
        first += static_cast<GLint>(b.vertices.size());
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// A picture drawn nowhere smaller than its texels is magnified at every pixel, where its mipmapped
// sampling reads the first level only: a sampler of that level alone reads the same texels
// without working out a level per pixel (a third of a full-screen vignette's cost on a software
// rasteriser). 0 where the picture's own sampling is needed.
GLuint GlRenderer::pictureSampler(const UiBatch& batch, float pixelsPerUnit) const {
    const auto& names = ProceduralTextures::names();
    if (referenceSampling || batch.texture == "white" ||
        std::find(names.begin(), names.end(), batch.texture) == names.end())
        return 0;
    const auto texels = static_cast<float>(ProceduralTextures::kPictureSize);
    for (std::size_t i = 0; i + 2 < batch.vertices.size(); i += 3) {
        const UiVertex* t = &batch.vertices[i];
        const Vec2 e1 = (t[1].position - t[0].position) * pixelsPerUnit;
        const Vec2 e2 = (t[2].position - t[0].position) * pixelsPerUnit;
        const Vec2 f1 = (t[1].uv - t[0].uv) * texels, f2 = (t[2].uv - t[0].uv) * texels;
        const float det = e1.x * e2.y - e1.y * e2.x;
        if (std::abs(det) < 1e-6f) continue;  // covers no pixel
        // Texels per pixel across and up the screen; their sum bounds the step along either.
        const Vec2 alongX = (f1 * e2.y - f2 * e1.y) / det, alongY = (f2 * e1.x - f1 * e2.x) / det;
        if (std::abs(alongX.x) + std::abs(alongX.y) > 1.0f || std::abs(alongY.x) + std::abs(alongY.y) > 1.0f)
            return 0;
    }
    return firstLevelSamplers_[repeats(batch.texture) ? 1 : 0];
}

// Returns width * height RGBA pixels, top row first. When the renderer is not ready the buffer
// comes back filled with zeros.
std::vector<unsigned char> GlRenderer::readPixels(int width, int height) {
    std::vector<unsigned char> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (!ready_ || px.empty()) return px;
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer holds the drawn frame until it is presented; after the swap its contents are
    // undefined, so the read has to come first.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows start at the bottom; images start at the top.
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows from both ends towards the middle: with a height of 5, rows 0 and 4, then 1 and
    // 3, while row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(y * row),
                         px.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         px.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return px;
}

}  // namespace ts
