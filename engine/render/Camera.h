#pragma once
// A camera: vertical field of view, near and far planes, a draw distance per
// layer (0: the far plane), the clear colour and the layers it draws. The main
// camera is the first active and enabled camera, in hierarchy order, whose
// object is tagged "MainCamera".

#include <array>

#include "engine/Component.h"
#include "engine/Raycast.h"
#include "engine/Types.h"

namespace engine {

class World;

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    std::array<float, kLayerCount> layerCullDistances{};
    Color clearColor{0.19f, 0.30f, 0.47f, 1.f};
    LayerMask cullingMask = LayerMask::all();
    int depth = 0;  // cameras with a higher depth draw later, on top

    static Camera* main(const World& world);

    // How far objects on `layer` are drawn: its cull distance, or the far plane for 0.
    float drawDistance(int layer) const;
    bool draws(int layer, float distance) const;

    // A ray from the near plane through a screen point (pixels, origin at the bottom left).
    Ray screenPointToRay(const Vec2& pixel, const Vec2& screenSize) const;
    // Pixels (origin at the bottom left) and, in z, the depth along the view.
    Vec3 worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;

    // World to view (the camera at the origin looking along +z, scale ignored).
    Mat4 viewMatrix() const;
    // View to clip space, left-handed: view +z goes into the screen.
    Mat4 projectionMatrix(float aspect) const;
};

}  // namespace engine
