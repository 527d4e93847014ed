#include "game/vehicle/MeshDamage.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "game/core/Tags.h"

namespace game {

namespace {

using engine::Vec3;

// NaN reads as no impact; anything else is held to 0..1.
float unitStrength(float s) { return std::isnan(s) ? 0.f : engine::clamp01(s); }

}  // namespace

void MeshDamage::start() {
    meshfilters.clear();
    if (!optionalMeshList.empty())
        meshfilters = optionalMeshList;
    else
        for (engine::MeshFilter* f : object().getComponentsInChildren<engine::MeshFilter>()) meshfilters.emplace_back(f);
    sqrDemRange = demolutionRange * demolutionRange;
}

float MeshDamage::impactStrength(const engine::Collision& collision) const {
    if (collision.contacts.empty()) return 0.f;
    Vec3 r = collision.relativeVelocity;
    r.y *= YforceDamp;
    const engine::ContactPoint& contact = collision.contacts.front();
    const Vec3 towardsCentre = engine::normalizeSafe(transform().position() - contact.point);
    return unitStrength(glm::length(r) * glm::dot(contact.normal, towardsCentre) / maxCollisionStrength);
}

void MeshDamage::onCollisionEnter(const engine::Collision& collision) {
    if (collision.object && collision.object->compareTag(tags::kConcrete)) return;
    // Without a contact point there is no place to dent.
    if (collision.contacts.empty()) return;
    if (auto* old = object().getComponent<engine::MeshCollider>()) world().destroy(old);
    log().write("Collision Entered");
    OnMeshForce(collision.contacts.front().point, impactStrength(collision));
}

void MeshDamage::OnMeshForce(const engine::Vec4& originPosAndForce) {
    OnMeshForce(Vec3(originPosAndForce), originPosAndForce.w);
}

void MeshDamage::OnMeshForce(const Vec3& originPos, float force) {
    const float f = unitStrength(force);
    const float blend = unitStrength(impactDirManipulator);
    for (const auto& filter : meshfilters)
        if (filter && filter->sharedMesh()) dent(*filter, originPos, f, blend);
    // The collision shape follows the dents: the old collider goes (a direct call
    // has not removed it yet) and a new one takes the dented mesh.
    if (auto* old = object().getComponent<engine::MeshCollider>()) world().destroy(old);
    object().addComponent<engine::MeshCollider>();
}

void MeshDamage::dent(engine::MeshFilter& filter, const Vec3& origin, float force, float blend) {
    // Each mesh in its own world transform: w = M v, and a world push maps back
    // through the inverse of M's linear part, so a vertex moves `maxMoveDelta` x f
    // world units whatever the mesh's rotation and scale.
    const engine::Mat4& toWorld = filter.transform().localToWorld();
    const glm::mat3 linear(toWorld);
    if (std::fabs(glm::determinant(linear)) < 1e-12f) return;  // squashed flat: nothing to map back into
    const glm::mat3 toLocal = glm::inverse(linear);
    const Vec3 centre = transform().position();

    engine::Mesh& mesh = filter.mesh();
    std::vector<Vec3> vertices = mesh.vertices;
    for (Vec3& v : vertices) {
        const Vec3 w = Vec3(toWorld * engine::Vec4(v, 1.f));
        const Vec3 e = w - origin;
        const float d2 = glm::dot(e, e);
        if (!(d2 < sqrDemRange)) continue;
        const float t = d2 / sqrDemRange;
        const Vec3 inward(centre.x - w.x, 0.f, centre.z - w.z);
        const Vec3 u = engine::normalizeSafe(blend > 0.f ? engine::slerp(e, inward, blend) : e);
        const float amount = maxMoveDelta * force * (1.f - t);
        v += toLocal * (u * amount);
    }
    mesh.setVertices(std::move(vertices));
}

}  // namespace game
