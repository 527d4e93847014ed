/*
 * Describes the mesh shape on request, so a filter's mesh is looked up anew at each call.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/Object.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::Mesh;
    s.convex = convex;
    s.mesh = mesh_;
    // An explicitly set mesh wins; with neither source the shape carries a null mesh.
    if (!s.mesh)
        if (const auto* filter = object().getComponent<MeshFilter>()) s.mesh = filter->sharedMesh();
    return s;
}

}  // namespace engine
