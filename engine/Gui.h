#pragma once
// The immediate-mode GUI pass: components set a colour and lay out labels one
// under the other. The headless twin records what was laid out in the frame.

#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Gui {
public:
    virtual ~Gui() = default;
    virtual void beginFrame() {}
    virtual void setColor(const Color& c) = 0;
    virtual void label(const std::string& text) = 0;
};

class RecordingGui : public Gui {
public:
    struct Label {
        std::string text;
        Color color;
        int row;
    };
    void beginFrame() override {
        labels_.clear();
        color_ = Color{};
    }
    void setColor(const Color& c) override { color_ = c; }
    void label(const std::string& text) override {
        labels_.push_back({text, color_, static_cast<int>(labels_.size())});
    }
    const std::vector<Label>& labels() const { return labels_; }

private:
    std::vector<Label> labels_;
    Color color_;
};

}  // namespace engine
