#pragma once
// The chase camera of the play scenes: follows the vehicle chosen in the garage
// (by "Vehicle"), a set distance behind and height above it, swinging round
// behind it with damping. The free-drive scene finds it by this type name.

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace game {

class SmoothFollowCSharp : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float distance = 6.f;
    float height = 1.5f;
    float heightDamping = 2.f;
    float rotationDamping = 3.f;
    std::vector<engine::Ref<engine::Transform>> vehicles;

    static engine::Ref<SmoothFollowCSharp> instance;

    void awake() override;
    void start() override;
    void update() override;
    // Puts the camera on the target and then 3 units straight up.
    void ResetCar1();
};

}  // namespace game
