/*
 * Stacks text labels in a column from the top left and hands them to a painter. beginFrame() has
 * to open each pass, since it takes the scale that label() and margin() work with and empties the
 * list; draw() then paints the stored labels without changing them.
 */
#include "platform/render/LabelGui.h"

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "platform/render/UiPainter.h"

namespace platform::render {

namespace {
constexpr float kLabelSize = 15.f;  // GUI units
constexpr float kRowGap = 3.f;
}  // namespace

float LabelGui::scaleFor(int w, int h) {
    // As a canvas of the default reference resolution would scale, between width and height.
    return engine::Canvas::scaleFor({float(w), float(h)}, {800.f, 480.f}, 0.5f);
}

void LabelGui::beginFrame() {
    if (const auto* screen = engine_.system<engine::Screen>()) scale_ = scaleFor(screen->width(), screen->height());
    placed_.clear();
    color_ = engine::Color{};
    cursor_ = margin();
}

void LabelGui::label(const std::string& text) {
    const float size = kLabelSize * scale_;
    const float rows = painter_.measure(text, size).y;
    placed_.push_back({text, color_, cursor_, size});
    // A text that measures less than one row still takes a full one: at scale 1 the cursor moves
    // at least 15 + 3 = 18 pixels.
    cursor_ += std::max(rows, size) + kRowGap * scale_;
}

void LabelGui::replay(const engine::RecordingGui& recorded) {
    beginFrame();
    for (const auto& l : recorded.labels()) {
        setColor(l.color);
        label(l.text);
    }
}

void LabelGui::draw(UiPainter& painter, int screenWidth) const {
    const float h = float(painter.height());
    for (const Placed& p : placed_) {
        // The box is measured from the bottom: height 480, top 8 and size 15 give 457.
        const PixelRect box{margin(), h - p.top - p.size, float(screenWidth) - 2.f * margin(), p.size};
        painter.text(p.text, box, p.size, p.color, HAlign::Left, VAlign::Top, false);
    }
}

}  // namespace platform::render
