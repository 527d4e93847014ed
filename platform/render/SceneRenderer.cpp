/*
 * Draws the 3D part of a frame into whatever framebuffer the caller has bound. draw() collects
 * meshes and lights once, renders the sun's shadow map in two cascades fitted to one camera, then
 * runs drawCamera() for each active camera in order of depth. Within a camera the order is opaque
 * meshes, sky, see-through meshes and sprites, because each step relies on the depth or colour
 * left by the one before. drawBatches() serves both the shadow and the camera passes with the
 * program its caller has selected. The shadow matrices and the flag shadowsOn_ carry over from the
 * shadow pass to the camera pass of the same frame.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/render/Shaders.h"
#include "platform/render/Textures.h"

namespace platform::render {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kShadowDistance = 80.f;      // metres of the view that get shadows
constexpr float kCascadeSplit = 20.f;        // metres of the view the fine cascade covers
constexpr float kShadowMargin = 6.f;         // texels round what a cascade covers: filter and normal offset
constexpr float kShadowCasterReach = 150.f;  // casters this far towards the light still count
// The light uniforms are uploaded with this many entries whatever the number in use, the unused
// ones being zero.
constexpr int kMaxPointLights = 4;

// The six planes of a view-projection matrix, pointing inward. A point is inside when its clip
// coordinates lie between -w and w, so each plane is the w row plus or minus another row.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // glm stores columns first, so a row has to be picked out of four columns.
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    // Tests the box corner furthest along each plane's normal. With normal (1,0,0) through the
    // origin, a centre at x = -3 is culled with half size 2 but kept with 4. A box beyond a corner
    // of the view can pass, which costs a draw but loses nothing. The planes are not normalised,
    // as just the sign counts.
    bool visible(const Vec3& center, const Vec3& extents) const {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            if (glm::dot(n, center) + p.w + glm::dot(glm::abs(n), extents) < 0.f) return false;
        }
        return true;
    }
};

// Half sizes of a box after a linear map: |M| applied to the half sizes.
Vec3 transformExtents(const glm::mat3& m, const Vec3& e) {
    // Absolute values make each axis add its full reach: a box of half sizes 1, turned 45 degrees
    // about y, gets 0.707 + 0.707 = 1.414 in x and z. The result encloses the turned box.
    const glm::mat3 a(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
    return a * e;
}

Vec3 rgb(const engine::Color& c) {
    return {c.r, c.g, c.b};
}

void setUniform(GLint at, const Mat4& m) {
    glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m));
}
void setUniform(GLint at, const Vec3& v) {
    glUniform3f(at, v.x, v.y, v.z);
}

}  // namespace

// One mesh to draw, rebuilt each frame. The mesh pointer is borrowed from the cache, which erases
// entries in collect() at the start of draw(), before the list is made.
struct SceneRenderer::Item {
    const GpuMesh* mesh = nullptr;
    Mat4 model{1.f};
    Vec3 center{0.f}, extents{0.f};  // the world bounding box
    int layer = 0;
    engine::Color color, emission;
    bool castShadows = true;
    bool transparent = false;
    bool mirrored = false;  // its transform turns it inside out
    float distance = 0.f;  // from the camera being drawn
};

// The lights of a frame, with colours already multiplied by intensity. Without a sun its colour
// stays black.
struct SceneRenderer::Lights {
    struct Point {
        Vec3 position;
        float range;
        Vec3 color;
        Vec3 direction;
        float cosHalfAngle;  // below -1 for point lights
    };
    const engine::Light* sun = nullptr;
    Vec3 sunDirection{0.f, -1.f, 0.f};
    Vec3 sunColor{0.f};
    std::vector<Point> points;
};

SceneRenderer::SceneRenderer(bool gles, TextureCache& textures, engine::Log& log)
    : gles_(gles),
      textures_(textures),
      meshes_(log),
      shadow_("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles),
      sprite_("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, gles) {
    // Builds four variants of the lit program, indexed by shadows and then by point lights, so
    // that draws without either do not pay for them.
    for (int shadows = 0; shadows < 2; ++shadows)
        for (int points = 0; points < 2; ++points)
            lit_[shadows][points] = Program("lit", shaders::kLitVertex, shaders::kLitFragment, gles,
                                            "#define SHADOWS " + std::to_string(shadows) + "\n#define POINT_LIGHTS " +
                                                std::to_string(points) + "\n");
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    // Room from the start: the sprite quad's instance slots read the first entry.
    instanceCapacity_ = 256 * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    spriteQuad_ = engine::primitives::plane(1.f, 1.f, 1);
    // The plane lies in x-z facing +y; sprites are quads in the object's x-y plane facing -z.
    for (auto& v : spriteQuad_->vertices) v = {v.x, v.z, 0.f};
    for (auto& n : spriteQuad_->normals) n = {0.f, 0.f, -1.f};
    // The texture coordinates are derived again from the new positions: -0.5 becomes 0 and 0.5
    // becomes 1.
    for (std::size_t i = 0; i < spriteQuad_->uvs.size(); ++i)
        spriteQuad_->uvs[i] = {spriteQuad_->vertices[i].x + 0.5f, spriteQuad_->vertices[i].y + 0.5f};
    spriteQuad_->touch();
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &instanceBuffer_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
}

// Just stores the size, 100 becoming 256; the texture follows at the next shadow pass, when
// ensureShadowTarget() sees the difference.
void SceneRenderer::setShadowMapSize(int size) {
    shadowSize_ = std::clamp(size, 256, 8192);
}

void SceneRenderer::ensureShadowTarget() {
    if (shadowAllocated_ == shadowSize_) return;
    if (!shadowMap_) glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, shadowMap_);
    // One layer per cascade. Calling this again on the existing texture replaces its storage, so a
    // change of size keeps the same name.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, kCascades, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of a depth comparison, not the depth, and linear filtering can
    // then blend the results of neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading of colour are switched off for this
    // framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    for (int layer = 0; layer < kCascades; ++layer) {
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, shadowMap_, 0, layer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw GlError("the shadow map framebuffer is incomplete");
    }
    // Set after the checks: if one throws, the next call sets everything up again.
    shadowAllocated_ = shadowSize_;
}

void SceneRenderer::gather(engine::Engine& engine) {
    items_.clear();
    for (engine::MeshRenderer* r : engine.world().findComponents<engine::MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        const engine::Object& o = r->object();
        const auto* filter = o.getComponent<engine::MeshFilter>();
        if (!filter || filter->destroyed() || !filter->sharedMesh()) continue;
        // This is where new or changed meshes reach the GPU. Those that cannot be drawn are left
        // out of the list, so later passes need not check.
        const GpuMesh* gpu = meshes_.get(filter->sharedMesh());
        if (!gpu) continue;
        Item it;
        it.mesh = gpu;
        it.model = o.transform().localToWorld();
        const engine::Bounds& b = filter->sharedMesh()->bounds();
        // The centre takes the whole transform, the half sizes just its linear part, which gives
        // an axis-aligned box in the world.
        it.center = Vec3(it.model * Vec4(b.center, 1.f));
        it.extents = transformExtents(glm::mat3(it.model), b.extents);
        // A negative determinant means an odd number of flipped axes: scale (-1,1,1) mirrors,
        // (-1,-1,1) is a plain half turn.
        it.mirrored = glm::determinant(glm::mat3(it.model)) < 0.f;
        it.layer = o.layer();
        it.color = r->color;
        it.emission = r->emission;
        it.castShadows = r->castShadows;
        // Anything below this alpha is sorted and blended and casts no shadow; the small slack
        // keeps a colour that is 1 but for rounding among the opaque ones.
        it.transparent = r->color.a < 0.999f;
        items_.push_back(it);
    }
}

// Picks one sun and up to four other lights. The choice is made from the main camera's position,
// or from the origin without one, and holds for all cameras of the frame.
SceneRenderer::Lights SceneRenderer::gatherLights(engine::Engine& engine) const {
    Lights l;
    const engine::Camera* main = engine::Camera::main(engine.world());
    const Vec3 eye = main ? main->transform().position() : Vec3(0.f);
    std::vector<std::pair<float, Lights::Point>> points;
    for (engine::Light* light : engine.world().findComponents<engine::Light>()) {
        if (!light->isActiveAndEnabled() || light->intensity <= 0.f) continue;
        const Vec3 color = rgb(light->color) * light->intensity;
        if (light->type == engine::LightType::Directional) {
            // The brightest directional light is the sun; the first of equals.
            if (!l.sun || light->intensity > l.sun->intensity) {
                l.sun = light;
                l.sunDirection = engine::normalizeSafe(light->transform().forward());
                l.sunColor = color;
            }
            continue;
        }
        Lights::Point p{light->transform().position(), std::max(light->range, 0.01f), color,
                        engine::normalizeSafe(light->transform().forward()), -2.f};
        // A spot of 60 degrees stores the cosine of 30, about 0.866. The -2 left for point lights
        // is below what a cosine can be, so a test against it always passes.
        if (light->type == engine::LightType::Spot)
            p.cosHalfAngle = std::cos(std::clamp(light->spotAngle, 1.f, 179.f) * 0.5f * engine::kDegToRad);
        // Distance from the eye to the edge of the light's range, negative inside it. A light 30
        // away with range 25 scores 5 and goes before one 10 away with range 2, which scores 8.
        const float reach = glm::length(p.position - eye) - p.range;
        points.emplace_back(reach, p);
    }
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < points.size() && i < kMaxPointLights; ++i) l.points.push_back(points[i].second);
    return l;
}

void SceneRenderer::draw(engine::Engine& engine, int width, int height) {
    stats_ = SceneStats{};
    // Has to come before gather(), since the items keep pointers into the cache's entries.
    meshes_.collect();
    // The state is set afresh because other passes, such as the interface, draw with the same
    // context and may have left it different.
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);

    std::vector<engine::Camera*> cameras;
    for (engine::Camera* c : engine.world().findComponents<engine::Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    // Lower depth draws first and so lies underneath; equal depths keep the order in which they
    // were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    if (cameras.empty()) {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    stats_.cameras = static_cast<int>(cameras.size());
    gather(engine);
    const Lights lights = gatherLights(engine);
    const float aspect = height > 0 ? float(width) / float(height) : 1.f;

    // Cleared each frame, so that a frame without a casting sun does not use the shadow map of an
    // earlier one.
    shadowsOn_ = false;
    const engine::Camera* main = engine::Camera::main(engine.world());
    if (!main) main = cameras.front();
    if (lights.sun && lights.sun->shadows) {
        // The target belongs to the caller and is not known here by name, so it is asked for and
        // bound again after the shadow pass has switched to its own framebuffer.
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        shadowPass(lights, *main, aspect);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, width, height);
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) drawCamera(engine, *cameras[i], lights, width, height, i == 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Fits two square maps to slices of the camera's view and draws the casters into them as seen from
// the sun. It leaves the shadow framebuffer and viewport bound; draw() restores both.
void SceneRenderer::shadowPass(const Lights& lights, const engine::Camera& camera, float aspect) {
    const float nearZ = std::max(camera.nearClipPlane, 0.01f);
    // With clip planes at 0.3 and 1000 the slices run from 0.3 to 20 and from 20 to 80. The far
    // end is kept at least 0.1 beyond the near one, which leaves room for the split's 0.05 on
    // either side.
    const float farZ = std::max(std::min(camera.farClipPlane, kShadowDistance), nearZ + 0.1f);
    const float splitZ = std::clamp(kCascadeSplit, nearZ + 0.05f, farZ - 0.05f);
    // Half the view's height per metre of depth; times the aspect, half its width. The corners
    // below are built from it.
    const float t = std::tan(std::clamp(camera.fieldOfView, 1.f, 179.f) * 0.5f * engine::kDegToRad);
    const Vec3 eye = camera.transform().position();
    const engine::Quat rot = camera.transform().rotation();

    const Vec3 dir = lights.sunDirection;
    // lookAt() needs an up vector that is not parallel to the view, so a light shining nearly
    // straight down or up uses z.
    const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0.f, 0.f, 1.f) : Vec3(0.f, 1.f, 0.f);
    // Placed at the origin, this view is a pure rotation. Its 3 x 3 part therefore loses nothing,
    // and the light's axes do not shift when the camera moves.
    lightView_ = glm::lookAt(Vec3(0.f), dir, up);
    const glm::mat3 lightRotation(lightView_);

    ensureShadowTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // The scissor limits the clear as well as the draws, so just the part of each layer that is
    // going to be read is refreshed.
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Slope-scaled: the map's depth steps grow with the tilt of the surface to the light.
    glPolygonOffset(1.5f, 2.f);
    shadow_.use();
    stats_.shadowCasters = 0;
    std::vector<const Item*> casters;
    const float bounds[kCascades + 1] = {nearZ, splitZ, farZ};
    for (int cascade = 0; cascade < kCascades; ++cascade) {
        const float n = bounds[cascade], f = bounds[cascade + 1];
        // The smallest sphere around this slice of the view, its centre on the view's axis. Its size
        // does not change as the camera turns, so neither do the texels, and shadows do not shimmer.
        const float k = t * t * (aspect * aspect + 1.f);  // squared half diagonal per metre of depth
        // This centre is equally far from the near and far corners of the slice. In wide views
        // that point lies beyond the far face, where the sphere around the far face itself is
        // smaller, hence the limit to f.
        const float zc = std::min((k + 1.f) * (f + n) * 0.5f, f);
        // With a 60 degree view at 16:9, k is about 1.387. For the slice from 0.3 to 20 the centre
        // is limited to 20 and the radius is 23.55, which the next step rounds up to 24.
        float radius = std::sqrt(f * f * k + (f - zc) * (f - zc));
        radius = std::ceil(radius * 2.f) * 0.5f;  // steps, so the map does not swim while the field of view eases
        Vec3 c = Vec3(lightView_ * Vec4(eye + rot * Vec3(0.f, 0.f, zc), 1.f));
        // Whole texels only, so still scenery keeps still shadows as the camera moves.
        const float texel = 2.f * radius / float(shadowSize_);
        // Radius 24 in a map of 2048 gives texels of 0.0234, and a centre at 1.0 moves back to
        // 0.9844. Depth is not snapped, as it does not shift the grid.
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        // The light looks down its negative z, so distances change sign. With c.z = 0 and radius
        // 24 the range is -174 to 24: the extra 150 takes in casters between the sun and the
        // slice. A negative near distance is fine for an orthographic projection.
        const float zNear = -(c.z + radius + kShadowCasterReach), zFar = -(c.z - radius);
        const Mat4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, zNear, zFar);
        // To map coordinates and depth in 0..1: for an orthographic map, a scale and an offset per axis.
        const Mat4 toMap = glm::translate(Mat4(1.f), Vec3(0.5f)) * glm::scale(Mat4(1.f), Vec3(0.5f)) * projection;
        // The diagonal and the last column are all this matrix holds. For radius 24 the x scale is
        // 1/48, so the 48 metres of the map run from 0 to 1.
        cascadeScale_[cascade] = Vec3(toMap[0][0], toMap[1][1], toMap[2][2]);
        cascadeOffset_[cascade] = Vec3(toMap[3]);
        cascadeTexel_[cascade] = texel;

        // What the light sees of the slice, with room for the filter and the normal offset: only
        // that part of the map is ever read. Shadows fall along the light's view axis, so a caster
        // matters where it lies over that part, and not wholly beneath it.
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        // The eight corners of the slice, four on each end face, turned into the light's axes.
        for (const float z : {n, f})
            for (const float sx : {-1.f, 1.f})
                for (const float sy : {-1.f, 1.f}) {
                    const Vec3 p = Vec3(lightView_ * Vec4(eye + rot * Vec3(sx * z * t * aspect, sy * z * t, z), 1.f));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
        const Vec3 room(kShadowMargin * texel);
        // The margin is 6 texels, about 0.14 m in the example above, cut off at the edges of the
        // map. In z the limits are negated distances, hence -zFar at the low end.
        lo = glm::max(lo - room, Vec3(c.x - radius, c.y - radius, -zFar));
        hi = glm::min(hi + room, Vec3(c.x + radius, c.y + radius, -zNear));
        casters.clear();
        for (const Item& it : items_) {
            if (!it.castShadows || it.transparent) continue;
            const Vec3 lc = Vec3(lightView_ * Vec4(it.center, 1.f));
            const Vec3 le = transformExtents(lightRotation, it.extents);
            // Skips a caster that misses the area sideways, lies wholly further from the sun than
            // the slice, or lies wholly before the near plane. There is no test against hi.z,
            // because a caster nearer the sun than the slice can still shade it.
            if (lc.x + le.x < lo.x || lc.x - le.x > hi.x || lc.y + le.y < lo.y || lc.y - le.y > hi.y ||
                lc.z + le.z < lo.z || lc.z - le.z > -zNear)
                continue;
            casters.push_back(&it);
        }
        // A mesh drawn into both cascades counts twice.
        stats_.shadowCasters += static_cast<int>(casters.size());

        const auto toTexel = [&](float v, float from) {
            return std::clamp(static_cast<int>(std::floor((v - from) / texel)), 0, shadowSize_);
        };
        const int x0 = toTexel(lo.x, c.x - radius), y0 = toTexel(lo.y, c.y - radius);
        // One more than the last texel, since the scissor takes a width: texels 10 to 20 give 21 -
        // 10 = 11.
        const int x1 = std::min(toTexel(hi.x, c.x - radius) + 1, shadowSize_);
        const int y1 = std::min(toTexel(hi.y, c.y - radius) + 1, shadowSize_);
        glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, shadowMap_, 0, cascade);
        glClear(GL_DEPTH_BUFFER_BIT);
        const Mat4 lightViewProjection = projection * lightView_;
        setUniform(shadow_.uniform("uLightViewProjection"), lightViewProjection);
        // The items' distances are still 0 at this point, as drawCamera() sets them later, so the
        // casters are grouped by mesh but not ordered by nearness.
        drawBatches(casters, false, lightViewProjection);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    // drawCamera() compares against this pointer to tell whether the maps were made for the camera
    // it is drawing.
    shadowCamera_ = &camera;
    shadowEye_ = eye;
    shadowForward_ = rot * Vec3(0.f, 0.f, 1.f);
    shadowsOn_ = true;
    stats_.shadows = true;
}

void SceneRenderer::drawSky(engine::Engine& engine, const engine::Camera& camera, float aspect) {
    const engine::RenderSettings& rs = engine.scenes().renderSettings();
    const Vec3 zenith = rgb(camera.clearColor);
    const Vec3 horizon = rs.fog ? rgb(rs.fogColor) : glm::mix(zenith, Vec3(0.86f, 0.90f, 0.95f), 0.55f);
    // In fog the world dissolves into it below the horizon too; without, the sky darkens into
    // ground.
    const Vec3 ground = rs.fog ? horizon : glm::mix(horizon, Vec3(0.25f, 0.24f, 0.22f), 0.6f);
    // Dropping the translation keeps the sky in place as the camera moves; just its turning shows.
    const Mat4 view(glm::mat3(camera.viewMatrix()));
    const Mat4 inverse = glm::inverse(camera.projectionMatrix(aspect) * view);
    // The cleared depth is the largest there is. A fragment at that same depth passes with LEQUAL,
    // where GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    sky_.use();
    setUniform(sky_.uniform("uInverseViewProjection"), inverse);
    setUniform(sky_.uniform("uZenith"), zenith);
    setUniform(sky_.uniform("uHorizon"), horizon);
    setUniform(sky_.uniform("uGround"), ground);
    // The draw asks for three vertices and binds no vertex data of its own, but a core profile
    // still requires some vertex array to be bound.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Draws one camera's view over what is already in the target. Colour is not cleared: the first
// camera fills the open background with the sky, later ones keep the picture beneath.
void SceneRenderer::drawCamera(engine::Engine& engine, const engine::Camera& camera, const Lights& lights, int width,
                               int height, bool first) {
    const float aspect = height > 0 ? float(width) / float(height) : 1.f;
    // Later cameras draw over the earlier ones' frame.
    glClear(GL_DEPTH_BUFFER_BIT);
    const Mat4 view = camera.viewMatrix();
    const Mat4 projection = camera.projectionMatrix(aspect);
    const Mat4 viewProjection = projection * view;
    const Frustum frustum(viewProjection);
    const Vec3 eye = camera.transform().position();

    // The maps cover the main camera's view; other cameras draw without them, and so do opaque
    // meshes wholly past the shadow distance, sparing their pixels the lookups.
    const bool shadows = shadowsOn_ && &camera == shadowCamera_;
    std::vector<const Item*> opaque, unshadowed, blended;
    for (Item& it : items_) {
        // Gap between the eye and the box along each axis, 0 where the eye is within it: 10 from
        // the centre with half size 2 leaves 8. Layer distances and the shadow limit use this
        // nearest point, so a large mesh is not dropped because its centre is far.
        const Vec3 gap = glm::max(glm::abs(eye - it.center) - it.extents, Vec3(0.f));
        const float nearest = glm::length(gap);
        if (!camera.draws(it.layer, nearest) || !frustum.visible(it.center, it.extents)) {
            ++stats_.culled;
            continue;
        }
        // Sorting goes by the centre. The value is overwritten for each camera, so it holds for
        // the current one alone.
        it.distance = glm::length(eye - it.center);
        (it.transparent ? blended : shadows && nearest > kShadowDistance ? unshadowed : opaque).push_back(&it);
    }
    stats_.drawn += static_cast<int>(opaque.size() + unshadowed.size() + blended.size());

    const engine::RenderSettings& rs = engine.scenes().renderSettings();
    const int points = std::min(static_cast<int>(lights.points.size()), kMaxPointLights);
    // Light data packed as four floats per entry: position with range, colour, direction with
    // cosine.
    float positionRange[4 * kMaxPointLights] = {}, color[4 * kMaxPointLights] = {}, spot[4 * kMaxPointLights] = {};
    for (int i = 0; i < points; ++i) {
        const auto& p = lights.points[static_cast<std::size_t>(i)];
        const float pr[4] = {p.position.x, p.position.y, p.position.z, p.range};
        const float pc[4] = {p.color.x, p.color.y, p.color.z, 1.f};
        const float ps[4] = {p.direction.x, p.direction.y, p.direction.z, p.cosHalfAngle};
        std::copy(pr, pr + 4, positionRange + 4 * i);
        std::copy(pc, pc + 4, color + 4 * i);
        std::copy(ps, ps + 4, spot + 4 * i);
    }
    int fogMode = 0;
    if (rs.fog) {
        switch (rs.fogMode) {
            case engine::FogMode::Linear:
                fogMode = 1;
                break;
            case engine::FogMode::Exponential:
                fogMode = 2;
                break;
            case engine::FogMode::ExponentialSquared:
                fogMode = 3;
                break;
        }
    }
    // Selects a program and sets all its uniforms. GL keeps uniforms per program, so a switch
    // between the shadowed and the plain variant needs the full set again.
    const auto useLit = [&](bool withShadows) {
        const Program& lit = lit_[withShadows ? 1 : 0][points == 0 ? 0 : 1];
        lit.use();
        setUniform(lit.uniform("uView"), view);
        setUniform(lit.uniform("uProjection"), projection);
        setUniform(lit.uniform("uCameraPosition"), eye);
        setUniform(lit.uniform("uLightDirection"), lights.sunDirection);
        setUniform(lit.uniform("uLightColor"), lights.sun ? lights.sunColor : Vec3(0.f));
        setUniform(lit.uniform("uAmbient"), rgb(rs.ambientColor));
        if (withShadows) {
            setUniform(lit.uniform("uLightView"), lightView_);
            // Passes both cascades at once, which relies on the vectors lying next to each other
            // in the array.
            glUniform3fv(lit.uniform("uCascadeScale"), kCascades, glm::value_ptr(cascadeScale_[0]));
            glUniform3fv(lit.uniform("uCascadeOffset"), kCascades, glm::value_ptr(cascadeOffset_[0]));
            glUniform2f(lit.uniform("uCascadeTexel"), cascadeTexel_[0], cascadeTexel_[1]);
            glUniform1f(lit.uniform("uCascadeSplit"), kCascadeSplit);
            glUniform1f(lit.uniform("uShadowTexel"), 1.f / float(shadowSize_));
            setUniform(lit.uniform("uShadowEye"), shadowEye_);
            setUniform(lit.uniform("uShadowForward"), shadowForward_);
            glUniform1f(lit.uniform("uShadowDistance"), kShadowDistance);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D_ARRAY, shadowMap_);
            glUniform1i(lit.uniform("uShadowMap"), 1);
        }
        glUniform1i(lit.uniform("uPointCount"), points);
        glUniform4fv(lit.uniform("uPointPositionRange"), kMaxPointLights, positionRange);
        glUniform4fv(lit.uniform("uPointColor"), kMaxPointLights, color);
        glUniform4fv(lit.uniform("uSpotDirectionCos"), kMaxPointLights, spot);
        glUniform1i(lit.uniform("uFogMode"), fogMode);
        glUniform3f(lit.uniform("uFogParams"), rs.fogStart, rs.fogEnd, rs.fogDensity);
        setUniform(lit.uniform("uFogColor"), rgb(rs.fogColor));
    };

    useLit(shadows);
    drawBatches(opaque, false, viewProjection);
    if (!unshadowed.empty()) {
        // These meshes are beyond the shadow distance in full, so the cheaper program gives them
        // the same light. Blended meshes are not split this way and use the camera's main variant.
        useLit(false);
        drawBatches(unshadowed, false, viewProjection);
    }
    // The sky after the opaque meshes, behind them, so only what they leave open is shaded.
    if (first) drawSky(engine, camera, aspect);
    // The sky or the unshadowed meshes may have switched programs, so the lit one is selected
    // again; with no blended meshes the draw below returns at once and needs none.
    if (!blended.empty()) useLit(shadows);
    // See-through meshes far to near, over the opaque ones, without hiding each other.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Item* a, const Item* b) { return a->distance > b->distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so opaque meshes still hide what lies behind them.
    glDepthMask(GL_FALSE);
    drawBatches(blended, true, viewProjection);
    // Sprites rely on the blending and depth state set above, and they go over see-through meshes
    // whatever their distances.
    drawSprites(engine, camera, viewProjection);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Leaves the map unbound, so it is not attached for sampling when the next shadow pass renders
    // into it.
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    }
    glActiveTexture(GL_TEXTURE0);
}

// Uploads the items' instance data and draws them in runs with the program in use. The list is
// reordered in place unless it is blended, and the matrix serves just to find the winding on
// screen.
void SceneRenderer::drawBatches(std::vector<const Item*>& items, bool blended, const Mat4& viewProjection) {
    if (items.empty()) return;
    // Opaque items are grouped by mesh (mirrored ones apart: they wind the other way), one
    // instanced call each, nearest first within a group and groups by their nearest item, so the
    // depth test spares the shading of what is hidden. Blended ones keep their order.
    if (!blended) {
        std::unordered_map<const GpuMesh*, float> nearest;
        for (const Item* it : items) {
            auto [at, fresh] = nearest.try_emplace(it->mesh, it->distance);
            if (!fresh) at->second = std::min(at->second, it->distance);
        }
        std::sort(items.begin(), items.end(), [&](const Item* a, const Item* b) {
            if (a->mesh != b->mesh) {
                const float da = nearest[a->mesh], db = nearest[b->mesh];
                // Two meshes with equally near items are ordered by address; without that their
                // items could mix and break the runs.
                return da != db ? da < db : a->mesh < b->mesh;
            }
            // Unmirrored items come first, which keeps each kind in one run.
            if (a->mirrored != b->mirrored) return b->mirrored;
            return a->distance < b->distance;
        });
    }
    // Filled after the sort, so one index finds an item and its instance alike.
    instances_.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        Instance& inst = instances_[i];
        const float* m = glm::value_ptr(items[i]->model);
        std::copy(m, m + 16, inst.model);
        const engine::Color& c = items[i]->color;
        const engine::Color& e = items[i]->emission;
        inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
        inst.emission[0] = e.r, inst.emission[1] = e.g, inst.emission[2] = e.b, inst.emission[3] = 1.f;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        // At least doubles, so a slowly growing scene does not reallocate each frame: 300 items
        // need 28800 bytes and raise the first 24576 to 49152.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    // A closed mesh hides its back faces behind its front ones: a software rasteriser spends less
    // setting up, and nothing shading, what would be hidden. The screen winding of a front face
    // depends on the mesh's winding, on mirroring and on the handedness of the projection.
    const float handedness = glm::determinant(viewProjection) < 0.f ? -1.f : 1.f;
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        // Extends the run while mesh and mirroring match. Blended items, or all of them with
        // batching off, get a call each.
        if (batching_ && !blended)
            while (j < items.size() && items[j]->mesh == items[i]->mesh && items[j]->mirrored == items[i]->mirrored)
                ++j;
        const GpuMesh* mesh = items[i]->mesh;
        if (!blended && mesh->winding != 0) {
            // Each of the three signs flips the winding once. Winding 1 with a negative
            // determinant and no mirroring gives -1 and GL_CCW; the same mesh mirrored gives 1 and
            // GL_CW. Open meshes and blended ones skip this and show both sides.
            const float facing = float(mesh->winding) * handedness * (items[i]->mirrored ? -1.f : 1.f);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(facing < 0.f ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindVertexArray(mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // The draw call starts at instance 0, so the attributes are pointed at the run's first
        // entry instead.
        MeshCache::bindInstances(i * sizeof(Instance));
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        ++stats_.drawCalls;
        i = j;
    }
    // Back to the GL defaults, so that sprites and the sky are not culled by the last mesh's
    // setting.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// Draws sprites one call at a time with the shared quad. It expects blending on and depth writes
// off, as drawCamera() leaves them.
void SceneRenderer::drawSprites(engine::Engine& engine, const engine::Camera& camera, const Mat4& viewProjection) {
    struct Sprite {
        const engine::SpriteRenderer* renderer;
        Mat4 model;
        float distance;
    };
    std::vector<Sprite> sprites;
    const Vec3 eye = camera.transform().position();
    for (engine::SpriteRenderer* s : engine.world().findComponents<engine::SpriteRenderer>()) {
        if (!s->isActiveAndEnabled() || s->color.a <= 0.f) continue;
        const engine::Object& o = s->object();
        const float distance = glm::length(o.transform().position() - eye);
        if (!camera.draws(o.layer(), distance)) continue;
        // The size is applied before the object's own transform, so it stretches the unit quad
        // along the object's x and y.
        const Mat4 model = o.transform().localToWorld() * glm::scale(Mat4(1.f), Vec3(s->size, 1.f));
        sprites.push_back({s, model, distance});
    }
    if (sprites.empty()) return;
    // The sorting order outranks distance: a sprite of order 1 covers one of order 0 even from
    // further away. Within an order the far ones go first.
    std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.distance > b.distance;
    });
    // The quad goes through the same cache as other meshes; this member keeps it alive, so
    // collect() does not free it.
    const GpuMesh* quad = meshes_.get(spriteQuad_);
    if (!quad) return;
    sprite_.use();
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(sprite_.uniform("uTexture"), 0);
    glBindVertexArray(quad->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The quad's vertex array has the instance slots enabled, so they need a valid source even
    // though the sprite's data comes from uniforms.
    MeshCache::bindInstances(0);
    for (const Sprite& s : sprites) {
        const engine::SpriteRenderer& r = *s.renderer;
        // A sprite without a name uses the white texture, leaving its colour to show.
        glBindTexture(GL_TEXTURE_2D, r.sprite.empty() ? textures_.white().id : textures_.sprite(r.sprite).id);
        setUniform(sprite_.uniform("uModelViewProjection"), viewProjection * s.model);
        // Texture rows run top down; the quad's v runs bottom up.
        glUniform4f(sprite_.uniform("uUvTransform"), r.flipX ? -1.f : 1.f, r.flipY ? 1.f : -1.f, r.flipX ? 1.f : 0.f,
                    r.flipY ? 0.f : 1.f);
        glUniform4f(sprite_.uniform("uColor"), r.color.r, r.color.g, r.color.b, r.color.a);
        glDrawElements(GL_TRIANGLES, quad->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
}

}  // namespace platform::render
