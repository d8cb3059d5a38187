// Every shader program the renderer links, composed for each dialect and checked by the
// reference compiler (glslangValidator, from Debian's glslang-tools), with no context needed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/ShaderSource.h"

namespace ts {

// Stays outside the unnamed namespace so that googletest's lookup by argument type can find it.
inline void PrintTo(GlslDialect d, std::ostream* os) {
    *os << dialectName(d);
}

namespace {

namespace fs = std::filesystem;

// The code stays -1 if the tool could not be started or did not exit normally, so 0 can only mean
// that it ran and accepted the file.
struct Checked {
    int code = -1;
    std::string output;
};

Checked validate(const fs::path& file) {
    // The quotes keep a path with spaces in one piece, and 2>&1 is needed because popen() reads
    // standard output only.
    std::string cmd = "glslangValidator '" + file.string() + "' 2>&1";
    Checked r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.output += buf.data();
    // pclose() waits for the tool and returns a wait status, not the exit code: an exit with 1
    // typically arrives as 256 and has to be unpacked.
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class ShaderDialectTest : public ::testing::TestWithParam<GlslDialect> {
protected:
    void SetUp() override {
        // A missing tool fails the test instead of skipping it, so the shaders cannot go unchecked
        // unnoticed. The process id in the folder's name keeps parallel runs apart.
        if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0)
            FAIL() << "glslangValidator is missing: install glslang-tools (bash scripts/setup.sh test)";
        dir = fs::temp_directory_path() / ("tideshift-glsl-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(ShaderDialectTest, EveryProgramCompilesForItsDialect) {
    const GlslDialect dialect = GetParam();
    for (const auto& program : GlRenderer::shaderPrograms()) {
        // The stage comes from the file's extension.
        for (const auto& [ext, body] :
             {std::pair{".vert", program.vertex}, std::pair{".frag", program.fragment}}) {
            fs::path file = dir / (program.name + ext);
            // The unnamed stream is closed at the end of this statement, so the whole text is on
            // disk before the validator opens it.
            std::ofstream(file) << composeShader(dialect, body);
            Checked r = validate(file);
            EXPECT_EQ(r.code, 0) << program.name << ext << " as " << dialectName(dialect) << ":\n"
                                 << r.output;
        }
    }
}

TEST_P(ShaderDialectTest, AFragmentShaderWithoutPrecisionIsCaughtUnderEs) {
    // The check itself must tell the two dialects apart, or it proves nothing about ES.
    fs::path file = dir / "bare.frag";
    // GLSL ES gives fragment shaders no default precision for floats, so the same lines are an
    // error there and valid on the desktop.
    std::ofstream(file) << (GetParam() == GlslDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n")
                        << "out vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    Checked r = validate(file);
    if (GetParam() == GlslDialect::Es300)
        EXPECT_NE(r.code, 0) << r.output;
    else
        EXPECT_EQ(r.code, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Dialects, ShaderDialectTest,
                         ::testing::Values(GlslDialect::Desktop330, GlslDialect::Es300),
                         [](const auto& info) {
                             return info.param == GlslDialect::Es300 ? "Es300" : "Gl330";
                         });

}  // namespace
}  // namespace ts
