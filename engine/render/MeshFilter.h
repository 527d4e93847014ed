#pragma once
// Holds the mesh of its object. Reading mesh() for writing makes a private copy
// of the shared asset first, so editing one object's mesh (a dent) never changes
// another object that uses the same asset.

#include "engine/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class TypeRegistry;
void registerRenderTypes(TypeRegistry& r);

class MeshFilter : public Component {
public:
    // The asset as loaded; shared between objects until one of them writes.
    const MeshRef& sharedMesh() const { return shared_; }
    void setSharedMesh(MeshRef m) {
        shared_ = std::move(m);
        ownsCopy_ = false;
    }
    // This object's own mesh, copied from the shared asset on first use.
    Mesh& mesh();
    // The mesh to draw or collide with: the own copy when there is one.
    const Mesh* currentMesh() const { return shared_.get(); }
    bool hasOwnCopy() const { return ownsCopy_; }

private:
    friend void registerRenderTypes(TypeRegistry& r);  // scene files set the shared mesh
    MeshRef shared_;
    bool ownsCopy_ = false;
};

}  // namespace engine
