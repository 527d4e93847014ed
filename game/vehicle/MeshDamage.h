#pragma once
// Dents a body's meshes where it is hit. Every collision except one with concrete
// becomes an impact strength of 0..1 (relative speed, its vertical part damped,
// times how straight the contact faces the body's centre); the vertices within
// `demolutionRange` of the contact move away from it by up to `maxMoveDelta` world
// units, falling off linearly with the squared distance. The mesh collider is
// rebuilt from the dented shape after every impact. Damage builds up and is never
// repaired.

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class AudioSource;
class MeshFilter;
}  // namespace engine

namespace game {

class MeshDamage : public engine::Component {
public:
    float maxMoveDelta = 1.f;            // world units one impact moves a vertex at most
    float maxCollisionStrength = 50.f;   // impact measure that counts as full strength
    float YforceDamp = 0.1f;             // on the vertical part of the relative velocity
    float demolutionRange = 0.5f;        // world units around the contact
    float impactDirManipulator = 0.f;    // 0 pushes away from the contact, 1 towards the centre
    std::vector<engine::Ref<engine::MeshFilter>> optionalMeshList;  // empty: every mesh found
    engine::Ref<engine::AudioSource> hardCrashSound;
    engine::Ref<engine::AudioSource> lowCrashSound;

    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    // Dents the meshes around a world position with a strength of 0..1.
    void OnMeshForce(const engine::Vec3& originPos, float force);
    // x, y, z the world position, w the strength.
    void OnMeshForce(const engine::Vec4& originPosAndForce);

    // The impact strength of a collision, 0..1.
    float impactStrength(const engine::Collision& collision) const;
    const std::vector<engine::Ref<engine::MeshFilter>>& dentedMeshes() const { return meshfilters; }

private:
    void dent(engine::MeshFilter& filter, const engine::Vec3& origin, float force, float blend);

    std::vector<engine::Ref<engine::MeshFilter>> meshfilters;  // fixed before the first frame
    float sqrDemRange = 0.f;
};

}  // namespace game
