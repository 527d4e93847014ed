/*
 * Clones the shared mesh, or starts an empty one, before first write.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh& MeshFilter::mesh() {
    if (!ownsCopy_) {
        shared_ = shared_ ? std::make_shared<Mesh>(*shared_) : std::make_shared<Mesh>();
        ownsCopy_ = true;
    }
    return *shared_;
}

}  // namespace engine
