#pragma once
// How a surface looks: colour, emission, named texture slots with offsets and scales, and flags.
// The renderer knows the slots "_MainTex" (multiplies the colour) and "_NoiseTex" (modulates it).
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Types.h"

namespace ts {

struct TextureSlot {
    std::string texture;  // name of a procedural texture; empty samples white
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
};

struct Material {
    inline static const std::string kMainTex = "_MainTex";
    inline static const std::string kNoiseTex = "_NoiseTex";

    Vec4 color{1.0f};
    Vec3 emission{0.0f};
    bool transparent = false;  // blended, drawn after the opaque pass
    bool unlit = false;        // ignores lights and fog shading of the surface (still fogged by distance)
    bool doubleSided = false;
    // Adds its colour to what lies behind (light shafts, specks catching the light); with
    // distance and right in front of the camera it fades to nothing. Drawn with the blended.
    bool additive = false;
    // How far (world units) the top of the mesh sways in the current; its base stays put. Drawn
    // only: colliders and transforms never move.
    float sway = 0.0f;
    float specular = 1.0f;  // times the scene's gloss
    float rim = 1.0f;       // times the scene's edge light that lifts shapes out of the murk
    std::map<std::string, TextureSlot, std::less<>> textures;

    void setTexture(std::string_view slot, std::string texture) {
        textures[std::string(slot)].texture = std::move(texture);
    }
    const std::string& texture(std::string_view slot = kMainTex) const;
    // Sets the offset of a slot even before a texture is assigned to it.
    void setTextureOffset(std::string_view slot, Vec2 offset) { textures[std::string(slot)].offset = offset; }
    Vec2 textureOffset(std::string_view slot) const;
    void setTextureScale(std::string_view slot, Vec2 scale) { textures[std::string(slot)].scale = scale; }
    Vec2 textureScale(std::string_view slot) const;
    void setMainTextureOffset(Vec2 offset) { setTextureOffset(kMainTex, offset); }
    Vec2 mainTextureOffset() const { return textureOffset(kMainTex); }

    static Material colored(Vec4 c) {
        Material m;
        m.color = c;
        return m;
    }
};

inline const std::string& Material::texture(std::string_view slot) const {
    static const std::string kNone;
    auto it = textures.find(slot);
    return it != textures.end() ? it->second.texture : kNone;
}
inline Vec2 Material::textureOffset(std::string_view slot) const {
    auto it = textures.find(slot);
    return it != textures.end() ? it->second.offset : Vec2(0.0f);
}
inline Vec2 Material::textureScale(std::string_view slot) const {
    auto it = textures.find(slot);
    return it != textures.end() ? it->second.scale : Vec2(1.0f);
}

}  // namespace ts
