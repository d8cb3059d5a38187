#pragma once
// Shader bodies are written once and given the header of the GL they run on: desktop OpenGL 3.3
// core, or OpenGL ES 3.00 (phones, and --gles on the desktop).
#include <string>
#include <string_view>

namespace ts {

enum class GlslDialect { Desktop330, Es300 };

// "#version 330 core", or "#version 300 es" followed by the default precisions ES needs before
// the first declaration (a fragment shader has none for float of its own); then the body.
std::string composeShader(GlslDialect dialect, std::string_view body);

const char* dialectName(GlslDialect dialect);

}  // namespace ts
