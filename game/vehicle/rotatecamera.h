#pragma once
// A turntable: faces the target's position once, then circles that point about
// the vertical axis at 20 x speedMod degrees per second.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace game {

class rotatecamera : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float speedMod = 2.f;
    engine::Vec3 point{0.f};  // the centre, fixed before the first frame

    void start() override;
    void update() override;
};

}  // namespace game
