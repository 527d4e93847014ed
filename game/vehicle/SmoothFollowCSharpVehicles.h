#pragma once
// A chase camera on one of several candidate transforms, picked by number (1 is
// the first); it follows after every frame's updates.

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace game {

class SmoothFollowCSharpVehicles : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float distance = 6.f;
    float height = 1.5f;
    float heightDamping = 2.f;
    float rotationDamping = 3.f;
    std::vector<engine::Ref<engine::Transform>> cameraTaget;

    void start() override;
    void lateUpdate() override;
    // Follows candidate `id` (1-based); a number outside the list changes nothing.
    void SwitchCameraTarget(int id);
};

}  // namespace game
