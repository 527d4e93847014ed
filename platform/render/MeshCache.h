#pragma once
// Meshes on the GPU: one vertex array per mesh, uploaded when first drawn and
// again only when the mesh's version changes (a dent), freed once nothing holds
// the mesh any more. A mesh that cannot be drawn (indices past its vertices, a
// count not a multiple of three) is reported once and skipped.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "platform/render/Gl.h"

namespace engine {
class Log;
}

namespace platform::render {

// Per-instance attributes: the model matrix in columns, colour and emission.
struct Instance {
    float model[16];
    float color[4];
    float emission[4];
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    std::size_t vertexCapacity = 0;  // bytes, so an edit of the same size updates in place
    std::size_t indexCapacity = 0;
    std::uint64_t version = 0;
    int winding = 0;  // as closedWinding()
    bool drawable = false;
};

// +1 when the triangles close a volume and turn counter-clockwise seen from outside (the right
// hand's fingers round the outward normal), -1 when they close it inside out, 0 when they close
// none (a plane, an open shell, mixed windings): then both sides are drawn. Corners are welded by
// position, since flat-shaded meshes repeat them per face.
int closedWinding(const engine::Mesh& mesh);

class MeshCache {
public:
    // Vertex attribute slots: position, normal, uv; instances from kInstanceSlot on.
    static constexpr GLuint kInstanceSlot = 3;

    explicit MeshCache(engine::Log& log) : log_(log) {}
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The mesh's buffers, brought up to its version; nullptr when it cannot be drawn.
    const GpuMesh* get(const engine::MeshRef& mesh);
    // Frees the buffers of meshes that no longer exist. Once a frame.
    void collect();

    // Points the instance attributes of the bound vertex array at `offset` bytes of the bound
    // buffer.
    static void bindInstances(std::size_t offset);

    std::uint64_t uploads() const { return uploads_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<engine::Mesh> owner;
        GpuMesh gpu;
    };
    void upload(const engine::Mesh& mesh, GpuMesh& gpu);
    static void release(GpuMesh& gpu);

    engine::Log& log_;
    std::unordered_map<const engine::Mesh*, Entry> entries_;
    std::uint64_t uploads_ = 0;
};

}  // namespace platform::render
