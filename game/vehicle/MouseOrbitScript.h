#pragma once
// An orbit camera: circles its target at a fixed distance, turning slowly on
// its own until the player drags on the screen, then follows the drag. Its
// position and rotation glide towards the orbit point. Before its first frame it
// hooks its drag handlers onto the first event trigger of the loaded scenes.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

namespace game {

class MouseOrbitScript : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float distance = 10.f;
    float lerpSpeed = 15.f;
    float xSpeed = 250.f;
    float ySpeed = 120.f;
    float yMinLimit = -20.f;
    float yMaxLimit = 80.f;
    bool isDrag = false;
    engine::Quat rotation{engine::kIdentityQuat};
    engine::Vec3 position{0.f};
    float x = 0.f;  // orbit yaw, degrees; never wrapped
    float y = 0.f;  // orbit pitch, degrees
    engine::Ref<engine::Camera> cam;

    // Yaw added each frame while nobody drags: per frame, not per second, so the
    // turn goes on while the game is paused.
    static constexpr float kSelfTurn = 0.04f;
    static constexpr float kDragScale = 0.02f;

    void start() override;
    void update() override;

    void OnPointerDrag();
    void OnEndDrag();
};

}  // namespace game
