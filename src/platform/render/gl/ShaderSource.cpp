#include "platform/render/gl/ShaderSource.h"

namespace ts {

std::string composeShader(GlslDialect dialect, std::string_view body) {
    std::string s;
    if (dialect == GlslDialect::Desktop330) {
        s = "#version 330 core\n";
    } else {
        // Both stages get the same precisions so a uniform shared between them agrees.
        s = "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
    }
    s += body;
    return s;
}

const char* dialectName(GlslDialect dialect) {
    return dialect == GlslDialect::Desktop330 ? "GLSL 3.30 core" : "GLSL ES 3.00";
}

}  // namespace ts
