#pragma once
// Sprite textures by name, from sprites/NAME.png (or .jpg) of the content
// folder, loaded on first use. A sprite that is missing or unreadable is
// reported once and drawn as plain white, so its colour still shows.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"

namespace engine {
class Log;
}

namespace platform::render {

struct Texture {
    GLuint id = 0;
    int width = 1;
    int height = 1;
    bool found = false;  // false: the white stand-in
};

class TextureCache {
public:
    TextureCache(std::filesystem::path contentRoot, engine::Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const Texture& sprite(const std::string& name);
    const Texture& white() const { return white_; }

    // An RGBA texture from pixels (rows from the top), linear filtering, clamped.
    static GLuint upload(int width, int height, const std::uint8_t* rgba);

private:
    std::filesystem::path root_;
    engine::Log& log_;
    Texture white_;
    std::unordered_map<std::string, Texture> sprites_;
};

}  // namespace platform::render
