/*
 * Checks how hits dent a mesh: the strength of an impact, how far each vertex moves, which meshes
 * are touched, and how the mesh collider is replaced afterwards. The Damage fixture works without
 * physics: a hand-made Collision goes to onCollisionEnter, or a point and a force to OnMeshForce,
 * and the vertices are compared with probe positions whose movement can be worked out by hand. A
 * frame has to run first, because the component settles its list of meshes then. DamageOnBullet
 * sends a moving ball into a wall, so that the contacts come from the physics itself.
 */
#include "../engine/TestSupport.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "game/GameTypes.h"
#include "game/vehicle/MeshDamage.h"
#include "platform/physics/BulletPhysics.h"

using namespace testing_support;
using engine::Object;
using engine::Vec3;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

const Vec3 kContact{-0.5f, 0.f, 0.f};  // on the body's left, facing its centre at the origin

// Denting needs vertices only, so the mesh has no triangles. The bounds are worked out here so
// that a later test can see them follow a dent.
engine::MeshRef pointsMesh(const std::vector<Vec3>& vertices) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "probe";
    m->vertices = vertices;
    m->recalculateBounds();
    return m;
}

// A body at the origin whose mesh holds probe vertices around kContact.
struct Damage : EngineFixture {
    Object* car = nullptr;
    engine::MeshFilter* filter = nullptr;
    game::MeshDamage* damage = nullptr;
    engine::MeshRef asset;
    // The move is strength x (1 - d x d / 0.25) at the default range of 0.5 and the default
    // largest move of 1. At 0.1 away the falloff is 1 - 0.01 / 0.25 = 0.96. The tests address the
    // probes by index, so their order has to stay.
    std::vector<Vec3> probes = {
        kContact + Vec3(-0.1f, 0, 0),   // 0.1 away: moves 0.5 x (1 - 0.04) = 0.48
        kContact + Vec3(0, 0.25f, 0),   // 0.25 away: moves 0.5 x (1 - 0.25) = 0.375
        kContact + Vec3(0, 0, 0.5f),    // at the range: stays
        kContact + Vec3(0.6f, 0, 0),    // beyond it: stays
        kContact,                       // on the contact: no direction to go
    };

    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
        car = &engine->world().createObject("car");
        asset = pointsMesh(probes);
        filter = &car->addComponent<engine::MeshFilter>();
        filter->setSharedMesh(asset);
        damage = &car->addComponent<game::MeshDamage>();
    }
    // Builds a collision with a single contact. other may stay null where it does not matter what
    // was hit.
    static engine::Collision hit(const Vec3& relativeVelocity, const Vec3& point, const Vec3& normal,
                                 Object* other = nullptr) {
        engine::Collision c;
        c.object = other;
        c.relativeVelocity = relativeVelocity;
        c.contacts.push_back({});
        c.contacts.back().point = point;
        c.contacts.back().normal = normal;
        return c;
    }
    // Straight at the centre at 25 units per second: strength 0.5.
    static engine::Collision headOn(Object* other = nullptr) { return hit({25, 0, 0}, kContact, {1, 0, 0}, other); }
    // Asks the filter on each call, because the first dent gives it a mesh of its own; vertices
    // taken earlier would still be those of the shared asset.
    const std::vector<Vec3>& vertices() const { return filter->currentMesh()->vertices; }
};

TEST_F(Damage, ImpactStrengthFromSpeedAndAlignment) {
    frames(1);
    struct Case {
        const char* what;
        Vec3 velocity, point, normal;
        float strength;
    };
    // The strength is the speed over 50, times how well the normal lines up with the direction
    // from the contact to the centre, held between 0 and 1. The vertical part of the speed counts
    // a tenth: 100 down becomes 10, and 10 / 50 = 0.2. At 45 degrees the alignment is about 0.707,
    // which leaves 0.354. A normal facing away would give a negative value and counts as 0.
    const Case cases[] = {
        {"head on at 25", {25, 0, 0}, kContact, {1, 0, 0}, 0.5f},
        {"100 straight down, damped to 10", {0, -100, 0}, {0, 0.5f, 0}, {0, -1, 0}, 0.2f},
        {"head on at 100, held to 1", {100, 0, 0}, kContact, {1, 0, 0}, 1.f},
        {"at 45 degrees", {25, 0, 0}, kContact, glm::normalize(Vec3(1, 1, 0)), 0.5f * std::sqrt(0.5f)},
        {"glancing", {25, 0, 0}, kContact, {0, 0, 1}, 0.f},
        {"normal facing away from the centre", {25, 0, 0}, kContact, {-1, 0, 0}, 0.f},
        {"no relative speed", {0, 0, 0}, kContact, {1, 0, 0}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(damage->impactStrength(hit(c.velocity, c.point, c.normal)), c.strength, 1e-5f);
    }
}

TEST_F(Damage, HeadOnHitMovesNearVerticesAwayFromTheContactWithFalloff) {
    frames(1);
    damage->onCollisionEnter(headOn());
    const auto& v = vertices();
    expectNear(v[0], probes[0] + Vec3(-0.48f, 0, 0));
    expectNear(v[1], probes[1] + Vec3(0, 0.375f, 0));
    // Compared exactly. At the range the falloff is 1 - 0.25 / 0.25 = 0, beyond it the vertex is
    // left out, and on the contact there is no direction to normalise, which must not turn into
    // NaN.
    for (int i : {2, 3, 4}) EXPECT_EQ(v[i], probes[i]) << i;
    // Other objects may use the same asset, so the dent belongs in the filter's own copy.
    EXPECT_EQ(asset->vertices, probes);  // the shared asset is not dented
    EXPECT_TRUE(filter->hasOwnCopy());
    // The leftmost probe goes from -0.6 to -1.08, and the bounds have to be worked out again to
    // reach it.
    EXPECT_NEAR(filter->currentMesh()->bounds().min().x, probes[0].x - 0.48f, 1e-4f);  // bounds follow
    EXPECT_EQ(engine->log().count("Collision Entered"), 1u);

    // The mesh collider is rebuilt from the dented mesh.
    auto colliders = car->getComponents<engine::MeshCollider>();
    // The fixture adds no mesh collider, so the one found here was made by the component.
    ASSERT_EQ(colliders.size(), 1u);
    ASSERT_TRUE(colliders[0]->shape().mesh);
    EXPECT_EQ(colliders[0]->shape().mesh->vertices, vertices());
}

TEST_F(Damage, VerticalImpactIsDampedAndImpactsAddUp) {
    frames(1);
    const Vec3 top{0, 0.5f, 0};
    // Swapped in after the first frame: the component keeps the filter, not the mesh, and dents
    // whatever the filter holds at the time of the hit.
    filter->setSharedMesh(pointsMesh({top + Vec3(0, 0.1f, 0)}));
    damage->onCollisionEnter(hit({0, -100, 0}, top, {0, -1, 0}));
    // 100 straight down counts as 10 and gives 0.2; the vertex 0.1 away moves 0.2 x 0.96 = 0.192.
    const float first = 0.2f * (1.f - 0.04f);
    expectNear(vertices()[0], top + Vec3(0, 0.1f + first, 0));
    // The second impact starts where the first one left the vertex.
    damage->onCollisionEnter(hit({0, -100, 0}, top, {0, -1, 0}));
    const float at = 0.1f + first;
    // The vertex is now 0.292 from the contact, so the falloff is about 0.659 and the second move
    // about 0.132, less than the first.
    const float second = 0.2f * (1.f - at * at / 0.25f);
    expectNear(vertices()[0], top + Vec3(0, at + second, 0));
    // After two hits there is still one collider: the second replaced the first.
    EXPECT_EQ(car->getComponents<engine::MeshCollider>().size(), 1u);
}

TEST_F(Damage, ConcreteContactlessAndZeroStrengthHits) {
    frames(1);
    // Stands in for a collider the scene gave the body, to see which hits replace it.
    auto& original = car->addComponent<engine::MeshCollider>();
    Object& concrete = engine->world().createObject("kerb");
    concrete.setTag("Concrete");
    damage->onCollisionEnter(headOn(&concrete));
    engine::Collision bare = headOn();
    // Without a contact there is no point to dent around, so the hit is passed over as a whole.
    bare.contacts.clear();
    damage->onCollisionEnter(bare);
    EXPECT_EQ(vertices(), probes);
    // Both hits end before anything is done: no copy of the mesh, no new collider, no log line.
    EXPECT_FALSE(filter->hasOwnCopy());
    EXPECT_FALSE(original.destroyed());
    EXPECT_FALSE(engine->log().contains("Collision Entered"));

    // A glancing contact moves nothing but still rebuilds the collider and says so.
    damage->onCollisionEnter(hit({25, 0, 0}, kContact, {0, 1, 0}));
    EXPECT_EQ(vertices(), probes);
    // The old collider is gone as soon as the call returns, with no frame in between, so two never
    // stand side by side.
    EXPECT_TRUE(original.destroyed());
    auto colliders = car->getComponents<engine::MeshCollider>();
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_NE(colliders[0], &original);
    EXPECT_EQ(engine->log().count("Collision Entered"), 1u);
}

TEST_F(Damage, DirectForceInBothFormsWithItsStrengthHeldToOne) {
    frames(1);
    // The force is held between 0 and 1 before the falloff of 0.96: 0.5 gives 0.48, 3 counts as 1
    // and gives 0.96, and -1 counts as 0.
    struct Case {
        const char* what;
        float force;
        float moved;  // of the vertex 0.1 from the origin
    };
    // NaN compares false with both limits, so a plain clamp would pass it on and spoil each vertex
    // in range. It has to count as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{"half", 0.5f, 0.48f}, Case{"above one", 3.f, 0.96f}, Case{"negative", -1.f, 0.f},
                          Case{"not a number", nan, 0.f}}) {
        SCOPED_TRACE(c.what);
        // Goes back to the undented asset, so each call starts from the probes and moves do not
        // add up.
        filter->setSharedMesh(asset);
        damage->OnMeshForce(kContact, c.force);
        expectNear(vertices()[0], probes[0] + Vec3(-c.moved, 0, 0));
        filter->setSharedMesh(asset);
        // The same call packed into one value: the point in x, y and z, the force in w.
        damage->OnMeshForce(engine::Vec4(kContact, c.force));
        expectNear(vertices()[0], probes[0] + Vec3(-c.moved, 0, 0));
    }
    // Direct calls replace the collider as impacts do, rather than piling them up.
    EXPECT_EQ(car->getComponents<engine::MeshCollider>().size(), 1u);
}

TEST_F(Damage, DirectionBlendPushesHorizontallyTowardsTheCentre) {
    // At 1 the direction towards the centre fully replaces the one away from the contact.
    damage->impactDirManipulator = 1.f;
    frames(1);
    damage->onCollisionEnter(headOn());
    // The vertex above the contact goes towards the centre, not up.
    expectNear(vertices()[1], probes[1] + Vec3(0.375f, 0, 0));
    // Left of the contact, this vertex moved by -0.48 in the head-on test; now it moves by +0.48.
    // Only the direction changes, the amount and its falloff stay.
    expectNear(vertices()[0], probes[0] + Vec3(0.48f, 0, 0));
}

TEST_F(Damage, OptionalMeshListChoosesTheMeshesDented) {
    // Two child meshes around the contact, none on the body itself.
    const auto child = [&](Object& parent, const std::string& name) -> engine::MeshFilter& {
        Object& o = engine->world().createObject(name, &parent);
        auto& f = o.addComponent<engine::MeshFilter>();
        // Each child has a mesh of its own with the same points, so a dent in one cannot show up
        // in another. The children sit at the origin, where local and world points agree.
        f.setSharedMesh(pointsMesh(probes));
        return f;
    };
    // With 0 the list stays empty and the component gathers the active meshes below the body; with
    // 1 only b is listed.
    for (int listed : {0, 1}) {
        SCOPED_TRACE(listed);
        Object& body = engine->world().createObject("body" + std::to_string(listed));
        engine::MeshFilter& a = child(body, "a");
        engine::MeshFilter& b = child(body, "b");
        engine::MeshFilter& hidden = child(body, "hidden");
        hidden.object().setActive(false);  // inactive meshes are not gathered
        auto& d = body.addComponent<game::MeshDamage>();
        if (listed) d.optionalMeshList = {&b};
        frames(1);
        // Clearing the list now must change nothing. If it were read at each hit, the listed round
        // would dent a as well.
        d.optionalMeshList.clear();  // fixed before the first frame
        d.OnMeshForce(kContact, 0.5f);
        // Mesh a changes exactly when nothing was listed; b changes in both rounds.
        EXPECT_EQ(a.currentMesh()->vertices[0] != probes[0], !listed);
        EXPECT_NE(b.currentMesh()->vertices[0], probes[0]);
        EXPECT_EQ(hidden.currentMesh()->vertices[0], probes[0]);
        // Without a list, a and b are gathered; the inactive child is left out.
        EXPECT_EQ(d.dentedMeshes().size(), listed ? 1u : 2u);
    }
}

TEST_F(Damage, RotatedAndScaledChildMeshesMoveByTheSameWorldAmount) {
    Object& body = engine->world().createObject("body");
    body.transform().setPosition({10, 0, 0});
    body.transform().setEulerAngles({0, 30, 0});
    Object& part = engine->world().createObject("part", &body);
    part.transform().setLocalPosition({0, 1, 0});
    part.transform().setLocalEulerAngles({0, 90, 0});
    // Uneven on purpose: 0.05 along x becomes 0.1 in the world, and 0.1 along z becomes 0.05.
    // Measured in local space, the two vertices would swap their falloffs.
    part.transform().setLocalScale({2, 2, 0.5f});
    auto& f = part.addComponent<engine::MeshFilter>();
    f.setSharedMesh(pointsMesh({{0.05f, 0, 0}, {0, 0, 0.1f}}));
    auto& d = body.addComponent<game::MeshDamage>();
    frames(1);
    const Vec3 origin = part.transform().position();
    const Vec3 w0 = part.transform().transformPoint(f.currentMesh()->vertices[0]);
    const Vec3 w1 = part.transform().transformPoint(f.currentMesh()->vertices[1]);
    // Makes sure the scale gives the distances that the expected moves are worked out from, before
    // anything is dented.
    ASSERT_NEAR(glm::length(w0 - origin), 0.1f, 1e-5f);
    ASSERT_NEAR(glm::length(w1 - origin), 0.05f, 1e-5f);
    d.OnMeshForce(origin, 0.5f);
    // Straight away from the origin in world space, by maxMoveDelta x f x (1 - t).
    const Vec3 n0 = part.transform().transformPoint(f.currentMesh()->vertices[0]);
    const Vec3 n1 = part.transform().transformPoint(f.currentMesh()->vertices[1]);
    expectNear(n0 - w0, glm::normalize(w0 - origin) * 0.48f);
    // At 0.05 the falloff is 1 - 0.0025 / 0.25 = 0.99, so the vertex moves 0.495 in the world,
    // whatever the part's turn and scale.
    expectNear(n1 - w1, glm::normalize(w1 - origin) * (0.5f * (1.f - 0.01f)));
}

TEST_F(Damage, MeshDamageLoadsFromASceneFile) {
    // Each number differs from the value the tests above rely on by default, so a field the loader
    // passed over would show.
    scenes({{"Garage", R"({"objects": [{"id": "van", "name": "van", "components": [
        {"type": "MeshFilter", "mesh": "box"},
        {"type": "MeshDamage", "maxMoveDelta": 0.3, "maxCollisionStrength": 20, "YforceDamp": 0.5,
         "demolutionRange": 2, "impactDirManipulator": 0.25, "optionalMeshList": ["van"]}]}]})"}});
    ASSERT_TRUE(engine->scenes().loadNow("Garage")) << engine->scenes().lastError();
    frames(1);
    auto* d = find<game::MeshDamage>("van");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->maxMoveDelta, 0.3f);
    EXPECT_EQ(d->maxCollisionStrength, 20.f);
    EXPECT_EQ(d->YforceDamp, 0.5f);
    EXPECT_EQ(d->demolutionRange, 2.f);
    EXPECT_EQ(d->impactDirManipulator, 0.25f);
    ASSERT_EQ(d->dentedMeshes().size(), 1u);
    // The list names an object by its id, and the load turns that into the MeshFilter on it.
    EXPECT_EQ(d->dentedMeshes()[0].get(), find<engine::MeshFilter>("van"));
}

// Driven into walls on Bullet.
struct DamageOnBullet : EngineFixture {
    // Each round gets its own engine, whose type registry and physics have to be set up again.
    void fresh() {
        makeEngine();
        game::registerGameTypes(engine->types());
        engine->addSystem(platform::makeBulletPhysics(*engine));
    }
};

TEST_F(DamageOnBullet, AWallDentsTheFrontAndConcreteDoesNot) {
    for (bool concrete : {false, true}) {
        SCOPED_TRACE(concrete);
        fresh();
        Object& wall = engine->world().createObject("wall");
        // The wall is 1 thick, so its near face is at x = 2.5, and the car reaches it moving along
        // +x.
        wall.transform().setPosition({3, 0, 0});
        wall.addComponent<engine::BoxCollider>().size = {1, 4, 4};
        if (concrete) wall.setTag("Concrete");
        Object& car = engine->world().createObject("car");
        auto& body = car.addComponent<engine::Rigidbody>();
        body.useGravity = false;
        auto& filter = car.addComponent<engine::MeshFilter>();
        const engine::MeshRef ball = engine::primitives::sphere(0.5f);
        filter.setSharedMesh(ball);
        auto* original = &car.addComponent<engine::MeshCollider>();
        car.addComponent<game::MeshDamage>();
        body.setVelocity({25, 0, 0});
        // Each frame is as long as a physics step, so the run covers 30 steps.
        for (int i = 0; i < 30; ++i) frames(1, engine::Time::kPhysicsStep);
        auto colliders = car.getComponents<engine::MeshCollider>();
        ASSERT_EQ(colliders.size(), 1u);
        // Concrete stops the car all the same, but the mesh and the very same collider have to
        // survive.
        if (concrete) {
            EXPECT_FALSE(filter.hasOwnCopy());
            EXPECT_EQ(colliders[0], original);
            EXPECT_FALSE(engine->log().contains("Collision Entered"));
        } else {
            EXPECT_TRUE(engine->log().contains("Collision Entered"));
            EXPECT_NE(colliders[0], original);
            // Which vertices are in range depends on the contacts Bullet reports, so the test asks
            // for at least one moved vertex and an unchanged half facing away from the wall.
            int moved = 0;
            for (std::size_t i = 0; i < ball->vertices.size(); ++i) {
                const Vec3& now = filter.currentMesh()->vertices[i];
                moved += glm::length(now - ball->vertices[i]) > 1e-3f;
                if (ball->vertices[i].x < 0.f) {
                    EXPECT_EQ(now, ball->vertices[i]);  // far from the wall
                }
            }
            EXPECT_GT(moved, 0);
            // Compared by address: the new collider uses the filter's dented mesh itself, not
            // another copy of it.
            EXPECT_EQ(colliders[0]->shape().mesh.get(), filter.currentMesh());
        }
    }
}

}  // namespace
