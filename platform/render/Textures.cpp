/*
 * Loads sprite images from disk into OpenGL textures and keeps each result by name, failures
 * included. A lookup first stores a copy of the one-pixel white texture under the name and
 * replaces it only once a file has been found, checked, decoded and uploaded, so callers get
 * something drawable either way. Construction, loading and destruction issue GL calls and need the
 * context current.
 */
#include "platform/render/Textures.h"

#include <cctype>

#include <stb/stb_image.h>

#include "engine/Log.h"

namespace platform::render {

namespace {

constexpr int kMaxSide = 8192;

// Subfolders such as "ui/arrow" pass; a leading slash and ".." do not, even inside a word like
// "a..b".
bool validName(const std::string& n) {
    if (n.empty() || n.front() == '/' || n.find("..") != std::string::npos) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '/' || c == '.'))
            return false;
    return true;
}

}  // namespace

TextureCache::TextureCache(std::filesystem::path contentRoot, engine::Log& log)
    : root_(std::move(contentRoot)), log_(log) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_.id = upload(1, 1, white);
}

TextureCache::~TextureCache() {
    // Entries that were not found share white_'s id, which is deleted once, below.
    for (auto& [name, t] : sprites_)
        if (t.found) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_.id);
}

GLuint TextureCache::upload(int width, int height, const std::uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

const Texture& TextureCache::sprite(const std::string& name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    Texture& t = sprites_[name];
    t = white_;
    t.found = false;
    if (!validName(name)) {
        log_.warn("sprite \"" + name + "\" is not a name inside content/sprites; drawn plain");
        return t;
    }
    std::filesystem::path file;
    for (const char* ext : {".png", ".jpg"}) {
        std::error_code ec;
        if (std::filesystem::exists(root_ / "sprites" / (name + ext), ec)) {
            file = root_ / "sprites" / (name + ext);
            break;
        }
    }
    if (file.empty()) {
        log_.warn("no sprite '" + name + "': neither sprites/" + name + ".png nor sprites/" + name +
                  ".jpg exists; drawn plain");
        return t;
    }
    int w = 0, h = 0, channels = 0;
    // stbi_info reads only the header, so an oversized image is refused before its pixels are
    // decoded.
    if (!stbi_info(file.c_str(), &w, &h, &channels) || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        log_.warn("sprite '" + name + "': " + file.string() + " is not a readable image up to " +
                  std::to_string(kMaxSide) + " pixels a side; drawn plain");
        return t;
    }
    stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        log_.warn("sprite '" + name + "': " + file.string() + ": " + stbi_failure_reason() + "; drawn plain");
        return t;
    }
    t.id = upload(w, h, pixels);
    t.width = w;
    t.height = h;
    t.found = true;
    stbi_image_free(pixels);
    return t;
}

}  // namespace platform::render
