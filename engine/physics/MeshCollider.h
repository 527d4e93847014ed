#pragma once
// A collider shaped by a mesh: the mesh given to it, or else the current mesh of
// the MeshFilter on its object as it is when the collider is built (so a collider
// added after the mesh was edited takes the edited shape; later edits of that
// same mesh need a new collider). Static ones collide as the triangles
// themselves, ones on a body (or marked convex) as the convex hull.

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    bool convex = false;

    void setMesh(MeshRef mesh) { mesh_ = std::move(mesh); }
    const MeshRef& mesh() const { return mesh_; }
    ColliderShape shape() const override;

private:
    MeshRef mesh_;
};

}  // namespace engine
