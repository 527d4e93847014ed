#pragma once
// Like Multires, but reads the screen's width and height after asking for the
// landscape-left orientation.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class MultiresolutionObject : public engine::Component {
public:
    float x = 0.f;
    float y = 0.f;
    engine::Ref<engine::SpriteRenderer> render;

    void start() override;
};

}  // namespace game
