// Writes the game's icon as a PNG of the given size: the window's icon, for
// desktops that want a bitmap beside the SVG.
#include <cstdio>
#include <string>

#include <stb/stb_image_write.h>

#include "platform/window/Icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon SIZE FILE.png\n");
        return 2;
    }
    const int size = std::stoi(argv[1]);
    const auto pixels = platform::window::iconPixels(size);
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
