/*
 * Registers the render components and the light type enumeration with the reflection registry,
 * pairing a text name with a C++ type, member or enumerator. Some texts differ from the member
 * they reach, such as lightType for Light::type and mesh for MeshFilter::shared_. The strings are
 * a contract of their own: renaming a member leaves them as they are, while changing a string
 * changes the name under which the field is known.
 */
#include "engine/render/RenderTypes.h"

#include "engine/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshAssets.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void registerRenderTypes(TypeRegistry& r) {
    r.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("layerCullDistances", &Camera::layerCullDistances)
        .field("clearColor", &Camera::clearColor)
        .field("cullingMask", &Camera::cullingMask)
        .field("depth", &Camera::depth);
    r.enumeration<LightType>("LightType", {{"Directional", LightType::Directional},
                                           {"Point", LightType::Point},
                                           {"Spot", LightType::Spot}});
    r.component<Light>("Light")
        .field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);
    // shared_ is private; taking its address here works because MeshFilter declares this function
    // a friend. MeshAssets.h brings in the Codec for its type.
    r.component<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::shared_);
    r.component<MeshRenderer>("MeshRenderer")
        .field("color", &MeshRenderer::color)
        .field("emission", &MeshRenderer::emission)
        .field("castShadows", &MeshRenderer::castShadows);
    r.component<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace engine
