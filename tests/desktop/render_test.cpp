// The renderer on a real GL context: the fixture scene to PNG, shadows, mesh
// uploads and batching, culling, bad meshes, widgets with their looks and
// clipping, sprites, the immediate-mode labels and the ad overlays.

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "GlSupport.h"
#include "app/Ads.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/LocalAds.h"
#include "platform/render/AdOverlay.h"
#include "platform/render/LabelGui.h"
#include "platform/render/SceneRenderer.h"

using namespace gl_support;
using engine::Vec2;
using engine::Vec3;

namespace {

// A camera looking along +z at the origin from 10 m, and a sun over its shoulder.
constexpr const char* kCamera = R"({"name": "Eye", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [{"type": "Camera", "clearColor": [0, 0, 0]}]},
    {"name": "Sun", "rotation": [30, 20, 0], "components": [{"type": "Light"}]})";

// Projects through the main camera at the engine's own Screen size, so the result indexes straight
// into a frame of that size. Rows count from the bottom: the sky is sampled at y 710 of 720. Depth
// is dropped, so a point behind the camera is not told apart; callers pass points in view.
Vec2 project(engine::Engine& e, const Vec3& world) {
    const engine::Camera* c = engine::Camera::main(e.world());
    const auto* s = e.system<engine::Screen>();
    const Vec3 p = c->worldToScreenPoint(world, {float(s->width()), float(s->height())});
    return {p.x, p.y};
}

// Red has to be above 120 and more than twice each other channel. (200, 90, 80) passes, since 200
// beats 180 and 160; white fails, since 255 does not beat 510.
bool reddish(const Rgb& c) {
    return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b;
}
// Compares channel by channel, so one channel out of tolerance fails the match however close the
// other two are.
bool near(const Rgb& c, const Rgb& want, int tolerance = 4) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}
// The ranges are half open: x1 and y1 are left out, so passing the image's width and height is in
// bounds. The test is a plain function pointer, which only a lambda without captures converts to.
int count(const platform::render::FrameImage& img, int x0, int y0, int x1, int y1, bool (*test)(const Rgb&)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(at(img, x, y));
    return n;
}

// Adds nothing to GlFixture; it gives these tests a suite of their own beside Ads, which extends
// the set-up.
struct Render : GlFixture {};

// Builds its own engine on the real content folder and reads the picture back from the written
// file, so the PNG's writing is tested along with the drawing.
TEST_F(Render, TheFixtureSceneGoesToAPngWithTheBoxWhereTheCameraSeesIt) {
    // A renderer is built for one engine, so it has to go before that engine is replaced. The
    // draw() further down makes a new one for the new engine.
    renderer.reset();
    engine::EngineConfig cfg;
    cfg.contentDir = BRK_DESKTOP_CONTENT;
    engine = std::make_unique<engine::Engine>(cfg);
    engine->log().silence();
    // Scene files name components by type, so the types have to be registered before the scene is
    // loaded.
    platform::input::registerInputTypes(engine->types());
    // The fixed pixel positions below, such as (100, 710) for the sky and the box of the title,
    // hold for 1280 x 720 only.
    engine->addSystem(std::make_unique<engine::Screen>(1280, 720));
    engine->addSystem(std::make_unique<engine::UiSystem>(*engine));
    engine->content().loadBuildList();
    ASSERT_TRUE(engine->scenes().loadNow("Fixture"));
    frames(1);
    const auto file = content.dir() / "shots" / "fixture.png";
    std::string error;
    ASSERT_TRUE(draw().screenshot(file, error)) << error;

    platform::render::FrameImage img;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, which is what the copy
    // into rgba counts on; channels receives the file's own number.
    stbi_uc* data = stbi_load(file.c_str(), &img.width, &img.height, &channels, 4);
    ASSERT_TRUE(data) << file;
    // The cast comes first so that the product is worked out in size_t. The pixels are copied and
    // freed before the size checks, because a failing ASSERT returns at once and would leak them.
    img.rgba.assign(data, data + std::size_t(img.width) * img.height * 4);
    stbi_image_free(data);
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // Not blank: sky, ground, shading and text make many colours.
    std::set<int> colours;
    // Looks at one pixel in seven. The step of 28 bytes is a multiple of four, so i stays on a red
    // byte and i + 2 stays inside the array. The three channels are packed into one int so that
    // the set counts distinct colours.
    for (std::size_t i = 0; i < img.rgba.size(); i += 4 * 7)
        colours.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u);

    const Vec2 box = project(*engine, {0, 2, 0});  // the middle of its sunlit top
    EXPECT_TRUE(reddish(at(img, int(box.x), int(box.y)))) << at(img, int(box.x), int(box.y));
    // Its shadow falls to the left, away from the sun.
    const Rgb shadow = at(img, int(project(*engine, {-2.2f, 0, 0.3f}).x), int(project(*engine, {-2.2f, 0, 0.3f}).y));
    // The mirror image of the shadowed point across x = 0: the same ground at the same depth, so
    // what differs is the sunlight.
    const Rgb sunny = at(img, int(project(*engine, {2.2f, 0, 0.3f}).x), int(project(*engine, {2.2f, 0, 0.3f}).y));
    // Green is the ground's strongest channel, as checked below, so it shows the loss of light
    // best. With 150 in the sun, the shadow has to be under 105.
    EXPECT_LT(shadow.g, sunny.g * 0.7) << shadow << " vs " << sunny;
    const Vec2 ground = project(*engine, {0, 0, -5});
    const Rgb g = at(img, int(ground.x), int(ground.y));
    EXPECT_TRUE(g.g > g.r && g.g > g.b) << g;
    const Rgb sky = at(img, 100, 710);
    EXPECT_TRUE(sky.b > sky.r && sky.b > sky.g) << sky;
    // The far blue box is mostly fog at 38 m (fog from 12 to 60 m).
    const Vec2 far = project(*engine, {-7, 2, 38});
    const Rgb f = at(img, int(far.x), int(far.y));
    EXPECT_TRUE(f.r > 90 && f.b > f.r) << f;

    // The button's colour beside its label, and white title text at the top.
    auto* ui = engine->system<engine::UiSystem>();
    std::array<Vec2, 4> q;
    ASSERT_TRUE(ui->screenCorners(*engine->world().findByName("Press")->getComponent<engine::RectTransform>(), q));
    // q[0] and q[1] are the two corners of the button's left edge, so this is half way up it and 6
    // pixels in, clear of the label's letters.
    EXPECT_TRUE(near(at(img, int(q[0].x) + 6, int((q[0].y + q[1].y) / 2)), {31, 107, 217}))
        << at(img, int(q[0].x) + 6, int((q[0].y + q[1].y) / 2));
    // The region holds 400 x 90 = 36000 pixels, of which more than 200 have to be nearly white.
    // That proves there is text without tying the test to the shapes of its letters.
    EXPECT_GT(count(img, 440, 610, 840, 700, [](const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; }), 200);
}

// Draws the same scene with the light's shadows on and off and compares the same ground points, so
// material, shading and view cancel out and the shadow is what is left.
TEST_F(Render, TheSunCastsShadowsOntoTheGroundWhenItsLightSaysSo) {
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 12, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Sun", "rotation": [60, 0, 0], "components": [{"type": "Light", "shadows": true}]},
        {"name": "Ground", "components": [{"type": "MeshFilter", "mesh": {"primitive": "plane", "width": 60, "depth": 60}},
                                          {"type": "MeshRenderer", "color": [0.5, 0.5, 0.5]}]},
        {"name": "Box", "position": [0, 1, 0], "components": [{"type": "MeshFilter", "mesh": "box"},
                                                            {"type": "MeshRenderer", "color": [0.8, 0.1, 0.1]}]}]})"));
    // Scaled about its centre at y 1, the box then stands on the ground, from y 0 to 2.
    engine->world().findByName("Box")->transform().setLocalScale(Vec3(2.f));
    frames(1);
    // The light leans towards +z, so the shadow falls on the ground beyond the box.
    const auto shade = [&](const platform::render::FrameImage& img, const Vec3& p) {
        const Vec2 s = project(*engine, p);
        return at(img, int(s.x), int(s.y)).g;
    };
    const auto on = image();
    // stats() tells of the last frame drawn, so each pair of checks has to follow its own image().
    EXPECT_TRUE(renderer->scene().stats().shadows);
    EXPECT_GT(renderer->scene().stats().shadowCasters, 0);
    // No frames() call comes between the two images: the renderer reads the light when it draws,
    // and the scene stays exactly as it was.
    engine->world().findByName("Sun")->getComponent<engine::Light>()->shadows = false;
    const auto off = image();
    EXPECT_FALSE(renderer->scene().stats().shadows);
    // The box's top edge is at z 1, 2 m up, and a sun at 60 degrees carries its shadow 2 / tan 60
    // = 1.15 m further, to z 2.15. Seen from 12 m up, the box hides the ground only as far as z
    // 1.2, so z 1.6 is both shadowed and visible.
    EXPECT_LT(shade(on, {0, 0, 1.6f}), shade(off, {0, 0, 1.6f}) * 0.8);
    EXPECT_NEAR(shade(on, {3, 0, 1.6f}), shade(off, {3, 0, 1.6f}), 3);    // beside the shadow
    EXPECT_NEAR(shade(on, {0, 0, -1.6f}), shade(off, {0, 0, -1.6f}), 3);  // before the box
}

// A launch ramp as the course generator writes them: 1 m flat segments bending up, each a quad of
// its own, and every face wound and lit inside out (normals into the ramp).
engine::MeshRef insideOutRamp(float length, float width, float height) {
    auto m = std::make_shared<engine::Mesh>();
    // Each quad gets four vertices of its own with one normal, so neighbouring segments share no
    // vertices and are shaded flat.
    const auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        const auto first = static_cast<std::uint32_t>(m->vertices.size());
        // For the top faces, b - a points along +x and d - a mostly along +z, so the cross product
        // points down, into the ramp. A caller that reorders the corners turns the normal round.
        const Vec3 n = glm::normalize(glm::cross(b - a, d - a));
        for (const Vec3& p : {a, b, c, d}) {
            m->vertices.push_back(p);
            m->normals.push_back(n);
        }
        // The triangles are a, d, c and a, c, b, which runs round the quad against the order in
        // which the corners are given.
        m->indices.insert(m->indices.end(), {first, first + 3, first + 2, first, first + 2, first + 1});
    };
    const float w = width / 2;
    // The length has to be a whole number of metres, at least 1. With 12.5 the segments would end
    // at z 12 while the floor and the back wall go on to 12.5.
    const int steps = int(length);
    // The height grows with the square of the distance. For a ramp 12 m long and 3 m high, the
    // middle, h(6), is 3 x 0.25 = 0.75 m and h(12) is the full 3 m.
    const auto h = [&](int i) { return height * std::pow(float(i) / float(steps), 2.f); };
    for (int i = 0; i < steps; ++i) {
        const float z0 = float(i), z1 = float(i + 1);
        quad({-w, h(i), z0}, {w, h(i), z0}, {w, h(i + 1), z1}, {-w, h(i + 1), z1});
        quad({w, 0, z0}, {w, 0, z1}, {w, h(i + 1), z1}, {w, h(i), z0});
        quad({-w, 0, z1}, {-w, 0, z0}, {-w, h(i), z0}, {-w, h(i + 1), z1});
    }
    // The floor is a single quad over the whole length, while the sides have a vertex at each
    // metre along it. The edges therefore do not pair up, and the winding test below relies on
    // that.
    quad({-w, 0, length}, {w, 0, length}, {w, 0, 0}, {-w, 0, 0});
    quad({w, 0, length}, {-w, 0, length}, {-w, height, length}, {w, height, length});
    // The vertices went straight into the arrays, so the bounds have to be worked out by hand
    // before the renderer uses them to decide what is in view.
    m->recalculateBounds();
    return m;
}

TEST_F(Render, SunlitSurfacesDoNotShadowThemselvesAtAnyTiltOrWinding) {
    // Nothing stands between the sun and these: with shadows on, each must look as it does with
    // them off. Self-shadowing shows as dark stripes across curved ramps and slopes.
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 9, -14], "rotation": [28, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Sun", "components": [{"type": "Light", "shadows": true}]},
        {"name": "Ground", "components": [{"type": "MeshFilter", "mesh": {"primitive": "plane", "width": 120, "depth": 120}},
                                          {"type": "MeshRenderer", "color": [0.5, 0.5, 0.5]}]},
        {"name": "Ramp", "position": [-4, 0, -3], "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "color": [0.9, 0.6, 0.2]}]},
        {"name": "Slope", "position": [5, 1, 0], "scale": [6, 0.5, 6],
         "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "color": [0.3, 0.6, 0.9]}]}]})"));
    // The scene leaves the ramp's filter without a mesh, because this shape is built in code and
    // has no name a scene could give.
    engine->world().findByName("Ramp")->getComponent<engine::MeshFilter>()->setSharedMesh(insideOutRamp(12, 6, 3));
    auto& sun = *engine->world().findByName("Sun")->getComponent<engine::Light>();
    auto& slope = engine->world().findByName("Slope")->transform();
    // The sun from high to grazing, and from behind the ramp's rise to in front of it.
    const struct {
        float pitch, yaw, slopeTilt;
    } cases[] = {{60, 20, 10}, {35, -40, 25}, {18, 10, 40}, {40, 160, 5}};
    for (const auto& c : cases) {
        engine->world().findByName("Sun")->transform().setLocalRotation(engine::fromEuler({c.pitch, c.yaw, 0}));
        // A positive pitch turns +z downwards, as the camera's 28 degrees do, so the minus sign
        // lifts the slope's far end and turns its top towards the camera.
        slope.setLocalRotation(engine::fromEuler({-c.slopeTilt, 0, 0}));
        frames(1);
        // The sun and the slope are moved before the frame is stepped, and only the shadow flag
        // changes between the two images, so a difference in a pixel comes from shadowing.
        sun.shadows = true;
        const auto on = image();
        sun.shadows = false;
        const auto off = image();
        int worst = 0, samples = 0;
        // Every third pixel both ways, a ninth of the frame, is enough because stripes cross whole
        // faces.
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; x += 3) {
                const Rgb a = at(on, x, y), b = at(off, x, y);
                // Only what the sun lights and no caster can reach: the ramp's and slope's upper faces.
                if (b.b < 40) continue;
                // Sorted by the image without shadows, so that a wrong shadow cannot push a pixel
                // out of the sample. Ramp orange at full light is about (230, 153, 51): 230 is
                // above 150 and above 111. The grey ground has nearly equal channels and is
                // neither.
                const bool ramp = b.r > 150 && b.r > b.b + 60, box = b.b > 150 && b.b > b.r + 60;
                if (!ramp && !box) continue;
                ++samples;
                // Both materials have 0.6 in green, so one tolerance serves the ramp and the slope
                // alike.
                worst = std::max(worst, std::abs(a.g - b.g));
            }
        SCOPED_TRACE(testing::Message() << "sun pitch " << c.pitch << ", yaw " << c.yaw);
        EXPECT_LE(worst, 6);
        // Without this, a view that showed neither surface would pass with worst still at 0.
        EXPECT_GT(samples, 0);
    }
}

TEST_F(Render, ShadowsReachFromTheCarToTheShadowDistanceAndTouchTheirCasters) {
    // A chase camera's view: a box at the car's distance, one further out, one past the shadow
    // distance, and a car's body floating a hand's breadth over the ground. The sun shines
    // towards -x and -z, so each shadow falls to the left and towards the camera.
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 3, -8], "rotation": [12, 0, 0], "components": [{"type": "Camera", "farClipPlane": 400}]},
        {"name": "Sun", "rotation": [50, -120, 0], "components": [{"type": "Light", "shadows": true}]},
        {"name": "Ground", "components": [{"type": "MeshFilter", "mesh": {"primitive": "plane", "width": 400, "depth": 400}},
                                          {"type": "MeshRenderer", "color": [0.6, 0.6, 0.6]}]},
        {"name": "Near", "position": [0, 1, 0], "scale": [2, 2, 2], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]},
        {"name": "Mid", "position": [6, 2, 45], "scale": [4, 4, 4], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]},
        {"name": "Far", "position": [-20, 2, 110], "scale": [4, 4, 4], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]},
        {"name": "Body", "position": [-3.5, 0.55, 2], "scale": [1.6, 0.5, 3], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]}]})"));
    frames(1);
    auto& sun = *engine->world().findByName("Sun")->getComponent<engine::Light>();
    const auto on = image();
    sun.shadows = false;
    const auto off = image();
    const auto shade = [&](const platform::render::FrameImage& img, const Vec3& p) {
        const Vec2 s = project(*engine, p);
        return at(img, int(s.x), int(s.y)).g;
    };
    // The sun carries a shadow 0.73 m towards -x and 0.42 m towards -z for each metre of height.
    // The body's underside is 0.3 m up and its left edge at x -4.3, so its shadow reaches x -4.52,
    // just past the sample at -4.5. The far box's sample would be in shadow by the same sum; only
    // the shadow distance leaves it lit.
    const struct {
        const char* where;
        Vec3 ground;
        bool shadowed;
    } cases[] = {
        {"a hand's breadth from the near box's foot", {-1.1f, 0, -0.9f}, true},
        {"the near box's shadow", {-2.2f, 0, -0.5f}, true},
        {"the middle box's shadow, 50 m out", {3.2f, 0, 44}, true},
        {"the far box's shadow, past the shadow distance", {-23.5f, 0, 109}, false},
        {"the far box itself, drawn without the maps", {-20, 2, 108}, false},
        {"the floating body's shadow, off its footprint by its height", {-4.5f, 0, 0.6f}, true},
        {"open ground between them", {2.5f, 0, 6}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The two rules leave a gap, so a faint shadow fails either way. Where the unshadowed
        // ground is 150, a shadowed point has to be under 120 and a lit one within 147 to 153.
        if (c.shadowed)
            EXPECT_LT(shade(on, c.ground), shade(off, c.ground) * 0.8);
        else
            EXPECT_NEAR(shade(on, c.ground), shade(off, c.ground), 3);
    }
}

// closedWinding gives 1 for a closed mesh wound like the primitives, -1 for one wound the other
// way, and 0 where no single answer holds.
TEST(MeshWinding, ClosedMeshesSayWhichWayTheyWindAndOpenOrMixedOnesDoNot) {
    // Swapping two corners reverses a triangle. The normals are left alone, so the -1 expected for
    // the flipped box has to come from the indices. These helpers change the mesh they are given,
    // which is why each case makes a box of its own.
    const auto flipped = [](engine::MeshRef m) {
        // Written as i + 2 < size because size() - 2 would wrap round to a huge number on an empty
        // index list.
        for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) std::swap(m->indices[i + 1], m->indices[i + 2]);
        return m;
    };
    // Takes the last three indices off, so the mesh must have at least one triangle. The box goes
    // from 36 indices to 33, and the edges of the missing triangle are left with one neighbour.
    const auto dropTriangle = [](engine::MeshRef m) {
        m->indices.resize(m->indices.size() - 3);
        return m;
    };
    // The mesh stays closed, but its first triangle now disagrees with its neighbours, so neither
    // 1 nor -1 would be true of it.
    const auto flipOne = [](engine::MeshRef m) {
        std::swap(m->indices[1], m->indices[2]);
        return m;
    };
    namespace p = engine::primitives;
    const struct {
        const char* name;
        engine::MeshRef mesh;
        int winding;
    } cases[] = {
        {"box", p::box(), 1},
        {"sphere, poles and seam welded", p::sphere(), 1},
        {"cylinder", p::cylinder(), 1},
        {"capsule", p::capsule(), 1},
        {"ring", p::ring(), 1},
        {"ramp", p::ramp(), 1},
        {"inside-out box", flipped(p::box()), -1},
        {"course ramp: its sides meet its floor in T-junctions, so it counts as open", insideOutRamp(12, 6, 3), 0},
        {"plane", p::plane(), 0},
        {"box with a hole", dropTriangle(p::box()), 0},
        {"box with one triangle the wrong way", flipOne(p::box()), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::render::closedWinding(*c.mesh), c.winding) << c.name;
}

TEST_F(Render, ClosedMeshesAreSolidsWhateverTheirWindingAndOpenOnesShowBothSides) {
    // A red ball inside a white box: from outside only the box shows, whichever way the box's
    // triangles wind and however it is mirrored; from inside it is seen through, as a solid.
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "clearColor": [0, 0, 0]}]},
        {"name": "Box", "scale": [4, 4, 4], "components": [{"type": "MeshFilter", "mesh": "box"},
                                                         {"type": "MeshRenderer", "color": [0, 0, 0], "emission": [1, 1, 1]}]},
        {"name": "Ball", "components": [{"type": "MeshFilter", "mesh": "sphere"}, {"type": "MeshRenderer", "color": [0, 0, 0], "emission": [1, 0, 0]}]},
        {"name": "Sheet", "position": [0, -6, 0], "components": [{"type": "MeshFilter", "mesh": {"primitive": "plane", "width": 40, "depth": 40}},
                                                                {"type": "MeshRenderer", "color": [0, 0, 0], "emission": [0, 0, 1]}]}]})"));
    engine::Object& box = *engine->world().findByName("Box");
    engine::Object& eye = *engine->world().findByName("Eye");
    engine::MeshFilter& filter = *box.getComponent<engine::MeshFilter>();
    // Two separate meshes, since the inward one is turned round in place and the outward one has
    // to stay as it was.
    engine::MeshRef outward = engine::primitives::box(), inward = engine::primitives::box();
    for (std::size_t i = 0; i + 2 < inward->indices.size(); i += 3) std::swap(inward->indices[i + 1], inward->indices[i + 2]);
    // The normals are turned with the triangles, so this is a consistent inside-out box. The
    // materials here are black with emission, so the normals do not show in the colours.
    for (auto& n : inward->normals) n = -n;
    enum Sees { TheBox, ThroughTheBox };
    // The box is 4 m wide, so its walls are 2 m from the origin: an eye at z -10 is outside and
    // one at z -1.5 is inside. A negative scale on one axis reverses how the triangles wind on
    // screen, so a renderer that looked at the mesh's winding alone would fail the mirrored cases.
    const struct {
        const char* name;
        engine::MeshRef mesh;
        Vec3 scale, eye;
        Sees sees;
    } cases[] = {
        {"outward box from outside", outward, {4, 4, 4}, {0, 0, -10}, TheBox},
        {"inward box from outside", inward, {4, 4, 4}, {0, 0, -10}, TheBox},
        {"mirrored outward box from outside", outward, {-4, 4, 4}, {0, 0, -10}, TheBox},
        {"mirrored inward box from outside", inward, {4, -4, 4}, {0, 0, -10}, TheBox},
        {"outward box from inside", outward, {4, 4, 4}, {0, 0, -1.5f}, ThroughTheBox},
        {"inward box from inside", inward, {4, 4, 4}, {0, 0, -1.5f}, ThroughTheBox},
        {"mirrored inward box from inside", inward, {4, 4, -4}, {0, 0, -1.5f}, ThroughTheBox},
    };
    const auto white = [](const Rgb& c) { return c.r > 240 && c.g > 240 && c.b > 240; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        filter.setSharedMesh(c.mesh);
        box.transform().setLocalScale(c.scale);
        eye.transform().setLocalPosition(c.eye);
        frames(1);
        // The mesh, scale and eye are set before the frame is stepped, so each image shows its own
        // case and nothing left from the one before.
        const auto img = image();
        // From inside, the ball is in the middle and the far wall, were it drawn, beside it.
        const Rgb centre = at(img, width / 2, height / 2), beside = at(img, width / 2 + 150, height / 2);
        switch (c.sees) {
            case TheBox:
                EXPECT_TRUE(white(centre)) << centre;
                break;
            case ThroughTheBox:
                EXPECT_TRUE(reddish(centre)) << centre;
                EXPECT_FALSE(white(beside)) << beside;  // the sky
                break;
        }
    }
    // The plane below, from above and from below.
    filter.setSharedMesh(outward);
    // The last case left the box mirrored, and the sheet's checks should not depend on that.
    box.transform().setLocalScale({4, 4, 4});
    // The sheet lies at y -6, so these heights put the eye 4 m above it and 4 m below it.
    for (const float y : {-2.f, -10.f}) {
        SCOPED_TRACE(y);
        eye.transform().setLocalPosition({0, y, -10});
        // Above the sheet the eye looks 30 degrees down, below it 30 degrees up.
        eye.transform().setLocalRotation(engine::fromEuler({y > -6.f ? 30.f : -30.f, 0, 0}));
        frames(1);
        const auto img = image();
        // This point is 6 m ahead of the eye and 4 m below or above it, about 34 degrees off
        // level, so it lands close to the middle of the view both times.
        const Vec2 s = project(*engine, {0, -6, -4});
        EXPECT_GT(at(img, int(s.x), int(s.y)).b, 200) << at(img, int(s.x), int(s.y));
    }
}

TEST_F(Render, AMeshIsUploadedOncePerVersionAndFreedWhenGone) {
    // kCamera is a run of objects without a comma at its end, so the text after it has to begin
    // with one.
    ASSERT_TRUE(load(std::string(R"({"objects": [)") + kCamera + R"(,
        {"name": "A", "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]},
        {"name": "B", "position": [3, 0, 0], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]}]})"));
    // uploads() counts up over the renderer's life, while size() is the number of meshes held now.
    // The reference stays good only as long as this renderer does.
    auto& meshes = draw().scene().meshes();
    draw();
    EXPECT_EQ(meshes.uploads(), 1u);  // one shared asset
    auto* filter = engine->world().findByName("B")->getComponent<engine::MeshFilter>();
    // Asking for mesh() rather than the shared one gives B a mesh the renderer has not seen, which
    // is the second upload. Drawing twice shows that it is not sent again.
    engine::Mesh& own = filter->mesh();  // B's own copy, as a dent makes
    draw();
    draw();
    EXPECT_EQ(meshes.uploads(), 2u);
    auto v = own.vertices;
    for (auto& p : v) p *= 0.9f;
    // Setting the vertices makes one new version however many of them moved, so the two draws that
    // follow add a single upload.
    own.setVertices(v);
    draw();
    draw();
    EXPECT_EQ(meshes.uploads(), 3u);
    // Three uploads but two meshes: the shared box and B's own, whose newer version took the place
    // of the older.
    EXPECT_EQ(meshes.size(), 2u);
    // filter and own belong to the destroyed object and must not be used after this. The frame
    // lets the world finish the removal, and the next draw lets the mesh store drop what is gone.
    engine->world().destroy(&filter->object());
    frames(1);
    draw();
    EXPECT_EQ(meshes.size(), 1u);
}

// Batching goes by shared mesh, so the test compares the number of draw calls for the same 300
// props with batching on and off.
TEST_F(Render, PropsOfOneMeshAreDrawnInOneCall) {
    ASSERT_TRUE(load(std::string(R"({"objects": [)") + kCamera + "]}"));
    // Raised and moved back so that the whole field is in view. A culled prop would spoil the
    // count of 300.
    engine->world().findByName("Eye")->transform().setLocalPosition({0, 30, -60});
    engine->world().findByName("Eye")->transform().setLocalRotation(engine::fromEuler({25, 0, 0}));
    // Made once, outside the loop, because props batch only when they share the same mesh. A new
    // box for each prop would be a mesh of its own.
    const engine::MeshRef shapes[] = {engine::primitives::box(), engine::primitives::cylinder(),
                                      engine::primitives::ramp()};
    for (int i = 0; i < 300; ++i) {
        engine::Object& o = engine->world().createObject("Prop " + std::to_string(i));
        // Twenty to a row, 3 m apart: prop 0 is at (-30, 0, 0) and prop 299 at (27, 0, 42).
        o.transform().setLocalPosition({float(i % 20) * 3.f - 30.f, 0.f, float(i / 20) * 3.f});
        o.addComponent<engine::MeshFilter>().setSharedMesh(shapes[i % 3]);
        // Each prop has a slightly different red, so the count below also shows that a difference
        // in colour does not split a batch.
        o.addComponent<engine::MeshRenderer>().color = {0.2f + 0.002f * float(i), 0.5f, 0.5f, 1.f};
    }
    frames(1);
    draw();
    // Copied by value, since the next draw replaces the renderer's figures.
    const auto batched = renderer->scene().stats();
    EXPECT_EQ(batched.drawn, 300);
    EXPECT_EQ(batched.drawCalls, 1 + 3);  // the sky and one per mesh
    renderer->scene().setBatching(false);
    draw();
    EXPECT_EQ(renderer->scene().stats().drawCalls, 1 + 300);
}

TEST_F(Render, CamerasLeaveOutLayersBeyondTheirCullDistanceOutsideTheirMaskOrView) {
    // The cull distances are listed by layer, so the ninth entry, 25, is for layer 8. The mask
    // names the layers this camera draws, 0 and 8.
    ASSERT_TRUE(load(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera",
            "clearColor": [0, 0, 0], "layerCullDistances": [0, 0, 0, 0, 0, 0, 0, 0, 25], "cullingMask": [0, 8]}]},
        {"name": "Near", "layer": 8, "position": [-3, 0, 5], "components": [{"type": "MeshFilter", "mesh": "box"},
            {"type": "MeshRenderer", "color": [1, 0, 0]}]},
        {"name": "Far", "layer": 8, "position": [0, 0, 25], "components": [{"type": "MeshFilter", "mesh": "box"},
            {"type": "MeshRenderer", "color": [0, 1, 0]}]},
        {"name": "Masked", "layer": 9, "position": [3, 0, 5], "components": [{"type": "MeshFilter", "mesh": "box"},
            {"type": "MeshRenderer", "color": [0, 0, 1]}]},
        {"name": "Behind", "position": [0, 0, -20], "components": [{"type": "MeshFilter", "mesh": "box"},
            {"type": "MeshRenderer", "color": [1, 1, 0]}]}]})"));
    frames(1);
    const auto img = image();
    // Near is about 15 m away and drawn. Far is 35 m away, past its layer's 25; Masked is on layer
    // 9; Behind is in back of the eye.
    EXPECT_EQ(renderer->scene().stats().drawn, 1);
    EXPECT_EQ(renderer->scene().stats().culled, 3);
    const Vec2 far = project(*engine, {0, 0, 25});
    const Rgb sky = at(img, int(far.x), int(far.y));
    EXPECT_LT(sky.g, sky.r + 10) << sky;  // sky, not the green box

    // The distance counts to the nearest point of the object: a long one reaching into range shows.
    engine->world().findByName("Far")->transform().setLocalScale({1.f, 1.f, 40.f});
    // Stretched to 40 m, the box runs from z 5 to 45. Its nearest point is 15 m from the eye,
    // within 25, though its centre is still 35 m away.
    image();
    EXPECT_EQ(renderer->scene().stats().drawn, 2);
}

TEST_F(Render, AMeshThatCannotBeDrawnIsReportedOnceAndTheRestIsDrawn) {
    ASSERT_TRUE(load(std::string(R"({"objects": [)") + kCamera + R"(,
        {"name": "Broken", "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]},
        {"name": "Fine", "position": [3, 0, 0], "components": [{"type": "MeshFilter", "mesh": "box"},
            {"type": "MeshRenderer", "color": [1, 0, 0]}]}]})"));
    // mesh() gives Broken its own copy, so the damage does not reach Fine, which uses the same box
    // asset.
    engine::Mesh& m = engine->world().findByName("Broken")->getComponent<engine::MeshFilter>()->mesh();
    m.name = "broken box";
    // A box has 24 vertices and 36 indices, so the first bad index is number 36, and the message
    // has to name it and its value 999.
    m.indices.insert(m.indices.end(), {999, 0, 1});
    // Writing to the index array directly does not tell the mesh that it changed; touch() does.
    m.touch();
    frames(1);
    // Drawn once more than the check needs, so that a message repeated for each frame would be
    // counted twice.
    image();
    const auto img = image();
    const std::string line = "mesh 'broken box' is not drawn: index 36 (999) is past its 24 vertices";
    EXPECT_EQ(engine->log().count(line), 1u);
    EXPECT_EQ(renderer->scene().stats().drawn, 1);
    const Vec2 fine = project(*engine, {3, 0, 0});
    EXPECT_TRUE(reddish(at(img, int(fine.x), int(fine.y))));
}

// A 640 x 360 canvas on a 640 x 360 screen: canvas units are pixels, the origin at (320, 180).
std::string canvas(const std::string& children) {
    // The children are pasted in as raw text: objects parted by commas, without brackets round
    // them. The sprite test searches for the opening up to the canvas's name, so a change of
    // spacing there has to be made in both places.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [640, 360]}],
               "children": [)" +
           children + "]}]}";
}

TEST_F(Render, ButtonsLookPressedAndDisabledAndScrollViewsClipTheirContent) {
    // Positions count from the middle of the canvas, so the buttons are centred on x 120, 320 and
    // 520 at y 180. The view is centred on (320, 300) and 100 wide, covering x 270 to 370.
    ASSERT_TRUE(load(canvas(R"(
        {"name": "Disabled", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0]},
            {"type": "Image"}, {"type": "Button", "interactable": false}]},
        {"name": "Pressed", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Normal", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0]},
            {"type": "Image"}, {"type": "Button"}]},
        {"id": "view", "name": "View", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 120], "sizeDelta": [100, 60]},
            {"type": "ScrollView", "content": "strip"}],
         "children": [{"id": "strip", "name": "Strip", "components": [
            {"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Image", "color": [0, 1, 0]}]}]})")));
    frames(1);
    // This first draw makes the renderer, which has to exist before it can be told what is
    // pressed.
    draw();
    const engine::Component* pressed = engine->world().findByName("Pressed")->getComponent<engine::Button>();
    // The pressed state is handed to the renderer as a list of components, so the test needs no
    // pointer input.
    renderer->setPressed({pressed});
    const auto img = image();
    EXPECT_TRUE(near(at(img, 520, 180), {255, 255, 255})) << at(img, 520, 180);
    EXPECT_TRUE(near(at(img, 320, 180), {199, 199, 199})) << at(img, 320, 180);
    // Pressed and disabled buttons are shaded alike, to 199. At half opacity over the black
    // background that leaves about 100.
    EXPECT_TRUE(near(at(img, 120, 180), {100, 100, 100})) << at(img, 120, 180);  // shaded, half see-through
    EXPECT_TRUE(near(at(img, 320, 300), {0, 255, 0})) << at(img, 320, 300);
    EXPECT_TRUE(near(at(img, 450, 300), {0, 0, 0})) << at(img, 450, 300);  // the strip beyond the viewport
}

TEST_F(Render, SpritesComeFromTheContentFolderTheRightWayUpAndPlainWhenMissing) {
    // Red, blue over green, yellow: four blocks of 4 x 4 pixels.
    const std::uint8_t blocks[4][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 0}};
    std::uint8_t px[8 * 8 * 4];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Picks the block from the pixel's half: (5, 2) gives 0 x 2 + 1 = 1, blue, and (1, 6)
            // gives 1 x 2 + 0 = 2, green. PNG rows run from the top, so red and blue are the upper
            // pair.
            const std::uint8_t* c = blocks[(y >= 4) * 2 + (x >= 4)];
            std::uint8_t* p = px + (y * 8 + x) * 4;
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    std::filesystem::create_directories(content.dir() / "sprites");
    // The stride is 32 bytes, 8 pixels of 4 bytes. The folder has to be there first, because the
    // writer does not create it.
    ASSERT_TRUE(stbi_write_png((content.dir() / "sprites" / "flag.png").c_str(), 8, 8, 4, px, 32));
    std::string objects = canvas(R"(
        {"name": "Flag", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 100], "sizeDelta": [160, 100]},
            {"type": "Image", "sprite": "flag"}]},
        {"name": "Plain", "components": [{"type": "RectTransform", "anchoredPosition": [200, 100], "sizeDelta": [100, 50]},
            {"type": "Image", "sprite": "nope", "color": [0, 1, 0]}]})");
    // Puts the camera, the sun and the sign just after the opening bracket of the object list,
    // ahead of the canvas. The added text ends in a comma, so the list stays valid JSON.
    objects.insert(objects.find("[{\"name\": \"Canvas\"") + 1, std::string(kCamera) + R"(,
        {"name": "Sign", "components": [{"type": "SpriteRenderer", "sprite": "flag", "size": [4, 4]}]},)");
    ASSERT_TRUE(load(objects));
    frames(1);
    // Two frames are drawn so that the single message expected for the missing sprite proves it is
    // not repeated with each one.
    image();
    const auto img = image();
    // Sampled half way into each quarter.
    const auto quadrants = [&](Vec2 centre, Vec2 half, const char* what) {
        // The signs choose the quarter, with +1 for right and up, and half is the distance from
        // the centre to the middle of a quarter, a fourth of the full size.
        const auto px = [&](float sx, float sy) {
            return at(img, int(centre.x + sx * half.x), int(centre.y + sy * half.y));
        };
        EXPECT_TRUE(near(px(-1, 1), {255, 0, 0}, 12)) << what << px(-1, 1);
        EXPECT_TRUE(near(px(1, 1), {0, 0, 255}, 12)) << what << px(1, 1);
        EXPECT_TRUE(near(px(-1, -1), {0, 255, 0}, 12)) << what << px(-1, -1);
        EXPECT_TRUE(near(px(1, -1), {255, 255, 0}, 12)) << what << px(1, -1);
    };
    // The flag is 160 x 100 at (-200, 100) from the middle of the screen, so its centre is pixel
    // (120, 280) and the middles of its quarters are 40 and 25 away.
    quadrants({120, 280}, {40, 25}, "image");
    // Pixels to a metre at the sign's depth. The sign is 4 m wide, so the middle of each quarter
    // is 1 m from its centre.
    const float unit = project(*engine, {1, 0, 0}).x - project(*engine, {0, 0, 0}).x;
    quadrants(project(*engine, {0, 0, 0}), {unit, unit}, "sprite");
    // A missing sprite still leaves the widget's rectangle, filled with the widget's own colour.
    EXPECT_TRUE(near(at(img, 520, 280), {0, 255, 0}));
    EXPECT_EQ(
        engine->log().count("no sprite 'nope': neither sprites/nope.png nor sprites/nope.jpg exists; drawn plain"), 1u);
}

class Labeller : public engine::Component {
public:
    // A colour holds until the next setColor, so the first two labels are red and the third green.
    // The label with a line break checks that stacking counts lines, not labels.
    void onGui(engine::Gui& gui) override {
        gui.setColor({1, 0, 0, 1});
        gui.label("First");
        gui.label("Two\nlines");
        gui.setColor({0, 1, 0, 1});
        gui.label("Third");
    }
};

TEST_F(Render, ImmediateModeLabelsStackFromTheTopLeftWithTheirColours) {
    ASSERT_TRUE(load(R"({"objects": [{"name": "Help"}]})"));
    // Added in code, so this test's own component needs no registered type name as it would in a
    // scene file.
    engine->world().findByName("Help")->addComponent<Labeller>();
    // Draws once so that there is a renderer whose GUI can be handed to the engine.
    draw();
    for (const bool own : {true, false}) {
        // The renderer's own GUI in a window; a recording GUI's labels (headless shots) look the
        // same.
        engine->setGui(own ? &renderer->gui() : nullptr);
        // The labels are issued while the frame is stepped, so the GUI has to be chosen before
        // this and the picture taken after it.
        frames(1);
        const auto img = image();
        const auto labels = renderer->gui().labels();
        if (own) {
            ASSERT_EQ(labels.size(), 3u);
            EXPECT_LT(labels[0].top, labels[1].top);
            EXPECT_GE(labels[2].top,
                      labels[1].top + 2 * labels[1].size);  // two lines take two rows
        }
        const auto red = [](const Rgb& c) { return c.r > 180 && c.g < 80 && c.b < 80; };
        const auto green = [](const Rgb& c) { return c.g > 180 && c.r < 80 && c.b < 80; };
        // With the recording GUI the renderer's own list may be empty, and then a label size of 15
        // is assumed.
        const float size = renderer->gui().labels().empty() ? 15.f : renderer->gui().labels()[0].size;
        // With size 15 on a screen 360 high, the first label is looked for in y 330 to 360 and the
        // third in y 270 to 308. Green in the top band would mean that the third label did not
        // move down past the others.
        EXPECT_GT(count(img, 0, height - int(2 * size), 100, height, red), 10) << own;
        EXPECT_EQ(count(img, 0, height - int(2 * size), 100, height, green), 0) << own;
        EXPECT_GT(count(img, 0, height - int(6 * size), 100, height - int(3.5f * size), green), 10) << own;
    }
}

// Adds the local ad services to the fixture, with no latency, so that an ad asked for in one step
// is ready after one frame.
struct Ads : GlFixture {
    platform::ads::LocalAdService* service = nullptr;
    void SetUp() override {
        GlFixture::SetUp();
        // A skip in the base set-up returns only from that function, so it has to be checked here
        // before the engine is used.
        if (IsSkipped()) return;
        // The settings have to be in the content folder before the ads are installed, so that the
        // zero latencies are there to be found.
        content.write("settings.json",
                      R"({"ads": {"banner": {"latency": 0}, "interstitial": {"latency": 0},
            "rewardedVideo": {"latency": 0}, "secondaryVideo": {"latency": 0}}})");
        app::installAds(*engine, {});
        service = &engine->system<platform::ads::LocalPrimaryAds>()->service();
        ASSERT_TRUE(load(R"({"objects": []})"));
    }
    platform::ads::LocalPrimaryAds& primary() { return *engine->system<platform::ads::LocalPrimaryAds>(); }
    // Taps the middle of a rectangle that came from layout(), using the same screen size, so the
    // tests follow the buttons wherever they are placed.
    bool tap(const platform::render::PixelRect& r) {
        return renderer->ads().tap({r.x + r.width / 2, r.y + r.height / 2}, width, height);
    }
};

TEST_F(Ads, AnInterstitialCoversTheGameUntilItsCloseButtonIsTapped) {
    auto ad = primary().createInterstitial("unit");
    int closed = 0;
    ad->closed.subscribe([&] { ++closed; });
    ad->load({});
    // Loading is not finished inside load() but by stepping the engine, and one frame is enough at
    // zero latency.
    frames(1);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    const auto img = image();
    auto& overlay = renderer->ads();
    ASSERT_TRUE(overlay.covering());
    const auto layout = overlay.layout(width, height);
    // An interstitial can be closed at once and has no skip button, unlike the videos below.
    ASSERT_TRUE(layout && layout->hasClose && !layout->hasSkip);
    EXPECT_TRUE(near(at(img, width / 2, int(layout->card.y + layout->card.height * 0.75f)), {247, 247, 242}, 6));
    EXPECT_TRUE(overlay.tap({5, 5}, width, height));  // beside its buttons: taken, nothing happens
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(tap(layout->close));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(overlay.covering());
    EXPECT_FALSE(overlay.tap({5, 5}, width, height));  // nothing up: the game gets the tap
}

TEST_F(Ads, VideosCountDownOfferSkipLaterAndEndThemselves) {
    auto& overlay = draw().ads();
    std::vector<engine::ads::ShowResult> results;
    auto& secondary = *engine->system<platform::ads::LocalSecondaryAds>();
    secondary.initialize("game", false);
    frames(1);
    ASSERT_TRUE(secondary.isReady("video"));
    // The result comes back through the callback. Collecting results in a list shows a callback
    // that fires twice, which a single variable would hide.
    secondary.show("video", {[&](engine::ads::ShowResult r) { results.push_back(r); }});
    frames(60);  // one second
    auto layout = overlay.layout(width, height);
    ASSERT_TRUE(layout && layout->video);
    EXPECT_FALSE(layout->hasSkip);
    // The countdown runs on engine time, and 0.05 s leaves room for three frames at 60 a second.
    EXPECT_NEAR(layout->remaining, platform::render::AdOverlay::kVideoLength - 1.0, 0.05);
    frames(150);
    // A layout is a picture of one moment, so it has to be fetched again after the frames; by now
    // the video has run 3.5 s.
    layout = overlay.layout(width, height);
    ASSERT_TRUE(layout->hasSkip);
    EXPECT_TRUE(tap(layout->skip));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], engine::ads::ShowResult::Skipped);

    // A rewarded video watched to its end pays.
    int rewards = 0;
    // Subscribed before the video is shown, so a reward cannot be missed.
    primary().rewardedVideo().rewarded.subscribe([&](const engine::ads::Reward&) { ++rewards; });
    primary().rewardedVideo().load({}, "unit");
    frames(1);
    primary().rewardedVideo().show();
    // The limit of 540 frames, or 9 s, makes a video that never ends fail the check below instead
    // of hanging the test. It has to stay above kVideoLength.
    for (int i = 0; i < 60 * 9 && overlay.covering(); ++i) {
        // Nothing is drawn in this loop, so the overlay has to be moved on by hand for the video
        // to reach its end.
        overlay.update();
        frames(1);
    }
    EXPECT_FALSE(overlay.covering());
    EXPECT_EQ(rewards, 1);
}

TEST_F(Ads, BannersSitAtTheirPositionAndSize) {
    auto bottom = primary().createBanner("b", engine::ads::AdSize::banner(), engine::ads::AdPosition::Bottom);
    auto topRight = primary().createBanner("t", engine::ads::AdSize::smartBanner(), engine::ads::AdPosition::TopRight);
    bottom->load({});
    topRight->load({});
    frames(1);
    bottom->show();
    topRight->show();
    const auto img = image();
    const auto banners = renderer->ads().banners(width, height);
    ASSERT_EQ(banners.size(), 2u);
    // On a screen 640 wide, a banner of 320 is centred with its left edge at x 160.
    EXPECT_FLOAT_EQ(banners[0].rect.x, (width - 320) / 2.f);
    EXPECT_FLOAT_EQ(banners[0].rect.y, 0.f);
    EXPECT_FLOAT_EQ(banners[0].rect.height, 50.f);
    EXPECT_FLOAT_EQ(banners[1].rect.width, float(width));  // smart banners span the screen
    // Rectangles are measured from the bottom left, so a banner at the top starts 50 pixels below
    // the top edge, at y 310 of 360.
    EXPECT_FLOAT_EQ(banners[1].rect.y, height - 50.f);
    // x 170 is 10 pixels inside the banner's left edge, and y 10 is within its 50 pixels of
    // height.
    EXPECT_TRUE(near(at(img, width / 2 - 150, 10), {247, 247, 242}, 6)) << at(img, width / 2 - 150, 10);
    // Banners leave the game in play, so they must not count as covering it.
    EXPECT_FALSE(renderer->ads().covering());
}

}  // namespace

namespace {

TEST_F(Render, LaterCamerasDrawOverEarlierOnesAndEmissionAndLampsLightWithoutTheSun) {
    // No sun and no ambient light: only the lamp and the glow show anything.
    ASSERT_TRUE(load(R"({"render": {"ambientColor": [0, 0, 0]}, "objects": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "clearColor": [0, 0, 0]}]},
        {"name": "Overlay", "position": [100, 0, -10], "components": [{"type": "Camera", "depth": 1, "cullingMask": [5]}]},
        {"name": "Off", "position": [200, 0, -10], "components": [{"type": "Camera", "depth": 2, "enabled": false}]},
        {"name": "Lamp", "position": [-3, 0, -1.5], "components": [{"type": "Light", "lightType": "Point", "range": 3, "intensity": 2}]},
        {"name": "Lit", "position": [-3, 0, 0], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]},
        {"name": "Dark", "position": [0, -3, 0], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]},
        {"name": "Glow", "position": [3, 0, 0], "components": [{"type": "MeshFilter", "mesh": "box"},
            {"type": "MeshRenderer", "color": [0, 0, 0], "emission": [0, 0.8, 0]}]},
        {"name": "Inset", "layer": 5, "position": [100, 0, 0], "components": [{"type": "MeshFilter", "mesh": "box"},
            {"type": "MeshRenderer", "color": [0, 0, 0], "emission": [1, 0, 1]}]},
        {"name": "Hidden", "position": [200, 0, 0], "components": [{"type": "MeshFilter", "mesh": "box"},
            {"type": "MeshRenderer", "color": [0, 0, 0], "emission": [1, 1, 0]}]}]})"));
    frames(1);
    // Inset is straight ahead of Overlay, 100 m to the side of the main scene, so it comes out in
    // the middle of the screen, where the main camera alone would show black.
    const auto img = image();
    // Eye and Overlay count; Off is disabled. Were it drawn, its greater depth would put the
    // yellow box on top.
    EXPECT_EQ(renderer->scene().stats().cameras, 2);
    // Goes through the main camera, the one tagged for it, so the points are found in its view
    // although another camera draws later.
    const auto px = [&](const Vec3& p) {
        const Vec2 s = project(*engine, p);
        return at(img, int(s.x), int(s.y));
    };
    // The sampled front face is at z -0.5, 1 m from the lamp at z -1.5.
    EXPECT_GT(px({-3, 0, -0.5f}).r, 60);                   // near the lamp
    // This face is sqrt(9 + 9 + 1) = 4.4 m from the lamp, whose range is 3, and with no ambient
    // light it has to be exactly black.
    EXPECT_EQ(px({0, -3, -0.5f}).r, 0);                    // out of its range
    // Emission is not scaled by light, so 0.8 comes out as 0.8 x 255 = 204.
    EXPECT_TRUE(near(px({3, 0, -0.5f}), {0, 204, 0}, 3));  // emission alone
    // The overlay camera draws its layer over the whole screen, on top of the main camera's frame.
    EXPECT_TRUE(near(at(img, width / 2, height / 2), {255, 0, 255}, 3)) << at(img, width / 2, height / 2);
}

TEST(Gles, TheShadersAreValidGlslEs) {
    platform::window::WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.offscreen = true;
    // This is a preference, so a window may still open with a desktop context; gles() tells which
    // it is, and the test is skipped unless it is GLES.
    o.preferGles = true;
    std::string error;
    auto w = platform::window::SdlWindow::open(o, error);
    if (!w || !w->gles()) GTEST_SKIP() << "no GLES 3 context here: " << error;
    engine::Engine e;
    e.log().silence();
    // The renderer works from the engine's Screen, so this bare engine needs one, the same size as
    // the window.
    e.addSystem(std::make_unique<engine::Screen>(64, 64));
    // Every program is built up front, so making the renderer compiles them all.
    EXPECT_NO_THROW({
        platform::render::Renderer r(e, {true, 0, 256});
        r.drawFrame();
    });
    // Opening the window made its context current, so the shared one is put back for the tests
    // that follow. The renderer above is gone by then, destroyed at the end of its block while its
    // own context was still current.
    if (gl_support::context()) gl_support::context()->makeCurrent();
}

}  // namespace
