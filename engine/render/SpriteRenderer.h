#pragma once
// Draws a sprite (by name) as a flat quad in the object's x-y plane, centred on
// the object, `size` world units across before the object's scale.

#include <string>

#include "engine/Component.h"
#include "engine/Types.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color{1.f, 1.f, 1.f, 1.f};
    Vec2 size{1.f, 1.f};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // higher draws on top
};

}  // namespace engine
