#pragma once
// A camera that glides towards a fixed offset from its target on every physics
// step (a fraction of the gap per step, not scaled by time) and looks at it. The
// menus move it between viewpoints by changing `offset`.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace game {

class SmoothCameraFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float smoothSpeed = 0.125f;
    engine::Vec3 offset{0.f};

    void fixedUpdate() override;
};

}  // namespace game
