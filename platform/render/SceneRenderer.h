#pragma once
// The 3D pass: every enabled camera in depth order (the lowest draws the sky,
// later ones draw over it), each drawing the active mesh renderers its culling
// mask, per-layer cull distances and frustum let through. One directional light
// with two shadow cascades (a fine one near the main camera, a coarse one out to
// the shadow distance), up to four point or spot lights, the scene's ambient light
// and fog, emission, and sprite renderers. Opaque meshes are drawn instanced,
// one call per mesh, closed ones without their back faces (as solids, whichever
// way they wind); see-through ones and sprites back to front, from both sides.

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/MeshCache.h"

namespace engine {
class Engine;
class Camera;
class Light;
}  // namespace engine

namespace platform::render {

class TextureCache;

struct SceneStats {
    int cameras = 0;
    int drawCalls = 0;
    int drawn = 0;   // mesh renderers drawn, over all cameras
    int culled = 0;  // left out by frustum, layer or distance
    int shadowCasters = 0;  // meshes drawn into the shadow maps, over all cascades
    bool shadows = false;
};

class SceneRenderer {
public:
    SceneRenderer(bool gles, TextureCache& textures, engine::Log& log);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the bound framebuffer of `width` x `height` pixels.
    void draw(engine::Engine& engine, int width, int height);

    // One draw call per mesh renderer instead of one per mesh (the benchmark's baseline).
    void setBatching(bool on) { batching_ = on; }
    void setShadowMapSize(int size);
    const SceneStats& stats() const { return stats_; }
    MeshCache& meshes() { return meshes_; }

private:
    struct Item;
    struct Lights;
    void gather(engine::Engine& engine);
    Lights gatherLights(engine::Engine& engine) const;
    void shadowPass(const Lights& lights, const engine::Camera& main, float aspect);
    void drawCamera(engine::Engine& engine, const engine::Camera& camera, const Lights& lights, int width, int height,
                    bool first);
    void drawSky(engine::Engine& engine, const engine::Camera& camera, float aspect);
    // Opaque closed meshes lose their back faces; `viewProjection` says which way round they face.
    void drawBatches(std::vector<const Item*>& items, bool blended, const engine::Mat4& viewProjection);
    void drawSprites(engine::Engine& engine, const engine::Camera& camera, const engine::Mat4& viewProjection);
    void ensureShadowTarget();

    bool gles_;
    TextureCache& textures_;
    MeshCache meshes_;
    Program lit_[2][2];  // by shadows, then point lights: only what a frame uses is run
    Program shadow_, sky_, sprite_;
    GLuint emptyVao_ = 0;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    static constexpr int kCascades = 2;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;  // a depth texture array, one layer per cascade
    int shadowSize_ = 2048, shadowAllocated_ = 0;
    // From the light's view space to each cascade's map coordinates and depth (an orthographic
    // map, so a scale and an offset), and the world size of one of its texels.
    engine::Mat4 lightView_{1.f};
    engine::Vec3 cascadeScale_[kCascades], cascadeOffset_[kCascades];
    float cascadeTexel_[kCascades] = {};
    const engine::Camera* shadowCamera_ = nullptr;  // whose view the maps cover
    engine::Vec3 shadowEye_{0.f}, shadowForward_{0.f, 0.f, 1.f};
    bool shadowsOn_ = false;
    engine::MeshRef spriteQuad_;
    std::vector<Item> items_;
    std::vector<Instance> instances_;
    bool batching_ = true;
    SceneStats stats_;
};

}  // namespace platform::render
