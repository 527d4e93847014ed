/*
 * Picks the main camera, decides what is near enough to draw, and converts between pixels, world
 * and clip space. The two screen conversions share the same vertical field of view and aspect, so
 * a change to one needs the same change in the other.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

Camera* Camera::main(const World& world) {
    Camera* found = nullptr;
    world.visit([&](Object& o) {
        // The visit is not stopped early, so later objects are skipped once a camera is found.
        if (found || !o.activeInHierarchy() || !o.compareTag(kMainCameraTag)) return;
        for (Camera* c : o.getComponents<Camera>())
            if (c->isActiveAndEnabled()) {
                found = c;
                return;
            }
    });
    return found;
}

float Camera::drawDistance(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return farClipPlane;
    const float d = layerCullDistances[static_cast<std::size_t>(layer)];
    // A layer distance can only shorten the view: with the far plane at 1000, 50 gives 50 and 2000
    // gives 1000.
    return d > 0.f ? std::fmin(d, farClipPlane) : farClipPlane;
}

bool Camera::draws(int layer, float distance) const {
    return cullingMask.contains(layer) && distance <= drawDistance(layer);
}

Ray Camera::screenPointToRay(const Vec2& pixel, const Vec2& screenSize) const {
    const float aspect = screenSize.y > 0.f ? screenSize.x / screenSize.y : 1.f;
    const float t = std::tan(fieldOfView * 0.5f * kDegToRad);
    const float nx = screenSize.x > 0.f ? pixel.x / screenSize.x * 2.f - 1.f : 0.f;
    const float ny = screenSize.y > 0.f ? pixel.y / screenSize.y * 2.f - 1.f : 0.f;
    // At depth 1 the half height is t. For pixel (800, 300) on 800 × 600 at 60 degrees, nx = 1 and
    // ny = 0 give about (0.77, 0, 1).
    const Vec3 local{nx * t * aspect, ny * t, 1.f};
    const Quat r = transform().rotation();
    Ray ray;
    // Since local has z = 1, multiplying by the near distance lands exactly on the near plane.
    ray.origin = transform().position() + r * (local * nearClipPlane);
    ray.direction = glm::normalize(r * local);
    return ray;
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    const Vec3 v = Vec3(viewMatrix() * Vec4(world, 1.f));
    const float aspect = screenSize.y > 0.f ? screenSize.x / screenSize.y : 1.f;
    const float t = std::tan(fieldOfView * 0.5f * kDegToRad);
    // A point level with the camera has no projection and would divide by zero. Behind it z is
    // negative and x and y come out mirrored, so callers need to check z.
    if (std::fabs(v.z) < 1e-6f) return {0.f, 0.f, v.z};
    const float nx = v.x / (v.z * t * aspect), ny = v.y / (v.z * t);
    return {(nx + 1.f) * 0.5f * screenSize.x, (ny + 1.f) * 0.5f * screenSize.y, v.z};
}

Mat4 Camera::viewMatrix() const {
    // Built without scale, so view depth stays in world units.
    const Mat4 pose = glm::translate(Mat4(1.f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // NO means that depth maps to -1 to 1 between the near and far planes.
    return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect, nearClipPlane, farClipPlane);
}

}  // namespace engine
