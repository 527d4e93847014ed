// Cameras, mesh assets and instances, the primitive generators and the scene
// render settings.

#include "TestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"

using namespace testing_support;
using engine::Camera;
using engine::Vec2;
using engine::Vec3;

namespace {

struct Render : EngineFixture {
    // Wraps the object list in a scene file named S and loads it on the spot, returning whether
    // that worked. `extra` is pasted straight in front of the "objects" key, so a non-empty value
    // must bring its own trailing comma, as in `"render": {...}, `.
    bool load(const std::string& objects, const std::string& extra = "") {
        scenes({{"S", "{" + extra + "\"objects\": [" + objects + "]}"}});
        return engine->scenes().loadNow("S");
    }
    // Keeps the first object with the name; the visit goes on after a match, so the `!o` test
    // stops later namesakes from replacing it. Inactive objects are found too, which the camera
    // test relies on to reach "Holder". An unknown name gives null, and callers use the result
    // unchecked.
    Object* object(const std::string& name) {
        Object* o = nullptr;
        engine->world().visit([&](Object& x) {
            if (!o && x.name() == name) o = &x;
        });
        return o;
    }
};

TEST_F(Render, TheMainCameraIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    // Each object before "Eye" misses exactly one condition: no tag, inactive itself, camera
    // disabled, inactive parent, or a tag without a camera. Their order matters, because the steps
    // below make earlier ones eligible and expect them to win over "Eye".
    ASSERT_TRUE(load(R"(
        {"name": "Untagged", "components": [{"type": "Camera"}]},
        {"name": "Asleep", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
        {"name": "Off", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},
        {"name": "Holder", "active": false, "children": [{"name": "Inside", "tag": "MainCamera", "components": [{"type": "Camera"}]}]},
        {"name": "Lamp", "tag": "MainCamera", "components": [{"type": "Light"}]},
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]})"));
    auto mainName = [&] {
        Camera* c = Camera::main(engine->world());
        return c ? c->object().name() : std::string("none");
    };
    EXPECT_EQ(mainName(), "Eye");
    object("Holder")->setActive(true);
    EXPECT_EQ(mainName(), "Inside");
    // "Off" stands before "Holder" in the scene, so enabling its camera takes over from "Inside",
    // which is still eligible.
    find<Camera>("Off")->setEnabled(true);
    EXPECT_EQ(mainName(), "Off");
    // Knocks out the three candidates in three ways: by tag, through the parent and by the object
    // itself. "Untagged" still has an active, enabled camera, so "none" also shows that there is
    // no fallback to an untagged one.
    object("Off")->setTag("Untagged");
    object("Holder")->setActive(false);
    object("Eye")->setActive(false);
    EXPECT_EQ(mainName(), "none");
}

TEST_F(Render, LayerCullDistancesOfZeroMeanTheFarPlane) {
    // The position in the list is the layer number: layers 0 to 7 hold 0, layer 8 holds 120 and
    // layer 9 holds 900, which is above the far plane of 500. Layer 31 lies past the ten entries
    // and is treated like a 0.
    ASSERT_TRUE(load(R"({"name": "Eye", "components": [{"type": "Camera", "farClipPlane": 500,
        "layerCullDistances": [0, 0, 0, 0, 0, 0, 0, 0, 120, 900], "cullingMask": [0, 8, 9]}]})"));
    const Camera* c = find<Camera>("Eye");
    EXPECT_FLOAT_EQ(c->drawDistance(0), 500.f);
    EXPECT_FLOAT_EQ(c->drawDistance(8), 120.f);
    EXPECT_FLOAT_EQ(c->drawDistance(9), 500.f);  // never beyond the far plane
    EXPECT_FLOAT_EQ(c->drawDistance(31), 500.f);
    // 119 and 121 lie on either side of the layer's 120; the result at exactly 120 is left open.
    EXPECT_TRUE(c->draws(8, 119.f));
    EXPECT_FALSE(c->draws(8, 121.f));
    EXPECT_FALSE(c->draws(1, 1.f));  // not in the culling mask
}

TEST_F(Render, ScreenPointsAndRaysAgree) {
    ASSERT_TRUE(load(R"({"name": "Eye", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [{"type": "Camera", "fieldOfView": 90, "nearClipPlane": 1}]})"));
    const Camera* c = find<Camera>("Eye");
    const Vec2 screen{1280, 720};
    const auto centre = c->screenPointToRay({640, 360}, screen);
    EXPECT_NEAR(glm::distance(centre.direction, Vec3(1, 0, 0)), 0.f, 1e-5f);  // yaw 90 looks along +x
    // The camera stands at (1, 2, 3) and looks along +x, so a near distance of 1 puts the origin
    // at (2, 2, 3).
    EXPECT_NEAR(glm::distance(centre.origin, Vec3(2, 2, 3)), 0.f, 1e-5f);     // on the near plane
    // Screen y grows upwards, so y = 720 is the top edge. A field of view of 90 degrees is
    // measured vertically and leaves 45 on each side of the centre.
    const auto top = c->screenPointToRay({640, 720}, screen);
    EXPECT_NEAR(engine::angleBetween(top.direction, centre.direction), 45.f, 1e-3f);
    EXPECT_GT(top.direction.y, 0.f);
    for (Vec2 p : {Vec2(0, 0), Vec2(1280, 720), Vec2(300, 500)}) {
        const auto ray = c->screenPointToRay(p, screen);
        // A point at any distance along the ray must land on the pixel the ray came from; 7 is
        // just one such distance. Two opposite corners and an off-centre point would expose a
        // swapped axis, a flipped y or a wrong aspect ratio, which the centre alone would hide.
        const Vec3 back = c->worldToScreenPoint(ray.origin + ray.direction * 7.f, screen);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
}

TEST_F(Render, AMeshInstanceIsIndependentOfItsAssetAndOfOtherInstances) {
    ASSERT_TRUE(load(R"({"name": "A", "components": [{"type": "MeshFilter", "mesh": "box"}]},
                        {"name": "B", "components": [{"type": "MeshFilter", "mesh": "box"}]},
                        {"name": "C", "components": [{"type": "MeshFilter", "mesh": {"primitive": "box", "size": [2, 2, 2]}}]})"));
    auto* a = find<engine::MeshFilter>("A");
    auto* b = find<engine::MeshFilter>("B");
    ASSERT_TRUE(a->sharedMesh());
    EXPECT_EQ(a->sharedMesh(), b->sharedMesh());  // one asset while both use it
    // The same primitive with another size is another asset, so sharing depends on the parameters
    // and not just on the primitive's name.
    EXPECT_NE(a->sharedMesh(), find<engine::MeshFilter>("C")->sharedMesh());
    // Taken before the first call of mesh(), so the shared asset can still be compared after "A"
    // has moved to its own copy.
    const engine::MeshRef asset = a->sharedMesh();
    const Vec3 first = asset->vertices[0];

    // Asking for mesh() is what gives "A" its own copy; sharedMesh() and currentMesh() only look.
    // The vertices are edited in a local list and handed back through setVertices().
    engine::Mesh& dented = a->mesh();
    auto v = dented.vertices;
    v[0] += Vec3(0, 5, 0);
    dented.setVertices(v);
    EXPECT_TRUE(a->hasOwnCopy());
    EXPECT_EQ(&a->mesh(), &dented);  // made once
    EXPECT_EQ(asset->vertices[0], first);
    EXPECT_EQ(b->currentMesh()->vertices[0], first);
    // "B" was still on the shared asset up to here. Its copy must start from the untouched
    // vertices and not from the ones "A" has dented.
    engine::Mesh& other = b->mesh();
    EXPECT_NE(&other, &dented);
    EXPECT_EQ(other.vertices[0], first);
    EXPECT_EQ(a->currentMesh(), &dented);  // what is drawn and collided with
}

TEST_F(Render, BoundsFollowEditedVertices) {
    auto m = engine::primitives::box({2, 4, 6});
    EXPECT_EQ(m->bounds().extents, Vec3(1, 2, 3));
    const auto before = m->version();
    auto v = m->vertices;
    // Moves only the +x face, from 1 to 5. The lower corner therefore stays at (-1, -2, -3) while
    // the upper one becomes (5, 2, 3).
    for (Vec3& p : v) p.x = p.x > 0 ? 5.f : p.x;
    m->setVertices(v);
    EXPECT_EQ(m->bounds().min(), Vec3(-1, -2, -3));
    EXPECT_EQ(m->bounds().max(), Vec3(5, 2, 3));
    EXPECT_GT(m->version(), before);
    m->vertices[0] = Vec3(0, -9, 0);  // written in place: the bounds wait for the recompute
    EXPECT_EQ(m->bounds().min().y, -2.f);
    m->recalculateBounds();
    EXPECT_EQ(m->bounds().min().y, -9.f);
}

// Volume by the divergence theorem: positive only when every face winds outward.
float signedVolume(const engine::Mesh& m) {
    double v = 0;
    // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6, and the
    // parts outside the body cancel in the sum. Writing `i + 2 < size` instead of subtracting from
    // the unsigned size keeps an empty index list from wrapping around.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return float(v);
}

TEST(Primitives, AreWellFormedClosedAndWoundOutward) {
    using namespace engine::primitives;
    const float pi = engine::kPi;
    struct Case {
        const char* name;
        engine::MeshRef mesh;
        Vec3 extents;
        // The expected values follow from the dimensions. A capsule of total height 3 and radius
        // 0.5 is a cylinder of height 2 plus one full sphere. A ring of radius 2 and thickness 0.5
        // has a tube radius of 0.25, so it reaches out to 2.25 and holds 2 * pi^2 * 2 * 0.0625.
        float volume;  // 0: an open surface
        // A fraction of the expected volume, not an absolute amount. Flat facets cut the corners
        // of a curved surface, so round shapes get 1 or 2 percent, while the box and the ramp have
        // to match up to rounding.
        float tolerance;
    } cases[] = {
        {"box", box({1, 2, 3}), {0.5f, 1, 1.5f}, 6.f, 1e-4f},
        {"sphere", sphere(1.f, 48, 32), {1, 1, 1}, 4.f / 3.f * pi, 0.02f},
        {"cylinder", cylinder(0.5f, 2.f, 64), {0.5f, 1, 0.5f}, pi * 0.25f * 2.f, 0.01f},
        {"capsule", capsule(0.5f, 3.f, 48, 16), {0.5f, 1.5f, 0.5f}, pi * 0.25f * 2.f + 4.f / 3.f * pi * 0.125f, 0.02f},
        {"ramp", ramp({2, 1, 4}), {1, 0.5f, 2}, 4.f, 1e-4f},
        {"ring", ring(2.f, 0.5f, 64, 24), {2.25f, 2.25f, 0.25f}, 2.f * pi * pi * 2.f * 0.0625f, 0.02f},
        {"plane", plane(4.f, 6.f, 3), {2, 0, 3}, 0.f, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Mesh& m = *c.mesh;
        // These checks are ASSERTs because the loops below use the indices and normals to read
        // other arrays; going on after a failure would read out of range.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.vertices.size());
        ASSERT_EQ(m.uvs.size(), m.vertices.size());
        for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const auto a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
            // The cross product of two edges points to the side the triangle is wound towards. A
            // zero length means a collapsed triangle, which a sphere could easily produce at its
            // poles. The three vertex normals are summed because they differ across a smooth
            // surface, and the face has to agree with them as a whole.
            const Vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[d] - m.vertices[a]);
            ASSERT_GT(glm::length(face), 0.f);
            ASSERT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[d]), 0.f) << "triangle " << i / 3;
        }
        EXPECT_NEAR(glm::distance(m.bounds().center, Vec3(0)), 0.f, 1e-4f);
        EXPECT_NEAR(glm::distance(m.bounds().extents, c.extents), 0.f, 1e-3f);
        // The plane encloses nothing, so its signed volume would say nothing about its winding;
        // the normal check above covers that.
        if (c.volume > 0.f) {
            EXPECT_NEAR(signedVolume(m), c.volume, c.volume * c.tolerance);
        }
    }
}

TEST_F(Render, MeshFieldsFailNamingTheField) {
    // Three vertices are numbered 0 to 2, so the 3 in the last place is the smallest number out of
    // range.
    content.write("meshes/bad.json", R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1, 3]})");
    // Wound 0, 2, 1: the edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1), which is
    // the normal expected below.
    content.write("meshes/tri.json", R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 2, 1]})");
    ASSERT_TRUE(load(R"({"name": "Tri", "components": [{"type": "MeshFilter", "mesh": "tri"}]})"));
    const auto& tri = *find<engine::MeshFilter>("Tri")->sharedMesh();
    EXPECT_EQ(tri.normals[0], Vec3(0, 0, -1));  // worked out when the file has none
    struct Case {
        const char* mesh;
        const char* says;
    } cases[] = {
        {R"({"primitive": "cone"})", "unknown primitive 'cone'"},
        {R"({"primitive": "sphere", "size": [1, 1, 1]})", "a sphere has no \"size\""},
        {R"({"primitive": "sphere", "radius": -1})", "\"radius\": expected a number above 0"},
        {R"({"primitive": "ring", "segments": 2})", "\"segments\": expected a whole number from 3"},
        {R"("bad")", "meshes/bad.json: \"indices\" entry 2: 3 is not a vertex number"},
        {R"("absent")", "meshes/absent.json: cannot open"},
    };
    for (const auto& c : cases) {
        // The case text is pasted in as raw JSON, so a mesh file name needs its own quotes inside
        // the raw string, while a primitive is an object.
        EXPECT_FALSE(load(std::string(R"({"name": "Hull", "components": [{"type": "MeshFilter", "mesh": )") + c.mesh + "}]}"));
        const std::string& err = engine->scenes().lastError();
        EXPECT_NE(err.find("object 'Hull': component 'MeshFilter': field 'mesh'"), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST_F(Render, ScenesCarryTheirRenderSettings) {
    ASSERT_TRUE(load("", R"("render": {"fog": true, "fogColor": "#ff8000", "fogMode": "Linear", "fogStart": 10, "fogEnd": 110,
                             "ambientColor": [0.1, 0.2, 0.3]}, )"));
    const auto& r = engine->scenes().renderSettings();
    EXPECT_TRUE(r.fog);
    // The hex pair 80 is 128 of 255, not exactly one half; a colour without an alpha pair is
    // opaque.
    EXPECT_EQ(r.fogColor, (engine::Color{1.f, 128.f / 255.f, 0.f, 1.f}));
    EXPECT_EQ(r.fogMode, engine::FogMode::Linear);
    // Linear fog fades from start to end: (110 - 60) / (110 - 10) = 0.5.
    EXPECT_FLOAT_EQ(r.fogVisibility(60.f), 0.5f);
    EXPECT_FLOAT_EQ(r.ambientColor.b, 0.3f);

    struct Case {
        const char* render;
        const char* says;
    } cases[] = {
        {R"({"fogColour": [1, 0, 0]})", "render: fogColour: unknown key"},
        {R"({"fogMode": "Thick"})", "render: fogMode: expected \"Linear\""},
        {R"({"fogDensity": -1})", "render: fogDensity: expected a number of 0 or more"},
        {R"({"fog": "yes"})", "render: fog: expected true or false"},
        {R"({"fogMode": "Linear", "fogStart": 50, "fogEnd": 10})", "render: fogEnd: lies before fogStart"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(load("", std::string("\"render\": ") + c.render + ", "));
        EXPECT_NE(engine->scenes().lastError().find("scenes/S.json: " + std::string(c.says)), std::string::npos)
            << engine->scenes().lastError();
        EXPECT_TRUE(engine->scenes().renderSettings().fog);  // the running scene keeps its settings
    }
    // A scene without a "render" block goes back to no fog; settings are not inherited from the
    // scene before it.
    ASSERT_TRUE(load(""));
    EXPECT_FALSE(engine->scenes().renderSettings().fog);
}

}  // namespace
