// Writes the game's icon as PNG files for the desktop's icon theme.
//   make_icons OUTDIR SIZE...   writes OUTDIR/SIZExSIZE/apps/tideshift.png for each size
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/AppIcon.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons OUTDIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        // Text that is no number becomes 0 in atoi and is refused here too. Sizes are handled in
        // order, so icons written before a bad one stay on disk.
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "make_icons: size %s is not from 8 to 1024\n", argv[i]);
            return 2;
        }
        std::string s = std::to_string(size);
        std::filesystem::path dir = std::filesystem::path(argv[1]) / (s + "x" + s) / "apps";
        std::filesystem::create_directories(dir);
        ts::TextureImage img = ts::drawAppIcon(size);
        std::string file = (dir / "tideshift.png").string();
        // Four bytes per pixel, rows packed without padding: size 48 has 192 bytes a row and needs
        // 9216 in img.rgba. A zero return means the write failed.
        if (!stbi_write_png(file.c_str(), size, size, 4, img.rgba.data(), size * 4)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
