#pragma once
// Fits a layout made for an 800 x 480 screen to the real one: forces landscape
// left and stretches the object (scale and position) horizontally by
// (480 / 800) x width / height, read once before the orientation request.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class Multires : public engine::Component {
public:
    float x = 0.f;
    float y = 0.f;
    engine::Ref<engine::SpriteRenderer> render;

    void start() override;
};

// Stretches an object by the width and height of the screen at a given moment.
void fitToLayoutWidth(engine::Transform& t, int width, int height);

}  // namespace game
