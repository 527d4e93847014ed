/*
 * Keeps a label's string, font size and alignment, and starts its colour at opaque black in place
 * of the white set by Graphic.
 */
#pragma once
// A text label.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 24.f;
    TextAlign alignment = TextAlign::MiddleCenter;

    Text() { color = Color{0.f, 0.f, 0.f, 1.f}; }
    void setText(std::string t) { text = std::move(t); }
};

}  // namespace engine
