#pragma once
// Screen drawing through Dear ImGui's draw lists and fonts: the canvases' widgets
// in hierarchy order (images as rounded rectangles or sprites, labels in DejaVu
// Sans, buttons and toggles with their pressed and disabled looks, scroll views
// clipped to their viewport), and the primitives the overlays draw with. ImGui
// is used as a drawing library only; its windows and input are never used.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Types.h"
#include "platform/render/Gl.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace engine {
class Engine;
class Component;
class Log;
}  // namespace engine

namespace platform::render {

class TextureCache;

// Pixels, origin at the bottom left (the engine's screen space).
struct PixelRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    bool contains(const engine::Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Where the font comes from: content/fonts/DejaVuSans.ttf, then the system's copy.
std::filesystem::path findUiFont(const std::filesystem::path& contentRoot);

class UiPainter {
public:
    // The look of a pressed or disabled button, as a tint of its image.
    static constexpr float kPressedShade = 0.78f;
    static constexpr float kDisabledAlpha = 0.5f;

    UiPainter(bool gles, const std::filesystem::path& contentRoot, TextureCache& textures, engine::Log& log);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // A frame of `width` x `height` pixels; end() draws it into the bound framebuffer.
    void begin(int width, int height);
    void end();

    // Every active canvas, by sort order then hierarchy order. `pressed` are the
    // handlers (buttons, held controls) a pointer holds down.
    void drawCanvases(engine::Engine& engine, const std::vector<const engine::Component*>& pressed);

    // --- Primitives, in pixels with the origin at the bottom left ---
    void fillRect(const PixelRect& r, const engine::Color& c, float rounding = 0.f);
    void strokeRect(const PixelRect& r, const engine::Color& c, float rounding, float thickness);
    void image(const PixelRect& r, GLuint texture, const engine::Color& tint);
    // Text wrapped to the box's width (no wrapping for a width of 0), aligned in the box.
    void text(std::string_view text, const PixelRect& box, float pixelSize, const engine::Color& c, HAlign h, VAlign v,
              bool wrap = true);
    // Width and height the text takes at a size, wrapped to `wrapWidth` (0: not wrapped).
    engine::Vec2 measure(std::string_view text, float pixelSize, float wrapWidth = 0.f);
    void pushClip(const PixelRect& r);
    void popClip();

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasDejaVu() const { return dejaVu_; }

private:
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    ImFont* fontFor(float pixelSize) const;
    std::vector<Line> layout(std::string_view text, ImFont* font, float pixelSize, float wrapWidth) const;
    void render();

    bool gles_;
    TextureCache& textures_;
    engine::Log& log_;
    ImGuiContext* context_ = nullptr;
    ImDrawList* list_ = nullptr;
    std::vector<char> fontData_;
    std::vector<ImFont*> fonts_;  // by baked size, smallest first
    bool dejaVu_ = false;
    GLuint fontTexture_ = 0;
    Program program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    int width_ = 1, height_ = 1;
    bool inFrame_ = false;
};

}  // namespace platform::render
