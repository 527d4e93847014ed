/*
 * Turns the engine's canvases and the overlays' shapes into ImGui draw commands, then draws those
 * with its own OpenGL program. A frame runs from begin() through primitives and drawCanvases() to
 * end(); outside it list_ is null and the drawing calls return at once. Shapes arrive with y
 * running up and are flipped as they are recorded. They share one draw list, so later shapes cover
 * earlier ones. The constructor, end(), sprite loading and the destructor need the GL context
 * current.
 */
#include "platform/render/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/render/Shaders.h"
#include "platform/render/Textures.h"

namespace platform::render {

using engine::Vec2;

namespace {

// Baked sizes of the font; text in between is drawn from the next size up, scaled.
constexpr float kBakedSizes[] = {15.f, 24.f, 38.f, 60.f, 96.f};
// DejaVu Sans spans 1.164 em from its ascent to its descent; ImGui sizes fonts by that span.
constexpr float kEmToPixels = 1.164f;

// Clamping comes first because a channel above 255 would spill into its neighbour's bits in the
// packed word. 0.5 gives 127.5 and rounds to 128.
ImU32 packColor(const engine::Color& c) {
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// Checks the length and the four-byte signature only. An empty buffer fails, so a font file that
// is absent or cannot be opened also leads to ImGui's built-in font.
bool looksLikeFont(const std::vector<char>& d) {
    if (d.size() < 12) return false;
    const auto u = [&](std::size_t i) { return static_cast<unsigned char>(d[i]); };
    return (u(0) == 0 && u(1) == 1 && u(2) == 0 && u(3) == 0) || std::string(d.data(), 4) == "true" ||
           std::string(d.data(), 4) == "OTTO";
}

// Keeps climbing after a match, so the result is the outermost canvas, enabled or not, or null
// when there is none.
engine::Canvas* rootCanvasOf(const engine::Object& o) {
    engine::Canvas* found = nullptr;
    for (const engine::Object* p = &o; p; p = p->parent())
        if (auto* c = p->getComponent<engine::Canvas>()) found = c;
    return found;
}

// A widget's corners on screen, possibly rotated or skewed. box() is the upright rectangle around
// them and matches the shape itself only when axisAligned() holds.
struct Corners {
    Vec2 q[4];  // bottom left, top left, top right, bottom right; pixels from the bottom left
    Vec2 lo() const { return glm::min(glm::min(q[0], q[1]), glm::min(q[2], q[3])); }
    Vec2 hi() const { return glm::max(glm::max(q[0], q[1]), glm::max(q[2], q[3])); }
    PixelRect box() const {
        const Vec2 a = lo(), b = hi();
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // Each side may lean by less than half a pixel. A quarter turn fails, since q[0] and q[1] then
    // differ in x, and is drawn as a quad.
    bool axisAligned() const {
        return std::fabs(q[0].x - q[1].x) < 0.5f && std::fabs(q[0].y - q[3].y) < 0.5f &&
               std::fabs(q[2].x - q[3].x) < 0.5f && std::fabs(q[1].y - q[2].y) < 0.5f;
    }
};

// Takes widget corners from world space through the canvas's local space to pixels. It holds a
// reference, so it must not outlive the canvas.
struct CanvasMap {
    const engine::Canvas& canvas;
    engine::Mat4 toCanvas{1.f};
    bool ok = false;
    explicit CanvasMap(const engine::Canvas& c) : canvas(c) {
        const engine::Mat4& m = c.transform().localToWorld();
        // A canvas scaled to zero on an axis has no inverse; ok stays false and drawCanvases()
        // skips it.
        ok = std::fabs(glm::determinant(m)) > 1e-12f;
        if (ok) toCanvas = glm::inverse(m);
    }
    Corners corners(const engine::RectTransform& r) const {
        Corners out;
        const auto w = r.worldCorners();
        for (int i = 0; i < 4; ++i) {
            const engine::Vec3 local = engine::Vec3(toCanvas * engine::Vec4(w[static_cast<std::size_t>(i)], 1.f));
            out.q[i] = canvas.canvasToScreen({local.x, local.y});
        }
        return out;
    }
};

// Relies on TextAlign counting row by row, three to a row, in the order of HAlign and VAlign: 5
// gives 5 % 3 = 2, Right, and 5 / 3 = 1, Middle. Reordering one of these enums breaks the casts.
void alignmentOf(engine::TextAlign a, HAlign& h, VAlign& v) {
    const int i = static_cast<int>(a);
    h = static_cast<HAlign>(i % 3);
    v = static_cast<VAlign>(i / 3);
}

// Judges by the lead byte alone: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte counts as
// one, so the caller still moves forward. With a cut-off character the length can reach past the
// text, and the caller must clamp it.
std::size_t utf8Length(const char* p) {
    const auto c = static_cast<unsigned char>(*p);
    return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
}

}  // namespace

// The first regular file wins. Passing an error_code makes an inaccessible path count as not found
// instead of throwing; the result is empty when no candidate exists.
std::filesystem::path findUiFont(const std::filesystem::path& contentRoot) {
    std::error_code ec;
    for (const std::filesystem::path& p : {contentRoot / "fonts" / "DejaVuSans.ttf",
                                           std::filesystem::path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                                           std::filesystem::path("/usr/share/fonts/TTF/DejaVuSans.ttf"),
                                           std::filesystem::path("/usr/share/fonts/dejavu/DejaVuSans.ttf")})
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

UiPainter::UiPainter(bool gles, const std::filesystem::path& contentRoot, TextureCache& textures, engine::Log& log)
    : gles_(gles), textures_(textures), log_(log), program_("ui", shaders::kUiVertex, shaders::kUiFragment, gles) {
    // Another ImGui context may be current; it is put back at the end of the constructor.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The flag lets ImGui split a large list into commands with a vertex offset, which render()
    // passes to glDrawElementsBaseVertex. GLES 3.0 lacks that call, so there the offsets must stay
    // zero, and 16-bit indices then reach only 65536 vertices per list.
    if (!gles) io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

    const std::filesystem::path fontFile = findUiFont(contentRoot);
    if (!fontFile.empty()) {
        std::ifstream in(fontFile, std::ios::binary);
        fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (looksLikeFont(fontData_)) {
        // fonts_ is filled in the order of kBakedSizes because fontFor() uses one index for both.
        // fontData_ must not be reallocated from here on, as the atlas points into it.
        for (const float size : kBakedSizes) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;  // the painter keeps the bytes
            cfg.OversampleH = size <= 24.f ? 2 : 1;
            cfg.OversampleV = 1;
            fonts_.push_back(io.Fonts->AddFontFromMemoryTTF(fontData_.data(), static_cast<int>(fontData_.size()), size,
                                                            &cfg, io.Fonts->GetGlyphRangesDefault()));
        }
        dejaVu_ = true;
    } else {
        log_.warn(
            "no DejaVu Sans (install fonts-dejavu-core, or put fonts/DejaVuSans.ttf in the content "
            "folder): "
            "labels use ImGui's built-in font");
        fonts_.push_back(io.Fonts->AddFontDefault());
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // This call bakes the atlas, so the fonts have to be added before it.
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Rows are w bytes with no padding; the default alignment of 4 would skew the atlas whenever w
    // is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One channel of coverage, read as white with that alpha, so text and sprites share a shader.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    glBindTexture(GL_TEXTURE_2D, 0);
    // ImGui carries the GL texture name as an opaque id, and render() casts it back to bind it.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
    // Frees the CPU copy, so pixels must not be read after this.
    io.Fonts->ClearTexData();

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the attribute layout and the index buffer binding.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    ImGui::SetCurrentContext(previous ? previous : context_);
}

// The context owns the font atlas and goes first; fontData_, which the atlas points into, is a
// member and is released after this body.
UiPainter::~UiPainter() {
    glDeleteTextures(1, &fontTexture_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    if (ImGui::GetCurrentContext() == context_) ImGui::SetCurrentContext(nullptr);
    ImGui::DestroyContext(context_);
}

// A size of zero, as from a minimised window, becomes 1 because the projection divides by both
// sides.
void UiPainter::begin(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width_), float(height_));
    // ImGui needs a positive time step; nothing drawn here depends on its value.
    io.DeltaTime = 1.f / 60.f;
    ImGui::NewFrame();
    list_ = ImGui::GetBackgroundDrawList();
    inFrame_ = true;
}

// ImGui::Render() has to finish the frame before render() reads its draw data. Without a matching
// begin() this does nothing.
void UiPainter::end() {
    if (!inFrame_) return;
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    render();
    list_ = nullptr;
    inFrame_ = false;
}

// Takes the smallest baked size that is at least 90% of the request: 26 needs 23.4 and gets 24,
// slightly enlarged, while 30 needs 27 and gets 38. Beyond the largest size the last font is
// stretched.
ImFont* UiPainter::fontFor(float pixelSize) const {
    if (!dejaVu_) return fonts_.front();
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (kBakedSizes[i] >= pixelSize * 0.9f) return fonts_[i];
    return fonts_.back();
}

// Splits at newlines, then wraps each piece if wrap is positive. The lines point into the given
// text and must not outlive it. A trailing newline yields an empty last line, so "a\n" makes two.
std::vector<UiPainter::Line> UiPainter::layout(std::string_view text, ImFont* font, float size, float wrap) const {
    std::vector<Line> lines;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    const float scale = size / font->FontSize;
    while (p <= end) {
        const char* nl = std::find(p, end, '\n');
        const char* s = p;
        do {
            const char* eol = nl;
            if (wrap > 0.f) {
                // Wrapping wants the scale relative to the baked size, whereas CalcTextSizeA below
                // takes the pixel size itself.
                eol = font->CalcWordWrapPositionA(scale, s, nl, wrap);
                if (eol <= s && s < nl) eol = s + utf8Length(s);  // a word wider than the box still shows
                if (eol > nl) eol = nl;
            }
            // Trailing spaces and the \r of a CRLF are kept out of the width, or centred and
            // right-aligned lines would sit too far left.
            const char* trimmed = eol;
            while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\r')) --trimmed;
            lines.push_back({s, trimmed, font->CalcTextSizeA(size, FLT_MAX, 0.f, s, trimmed).x});
            // Spaces at the wrap point are dropped so the next line starts with its word; those
            // right after a newline are kept.
            s = eol;
            while (s < nl && *s == ' ') ++s;
        } while (s < nl);
        if (nl == end) break;
        p = nl + 1;
    }
    return lines;
}

// Shares fontFor() and layout() with text(), so both agree for the same size and wrap width. It
// does not use list_ and needs no open frame.
Vec2 UiPainter::measure(std::string_view text, float size, float wrap) {
    ImFont* font = fontFor(size);
    const auto lines = layout(text, font, size, wrap);
    float w = 0.f;
    for (const Line& l : lines) w = std::max(w, l.width);
    return {w, size * float(lines.size())};
}

// Text taller than its box is not cut: Top spills below, Bottom above, and Middle equally on both
// sides.
void UiPainter::text(std::string_view text, const PixelRect& box, float size, const engine::Color& c, HAlign h,
                     VAlign v, bool wrap) {
    if (!list_ || text.empty() || size < 1.f || c.a <= 0.f) return;
    ImFont* font = fontFor(size);
    const auto lines = layout(text, font, size, wrap ? box.width : 0.f);
    const float total = size * float(lines.size());
    // ImGui's y runs down from the top.
    const float top = float(height_) - (box.y + box.height);
    // With height_ 600 and a box at y 500, 40 high, top is 60. Two lines of size 15 total 30, so
    // Middle starts at 60 + 5 = 65.
    float y = v == VAlign::Top      ? top
              : v == VAlign::Middle ? top + (box.height - total) * 0.5f
                                    : top + box.height - total;
    const ImU32 col = packColor(c);
    for (const Line& l : lines) {
        const float x = h == HAlign::Left     ? box.x
                        : h == HAlign::Center ? box.x + (box.width - l.width) * 0.5f
                                              : box.x + box.width - l.width;
        // Whole pixel positions keep the glyphs sharp. An empty line draws nothing but still takes
        // up its height.
        if (l.end > l.begin) list_->AddText(font, size, ImVec2(std::round(x), std::round(y)), col, l.begin, l.end);
        y += size;
    }
}

// The radius is capped at half the shorter side: a 100 x 20 rectangle asked for 30 gets 10.
void UiPainter::fillRect(const PixelRect& r, const engine::Color& c, float rounding) {
    if (!list_ || c.a <= 0.f || r.width <= 0.f || r.height <= 0.f) return;
    const float top = float(height_) - (r.y + r.height);
    list_->AddRectFilled(ImVec2(r.x, top), ImVec2(r.x + r.width, top + r.height), packColor(c),
                         std::min(rounding, 0.5f * std::min(r.width, r.height)));
}

void UiPainter::strokeRect(const PixelRect& r, const engine::Color& c, float rounding, float thickness) {
    if (!list_ || c.a <= 0.f) return;
    const float top = float(height_) - (r.y + r.height);
    list_->AddRect(ImVec2(r.x, top), ImVec2(r.x + r.width, top + r.height), packColor(c),
                   std::min(rounding, 0.5f * std::min(r.width, r.height)), 0, thickness);
}

// Texture coordinate (0, 0) lands at the top left, which suits textures whose first row is the top
// one, as TextureCache::upload() expects.
void UiPainter::image(const PixelRect& r, GLuint texture, const engine::Color& tint) {
    if (!list_ || tint.a <= 0.f) return;
    const float top = float(height_) - (r.y + r.height);
    list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)), ImVec2(r.x, top),
                    ImVec2(r.x + r.width, top + r.height), ImVec2(0, 0), ImVec2(1, 1), packColor(tint));
}

// The final true intersects with the clip in force, so a nested clip cannot show anything outside
// its parent's. Each push needs its popClip() within the same frame.
void UiPainter::pushClip(const PixelRect& r) {
    if (!list_) return;
    const float top = float(height_) - (r.y + r.height);
    list_->PushClipRect(ImVec2(r.x, top), ImVec2(r.x + r.width, top + r.height), true);
}

void UiPainter::popClip() {
    if (list_) list_->PopClipRect();
}

// Walks each root canvas depth first, a parent before its children, so children paint over it.
void UiPainter::drawCanvases(engine::Engine& engine, const std::vector<const engine::Component*>& pressed) {
    if (!list_) return;
    std::vector<engine::Canvas*> roots;
    // Nested canvases are left out because the walk from their root reaches them; listing them too
    // would draw them twice.
    for (engine::Canvas* c : engine.world().findComponents<engine::Canvas>())
        if (c->isActiveAndEnabled() && rootCanvasOf(c->object()) == c) roots.push_back(c);
    // A stable sort keeps canvases of equal sortOrder in the order they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortOrder < b->sortOrder; });

    // The objects whose children a scroll view clips: its viewport, or the scroll view itself.
    std::unordered_set<const engine::Object*> clippers;
    for (engine::ScrollView* s : engine.world().findComponents<engine::ScrollView>())
        if (s->isActiveAndEnabled()) clippers.insert(s->viewport ? &s->viewport->object() : &s->object());
    const std::unordered_set<const engine::Component*> held(pressed.begin(), pressed.end());

    for (engine::Canvas* canvas : roots) {
        const CanvasMap map(*canvas);
        if (!map.ok) continue;
        const float canvasScale = canvas->scaleFactor();
        // The lambda receives itself as self in order to recurse.
        const auto walk = [&](const auto& self, const engine::Object& o) -> void {
            if (!o.activeInHierarchy()) return;
            // A disabled canvas hides everything beneath it, not just its own widgets.
            if (const auto* c = o.getComponent<engine::Canvas>(); c && !c->isActiveAndEnabled()) return;
            const auto* rect = o.getComponent<engine::RectTransform>();
            if (rect) {
                const Corners q = map.corners(*rect);
                // A button's or toggle's look follows its state.
                float shade = 1.f, alpha = 1.f;
                // The state is gathered in a pass of its own because a Button may come after the
                // Image it tints in the component list.
                for (const auto& comp : o.components()) {
                    if (!comp->isActiveAndEnabled()) continue;
                    const auto* b = dynamic_cast<const engine::Button*>(comp.get());
                    const auto* t = dynamic_cast<const engine::Toggle*>(comp.get());
                    if ((b && !b->interactable) || (t && !t->interactable)) {
                        shade = kPressedShade;
                        alpha = kDisabledAlpha;
                    } else if (held.count(comp.get())) {
                        shade = kPressedShade;  // a button under a pointer, or a held driving control
                    }
                }
                for (const auto& comp : o.components()) {
                    if (!comp->isActiveAndEnabled()) continue;
                    if (const auto* img = dynamic_cast<const engine::Image*>(comp.get())) {
                        engine::Color c = img->color;
                        c.r *= shade, c.g *= shade, c.b *= shade, c.a *= alpha;
                        // Leaving here also spares an invisible image the loading of its sprite.
                        if (c.a <= 0.f) continue;
                        // An empty name means a plain shape; passing it to sprite() would log a
                        // warning.
                        const Texture* tex = img->sprite.empty() ? nullptr : &textures_.sprite(img->sprite);
                        const ImTextureID id = reinterpret_cast<ImTextureID>(
                            static_cast<std::intptr_t>(tex ? tex->id : textures_.white().id));
                        const PixelRect box = q.box();
                        const auto im = [&](Vec2 p) { return ImVec2(p.x, float(height_) - p.y); };
                        if (tex && tex->found) {
                            if (q.axisAligned())
                                image(box, tex->id, c);
                            else
                                list_->AddImageQuad(id, im(q.q[1]), im(q.q[2]), im(q.q[3]), im(q.q[0]), ImVec2(0, 0),
                                                    ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), packColor(c));
                        } else if (q.axisAligned()) {
                            // Rounded, except panels that span the screen.
                            const bool spans =
                                box.width >= 0.98f * float(width_) || box.height >= 0.98f * float(height_);
                            // At scale 1 a 200 x 40 box gets 0.15 * 40 = 6, while a 200 x 100 box
                            // would get 15 and is held to 10.
                            const float radius =
                                spans ? 0.f : std::min(0.15f * std::min(box.width, box.height), 10.f * canvasScale);
                            fillRect(box, c, radius);
                        } else {
                            list_->AddQuadFilled(im(q.q[1]), im(q.q[2]), im(q.q[3]), im(q.q[0]), packColor(c));
                        }
                    } else if (const auto* txt = dynamic_cast<const engine::Text*>(comp.get())) {
                        const engine::UiRect r = rect->rect();
                        // Pixels per local unit, measured along the left edge so that rotation
                        // does not change the text size. A rect 50 units high covering 100 pixels
                        // gives 2, and font size 14 becomes 14 * 2 * 1.164, about 32.6 pixels. A
                        // rect without height falls back to the canvas scale.
                        const float unit = r.size.y > 1e-4f ? glm::length(q.q[1] - q.q[0]) / r.size.y : canvasScale;
                        HAlign h;
                        VAlign v;
                        alignmentOf(txt->alignment, h, v);
                        text(txt->text, q.box(), txt->fontSize * unit * kEmToPixels, txt->color, h, v);
                    }
                }
                // The clip starts after the object's own image and text, so it affects only the
                // children. A rotated viewport clips to its bounding box.
                if (clippers.count(&o)) {
                    pushClip(q.box());
                    for (const auto& child : o.children()) self(self, *child);
                    popClip();
                    return;
                }
            }
            for (const auto& child : o.children()) self(self, *child);
        };
        walk(walk, canvas->object());
    }
}

void UiPainter::render() {
    ImDrawData* data = ImGui::GetDrawData();
    if (!data || data->CmdListsCount == 0) return;
    glViewport(0, 0, width_, height_);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over 0 leaves
    // 0.5, where GL_SRC_ALPHA would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    program_.use();
    const float w = float(width_), h = float(height_);
    // Column by column, this maps x from 0..w to -1..1 and y from 0..h to 1..-1, putting ImGui's y
    // = 0 at the top.
    const float projection[16] = {2.f / w, 0, 0, 0, 0, -2.f / h, 0, 0, 0, 0, -1.f, 0, -1.f, 1.f, 0, 1.f};
    glUniformMatrix4fv(program_.uniform("uProjection"), 1, GL_FALSE, projection);
    glUniform1i(program_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // Each list replaces the contents of the same two buffers, so its commands must be issued
    // before the next upload.
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* cl = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cl->VtxBuffer.Size * sizeof(ImDrawVert)),
                     cl->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cl->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     cl->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : cl->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const ImVec4 clip = cmd.ClipRect;
            const float x0 = std::max(clip.x, 0.f), y0 = std::max(clip.y, 0.f);
            const float x1 = std::min(clip.z, w), y1 = std::min(clip.w, h);
            // An empty clip draws nothing, and a negative size would be an error in glScissor.
            if (x1 <= x0 || y1 <= y0) continue;
            // The scissor counts from the bottom: with h 600, a clip from y 100 to 150 starts at
            // 600 - 150 = 450 and is 50 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(h - y1), static_cast<GLsizei>(x1 - x0),
                      static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices, while GL wants a byte offset into the bound index buffer.
            const auto* offset = reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx));
            const GLenum type = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
            if (gles_)
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), type, offset);
            else
                glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), type, offset,
                                         static_cast<GLint>(cmd.VtxOffset));
        }
    }
    // glClear obeys both the scissor and the depth mask, so leaving them set would spoil a later
    // clear. Blending stays on, and culling and depth testing stay off, for whatever draws next.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace platform::render
