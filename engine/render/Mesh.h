#pragma once
// Mesh data: vertices, normals, triangle indices and bounds. Meshes are shared
// assets; a mesh component makes its own copy the first time it is written.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};  // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool operator==(const Bounds&) const = default;
};

class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;  // three per triangle

    const Bounds& bounds() const { return bounds_; }
    void recalculateBounds();
    // Replaces the vertex array and brings the bounds up to date.
    void setVertices(std::vector<Vec3> v);
    void recalculateNormals();
    // Bumped on every change, so renderers and colliders know to rebuild.
    std::uint64_t version() const { return version_; }
    void touch() { ++version_; }

private:
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

using MeshRef = std::shared_ptr<Mesh>;

}  // namespace engine
