#pragma once
// The immediate-mode GUI pass on the desktop: labels laid out one under the
// other from the top left, each in the colour set before it, a label of several
// lines taking as many rows. The layout happens during the GUI pass; the
// renderer draws it with the rest of the frame.

#include <string>
#include <vector>

#include "engine/Gui.h"

namespace engine {
class Engine;
}

namespace platform::render {

class UiPainter;

class LabelGui : public engine::Gui {
public:
    struct Placed {
        std::string text;
        engine::Color color;
        float top = 0.f;  // pixels down from the top of the screen
        float size = 0.f;
    };

    LabelGui(UiPainter& painter, engine::Engine& engine) : painter_(painter), engine_(engine) {}

    // Pixels per GUI unit, taken from the screen at the start of each pass: labels grow with the
    // window.
    float scale() const { return scale_; }
    static float scaleFor(int screenWidth, int screenHeight);
    float margin() const { return 8.f * scale_; }

    void beginFrame() override;
    void setColor(const engine::Color& c) override { color_ = c; }
    void label(const std::string& text) override;

    const std::vector<Placed>& labels() const { return placed_; }
    // Lays out what a recording GUI took down (headless runs), as this GUI would have.
    void replay(const engine::RecordingGui& recorded);
    void draw(UiPainter& painter, int screenWidth) const;

private:
    UiPainter& painter_;
    engine::Engine& engine_;
    std::vector<Placed> placed_;
    engine::Color color_;
    float scale_ = 1.f;
    float cursor_ = 0.f;
};

}  // namespace platform::render
