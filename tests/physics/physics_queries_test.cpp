/*
 * Checks ray casts against the physics world: which object is hit, where, and which ones are
 * passed over because of layer, trigger flag, starting point or bad input. Many tests cast without
 * running a step, so queries have to see objects, layers, transforms and colliders as they are at
 * that moment. The later tests cover mesh colliders, using rays to measure the collision shape and
 * the log to confirm reported problems.
 */
#include "PhysicsSupport.h"

using namespace physics_support;
using engine::LayerMask;
using engine::Ray;

namespace {

struct Queries : PhysicsFixture {
    // Boxes standing along +z at z = 5, 10, 15, ... on the given layers.
    std::vector<Object*> row(const std::vector<int>& layers) {
        std::vector<Object*> out;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            // Unit boxes, so the near faces are at z = 4.5, 9.5 and so on. Along +z each box hides
            // those behind it, and a box's place in the result matches its place in layers.
            Object& o = object("box" + std::to_string(i), Vec3(0.f, 0.f, 5.f * float(i + 1)));
            o.setLayer(layers[i]);
            box(o);
            out.push_back(&o);
        }
        return out;
    }
    Object* first(const Ray& ray, float distance = 100.f, LayerMask mask = engine::kDefaultRaycastLayers) {
        // A miss becomes null, so a test can compare the answer with an object or with nullptr
        // directly.
        auto hit = physics().raycast(ray, distance, mask);
        return hit ? hit->object : nullptr;
    }
};

TEST_F(Queries, NearestHitWithPointNormalAndDistance) {
    auto boxes = row({0, 0});
    // Tap handling finds the ray caster among the systems.
    engine::Raycaster* caster = engine->system<engine::Raycaster>();
    // The same object must be reachable through either interface, otherwise rays could go to a
    // different system than the one being stepped.
    ASSERT_EQ(caster, &physics());
    // The direction has length 3 on purpose. The distance still comes out as 4.5 in world units,
    // not 1.5, so callers need not normalise it.
    const auto hit = caster->raycast(Ray{Vec3(0.f, 0.2f, 0.f), Vec3(0.f, 0.f, 3.f)}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, boxes[0]);
    EXPECT_EQ(hit->collider, boxes[0]->getComponent<engine::Collider>());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(glm::length(hit->point - Vec3(0.f, 0.2f, 4.5f)), 0.f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
    EXPECT_FALSE(physics().raycast(Ray{Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, 4.4f));  // too short
    const auto all = physics().raycastAll(Ray{Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, 100.f);
    ASSERT_EQ(all.size(), 2u);
    // Hits come back nearest first.
    EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(Queries, LayerMasksAndTheIgnoreLayer) {
    struct Case {
        const char* name;
        std::vector<int> layers;
        LayerMask mask;
        int expected;  // index of the box hit, -1 for none
    } cases[] = {
        {"default mask skips layer 2", {2, 0}, engine::kDefaultRaycastLayers, 1},
        {"asking for layer 2 hits it", {2, 0}, LayerMask{1u << 2}, 0},
        {"masked layer is skipped", {5, 7}, LayerMask{1u << 7}, 1},
        {"nothing on the mask", {5, 7}, LayerMask::none(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEngine();
        auto boxes = row(c.layers);
        // With layers {5, 7} and only bit 7 set, the nearer box is passed over and the ray goes on
        // to index 1. A masked box does not block what is behind it.
        Object* hit = first(Ray{Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, 100.f, c.mask);
        EXPECT_EQ(hit, c.expected < 0 ? nullptr : boxes[std::size_t(c.expected)]);
    }
    // The layer is read at the time of the ray, so a changed layer counts at once.
    makeEngine();
    auto boxes = row({0, 0});
    boxes[0]->setLayer(engine::kIgnoreRaycastLayer);
    EXPECT_EQ(first(Ray{Vec3(0.f), Vec3(0.f, 0.f, 1.f)}), boxes[1]);
}

TEST_F(Queries, RaysNeverHitWhatTheyStartInsideNorTriggers) {
    struct Case {
        const char* name;
        int kind;  // 0 box, 1 sphere, 2 capsule, 3 closed mesh, 4 convex mesh on a body
    } cases[] = {{"box", 0}, {"sphere", 1}, {"capsule", 2}, {"mesh", 3}, {"hull", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEngine();
        Object& shell = c.kind >= 3 ? meshObject("shell", boxMesh(Vec3(4.f))) : object("shell");
        if (c.kind == 0) box(shell, Vec3(4.f));
        if (c.kind == 1) shell.addComponent<engine::SphereCollider>().radius = 2.f;
        if (c.kind == 2) {
            auto& cap = shell.addComponent<engine::CapsuleCollider>();
            cap.radius = 2.f;
            cap.height = 6.f;
        }
        if (c.kind == 3) shell.addComponent<engine::MeshCollider>();
        if (c.kind == 4) {
            // A Rigidbody on the object makes the mesh collide as a convex hull; without one, as
            // in kind 3, it stays a set of triangles.
            body(shell).isKinematic = true;
            shell.addComponent<engine::MeshCollider>();
        }
        Object& beyond = object("beyond", Vec3(0.f, 0.f, 10.f));
        box(beyond);
        Object& trigger = object("trigger", Vec3(0.f, 0.f, 6.f));
        box(trigger, Vec3(3.f)).isTrigger = true;
        // From z = 0.5 the ray leaves the shell at z = 2, crosses the trigger between 4.5 and 7.5,
        // and must first report the box whose near face is at 9.5.
        EXPECT_EQ(first(Ray{Vec3(0.f, 0.f, 0.5f), Vec3(0.f, 0.f, 1.f)}), &beyond);
        EXPECT_EQ(physics().raycastAll(Ray{Vec3(0.f, 0.f, 0.5f), Vec3(0.f, 0.f, 1.f)}, 100.f).size(), 1u);
        // From outside, the same shape is hit.
        EXPECT_EQ(first(Ray{Vec3(0.f, 0.f, -10.f), Vec3(0.f, 0.f, 1.f)}), &shell);
    }
}

TEST_F(Queries, RaysFindBodiesWhereTheyAreNowAndNameTheChildCollider) {
    Object& car = object("car");
    body(car).useGravity = false;
    Object& bumper = object("bumper", Vec3(0.f, 0.f, 2.f), &car);
    bumper.setLayer(9);
    auto& bumperBox = box(bumper);
    car.getComponent<engine::Rigidbody>()->setVelocity(Vec3(50.f, 0.f, 0.f));
    steps(10);  // 10 m along x
    // The collider is on the child, 2 m ahead of the car and half a metre deep from its centre, so
    // a ray coming back along -z meets it at z = 2.5.
    const auto hit = physics().raycast(Ray{Vec3(10.f, 0.f, 10.f), Vec3(0.f, 0.f, -1.f)}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &bumperBox);
    EXPECT_EQ(hit->object, &bumper);
    EXPECT_NEAR(hit->point.z, 2.5f, 1e-3f);
    // The mask holds layer 0 only. The bumper's own layer 9 decides, not the layer of the car that
    // carries the body.
    EXPECT_FALSE(physics().raycast(Ray{Vec3(10.f, 0.f, 10.f), Vec3(0.f, 0.f, -1.f)}, 100.f, LayerMask{1u}));
    // Moved by game code: found at the new place before any step.
    car.transform().setPosition(Vec3(-30.f, 0.f, 0.f));
    EXPECT_TRUE(physics().raycast(Ray{Vec3(-30.f, 0.f, 10.f), Vec3(0.f, 0.f, -1.f)}, 100.f));
}

TEST_F(Queries, ShortRaysFarFromTheCentreOfALargeShapeStillHit) {
    // A wheel's ray on a big ground slab, a long way from its middle.
    Object& slab = object("slab", Vec3(0.f, -0.5f, 0.f));
    box(slab, Vec3(4000.f, 1.f, 4000.f));
    Object& dome = object("dome", Vec3(0.f, -5000.f, 0.f));
    dome.addComponent<engine::SphereCollider>().radius = 5000.f;
    // Slab and dome both have their top near y = 0. Separate layers let each ray test one shape.
    dome.setLayer(3);
    int hits = 0, domeHits = 0;
    for (int i = 0; i < 200; ++i) {
        // x runs from -1900 to 1881 and z from 1900 down to -687, so each ray stays inside the
        // slab's half width of 2000.
        const float x = -1900.f + 19.f * float(i), z = 1900.f - 13.f * float(i);
        const auto hit = physics().raycast(Ray{Vec3(x, 0.3f, z), Vec3(0.f, -1.f, 0.f)}, 0.65f, LayerMask{1u});
        if (hit && std::fabs(hit->distance - 0.3f) < 1e-3f && hit->normal.y > 0.999f) ++hits;
        const Vec3 above(x * 0.01f, 1.f, z * 0.01f);
        // Near 5000 floats are about 0.0005 apart, coarser than the 0.0002 tolerance, so the
        // expected height is worked out in double. At x = z = 19 the sum is 722 and the surface
        // lies about 0.072 below the top.
        const double across = double(above.x) * above.x + double(above.z) * above.z;
        const float surface = float(-5000.0 + std::sqrt(5000.0 * 5000.0 - across));
        const auto top = physics().raycast(Ray{above, Vec3(0.f, -1.f, 0.f)}, 2.f, LayerMask{1u << 3});
        if (top && std::fabs(top->distance - (1.f - surface)) < 2e-4f) ++domeHits;
    }
    EXPECT_EQ(hits, 200);
    EXPECT_EQ(domeHits, 200);
}

TEST_F(Queries, BadRaysHitNothing) {
    // With a box in the way, the misses below come from the bad rays and not from an empty world;
    // the last ray shows that it can be hit.
    row({0});
    for (const Ray& r : {Ray{Vec3(0.f), Vec3(0.f)}, Ray{Vec3(std::nanf("")), Vec3(0.f, 0.f, 1.f)}})
        EXPECT_FALSE(physics().raycast(r, 100.f));
    EXPECT_FALSE(physics().raycast(Ray{Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, -1.f));
    // An infinite length is accepted as no limit, unlike a negative one.
    EXPECT_TRUE(physics().raycast(Ray{Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, INFINITY));
}

struct Meshes : PhysicsFixture {};

TEST_F(Meshes, StaticMeshesCollideAsTrianglesAndMovingOnesAsHulls) {
    meshObject("floor", planeMesh(40.f, 8)).addComponent<engine::MeshCollider>();
    Object& rock = meshObject("rock", boxMesh(Vec3(1.f)), Vec3(0.f, 3.f, 0.f));
    body(rock, 5.f);
    rock.addComponent<engine::MeshCollider>();
    steps(100);
    // The rock's underside starts 2.5 m up and lands after about 0.7 s; the rest of the 2 s lets
    // it settle.
    EXPECT_NEAR(rock.transform().position().y, 0.5f, 0.015f);  // the hull rests on the triangles
    // Cast at x = z = 3, well clear of the rock at the origin, so only the floor can answer.
    auto hit = physics().raycast(Ray{Vec3(3.f, 5.f, 3.f), Vec3(0.f, -1.f, 0.f)}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-4f);
    EXPECT_FALSE(physics().raycast(Ray{Vec3(3.f, -5.f, 3.f), Vec3(0.f, 1.f, 0.f)}, 10.f));  // back faces
}

TEST_F(Meshes, AColliderAddedAfterAnEditTakesTheEditedShape) {
    Object& panel = meshObject("panel", boxMesh(Vec3(2.f)));
    panel.addComponent<engine::MeshCollider>();
    const Ray down{Vec3(0.9f, 5.f, 0.9f), Vec3(0.f, -1.f, 0.f)};
    ASSERT_TRUE(physics().raycast(down, 10.f));
    EXPECT_NEAR(physics().raycast(down, 10.f)->point.y, 1.f, 1e-4f);

    // Dent: the top corner at (+1, +1, +1) is pushed down; the old collider goes, a new one comes.
    auto* filter = panel.getComponent<engine::MeshFilter>();
    engine::Mesh& m = filter->mesh();
    // Only corner 7 of the box is positive on all three axes, so exactly one vertex moves.
    for (Vec3& v : m.vertices)
        if (v.x > 0.f && v.y > 0.f && v.z > 0.f) v.y = -0.5f;
    m.recalculateBounds();
    // No step runs between the swap and the next ray, so the query itself must see the old
    // collider gone and the new one present.
    engine->world().destroy(panel.getComponent<engine::MeshCollider>());
    panel.addComponent<engine::MeshCollider>();
    const auto hit = physics().raycast(down, 10.f);
    ASSERT_TRUE(hit);
    // The ray falls on the diagonal of the top face, 95 % of the way to the lowered corner: 1 -
    // 1.5 * 0.95 = -0.425.
    EXPECT_LT(hit->point.y, 0.f);
    EXPECT_NE(filter->sharedMesh().get(), nullptr);
}

TEST_F(Meshes, MeshProblemsAreReportedWithTheObject) {
    struct Case {
        const char* name;
        engine::MeshRef mesh;  // null: no MeshFilter at all
        const char* line;
    };
    auto broken = boxMesh(Vec3(1.f));
    // Adds a thirteenth triangle, 99-0-1, to a mesh of 8 vertices. The message counts that one as
    // skipped.
    broken->indices.push_back(99);
    broken->indices.push_back(0);
    broken->indices.push_back(1);
    auto empty = std::make_shared<engine::Mesh>();
    empty->name = "nothing";
    const Case cases[] = {
        {"no mesh", nullptr, "MeshCollider on 'm': there is no mesh (no MeshFilter with a mesh on its object)"},
        {"bad index", broken, "MeshCollider on 'm': mesh 'box': skipped 1 triangles whose indices are past the last vertex"},
        {"empty", empty, "MeshCollider on 'm': mesh 'nothing' has no vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEngine();
        Object& o = c.mesh ? meshObject("m", c.mesh) : object("m");
        o.addComponent<engine::MeshCollider>();
        steps(2);
        EXPECT_TRUE(engine->log().contains(c.line)) << engine->log().recent().back();
        // Two steps have run, so a count of one shows that the problem is not reported again on
        // each step.
        EXPECT_EQ(engine->log().count(c.line), 1u);
    }
}

}  // namespace
