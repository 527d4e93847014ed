/*
 * Gives each physics test a fresh engine and short helpers that build a scene one object at a
 * time. SetUp creates the engine with physics added as a system, the helpers return references
 * into that engine's world, and steps() then drives it. Those references end with the engine, so
 * one taken before makeEngine() must not be used after it. The mesh builders stand apart and
 * return shared meshes that can outlive an engine.
 */
#pragma once
// Fixtures for the physics tests: an engine with the Bullet system, objects built
// in code, and a component that records the contacts it is told of.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshFilter.h"
#include "platform/physics/BulletPhysics.h"

namespace physics_support {

using engine::Object;
using engine::Quat;
using engine::Vec3;

// Collisions are copied because the reference belongs to the caller. Triggers are kept as bare
// pointers, so an entry must not be followed once its collider is destroyed.
class ContactLog : public engine::Component {
public:
    std::vector<engine::Collision> collisions;
    std::vector<engine::Collider*> triggers;
    void onTriggerEnter(engine::Collider& other) override { triggers.push_back(&other); }
    void onCollisionEnter(const engine::Collision& c) override { collisions.push_back(c); }
};

// A closed box, wound so that cross(b - a, c - a) points out of each face.
inline engine::MeshRef boxMesh(const Vec3& size) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "box";
    const Vec3 h = size * 0.5f;
    // Bits 0, 1 and 2 of the index choose the +x, +y and +z side: vertex 5 (binary 101) is (+h.x,
    // -h.y, +h.z).
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back(Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    const std::uint32_t faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    // Each quad a, b, c, d becomes triangles a-b-c and a-c-d, 36 indices in all over the 8 shared
    // corners.
    for (const auto& f : faces) m->indices.insert(m->indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    m->recalculateBounds();
    return m;
}

// A flat square in x-z facing +y, split into n x n cells.
inline engine::MeshRef planeMesh(float size, int n) {
    // n must be at least 1; with 0 the divisions below give NaN vertices.
    auto m = std::make_shared<engine::Mesh>();
    m->name = "plane";
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            m->vertices.push_back(Vec3((float(x) / float(n) - 0.5f) * size, 0.f, (float(z) / float(n) - 0.5f) * size));
    // A row holds n + 1 vertices, so for n = 8 the vertex at(2, 1) is 1 * 9 + 2 = 11.
    const auto at = [n](int x, int z) { return std::uint32_t(z * (n + 1) + x); };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            m->indices.insert(m->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1),
                                                 at(x + 1, z)});
    m->recalculateBounds();
    return m;
}

struct PhysicsFixture : ::testing::Test {
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override { makeEngine(); }
    void makeEngine() {
        // The old engine is destroyed before the next is built; assignment alone would build the
        // new one first and have both alive for a moment.
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        engine->log().silence();
        engine->addSystem(platform::makeBulletPhysics(*engine));
    }
    engine::PhysicsSystem& physics() { return *engine->system<engine::PhysicsSystem>(); }

    Object& object(const std::string& name, const Vec3& position = Vec3(0.f), Object* parent = nullptr) {
        Object& o = engine->world().createObject(name, parent);
        if (parent)
            o.transform().setLocalPosition(position);
        else
            o.transform().setPosition(position);
        return o;
    }
    engine::Rigidbody& body(Object& o, float mass = 1.f) {
        auto& b = o.addComponent<engine::Rigidbody>();
        b.mass = mass;
        return b;
    }
    engine::BoxCollider& box(Object& o, const Vec3& size = Vec3(1.f)) {
        auto& c = o.addComponent<engine::BoxCollider>();
        c.size = size;
        return c;
    }
    // A static slab whose top face is at y = 0.
    Object& ground(float size = 200.f) {
        Object& g = object("ground", Vec3(0.f, -0.5f, 0.f));
        box(g, Vec3(size, 1.f, size));
        return g;
    }
    Object& meshObject(const std::string& name, engine::MeshRef mesh, const Vec3& position = Vec3(0.f)) {
        Object& o = object(name, position);
        // A MeshCollider takes its mesh from the MeshFilter on its object. The collider itself is
        // left to the caller.
        o.addComponent<engine::MeshFilter>().setSharedMesh(std::move(mesh));
        return o;
    }
    void steps(int n) {
        // Each frame lasts exactly one physics step, so n counts steps with no remainder carried
        // over.
        for (int i = 0; i < n; ++i) engine->frame(engine::Time::kPhysicsStep);
    }
};

}  // namespace physics_support
