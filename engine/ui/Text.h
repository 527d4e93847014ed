#pragma once
// A text label.

#include <string>

#include "engine/Component.h"
#include "engine/Types.h"

namespace engine {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
public:
    std::string text;
    float fontSize = 24.f;
    Color color{0.f, 0.f, 0.f, 1.f};
    TextAlign alignment = TextAlign::MiddleCenter;
};

}  // namespace engine
