/*
 * Derives a mesh's bounds and smooth vertex normals from its vertex and index arrays, raising the
 * version after each pass, even when the mesh is empty.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
    } else {
        Vec3 lo = vertices.front(), hi = vertices.front();
        for (const Vec3& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    touch();
}

void Mesh::setVertices(std::vector<Vec3> v) {
    vertices = std::move(v);
    recalculateBounds();
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vec3(0.f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product keeps its length, twice the triangle's area, so larger triangles pull
        // harder on the normals of the vertices they share.
        const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) n = normalizeSafe(n);
    touch();
}

}  // namespace engine
