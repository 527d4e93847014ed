/*
 * Turns engine meshes into vertex arrays and buffers, keyed by mesh address and kept in step with
 * the mesh's version. get() is the way in: it finds or makes the entry, notices when an address
 * has been taken over by another mesh, and calls upload() when the data is stale. upload() checks
 * the mesh, fills in missing normals, writes the buffers and records the winding that the draw
 * code culls by. collect() drops entries whose mesh has died. All of it, the destructor included,
 * makes GL calls and so needs the context current.
 */
#include "platform/render/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace platform::render {

namespace {

// Interleaved layout of 8 floats, 32 bytes a vertex; the attribute pointers set in upload() take
// their offsets from it, so the two must change together.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// Why a mesh cannot be drawn, or empty when it can.
std::string fault(const engine::Mesh& m) {
    if (m.vertices.empty() || m.indices.empty()) return "it has no triangles";
    if (m.indices.size() % 3 != 0)
        return std::to_string(m.indices.size()) + " indices are not a whole number of triangles";
    // Everything after this check indexes the vertices without testing again, both normalsOf() and
    // closedWinding().
    for (std::size_t i = 0; i < m.indices.size(); ++i)
        if (m.indices[i] >= m.vertices.size())
            return "index " + std::to_string(i) + " (" + std::to_string(m.indices[i]) + ") is past its " +
                   std::to_string(m.vertices.size()) + " vertices";
    return {};
}

// Smooth normals from the triangles, for meshes that come without them.
std::vector<engine::Vec3> normalsOf(const engine::Mesh& m) {
    std::vector<engine::Vec3> n(m.vertices.size(), engine::Vec3(0.f));
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        // The cross product is as long as twice the triangle's area, so adding it unnormalised
        // lets large triangles weigh more in a shared vertex's normal.
        const engine::Vec3 f = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalise; it
    // gets straight up instead of a division by zero.
    for (auto& v : n) v = glm::length(v) > 1e-20f ? glm::normalize(v) : engine::Vec3(0.f, 1.f, 0.f);
    return n;
}

}  // namespace

// Welds the corners by position, then checks that each directed edge has its opposite, and reads
// the orientation from the sign of the enclosed volume. The indices must already be known to lie
// within the vertices; upload() calls it after fault() has passed.
int closedWinding(const engine::Mesh& m) {
    float size = 0.f;
    for (const engine::Vec3& v : m.vertices) size = std::max({size, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    // The weld grid follows the mesh's size: a cube reaching 0.5 from the origin gets steps of
    // 0.000005. Grid coordinates therefore stay within about 100000 either way, and the products
    // in KeyHash fit 64 bits.
    const float step = std::max(size * 1e-5f, 1e-7f);
    struct Key {
        std::int64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::int64_t>()(k.x * 73856093 ^ k.y * 19349663 ^ k.z * 83492791);
        }
    };
    std::unordered_map<Key, std::uint32_t, KeyHash> welded;
    std::vector<std::uint32_t> id(m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const engine::Vec3& v = m.vertices[i];
        const Key k{std::llround(v.x / step), std::llround(v.y / step), std::llround(v.z / step)};
        // The map's size before insertion is the next free id, so ids run from 0 without gaps; a
        // position seen before returns the id it already has.
        id[i] = welded.try_emplace(k, static_cast<std::uint32_t>(welded.size())).first->second;
    }
    // Closed and consistent: every directed edge once, and its reverse once.
    std::unordered_map<std::uint64_t, int> edges;
    // Packs two ids into one key, the start in the high half. Swapping the halves, as the check
    // below does, turns edge 3 to 7 into edge 7 to 3.
    const auto edge = [](std::uint32_t a, std::uint32_t b) { return std::uint64_t(a) << 32 | b; };
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const std::uint32_t a = id[m.indices[i]], b = id[m.indices[i + 1]], c = id[m.indices[i + 2]];
        // Welding can collapse a sliver or a pole triangle to a line; it bounds no area, and its
        // edges would spoil the count.
        if (a == b || b == c || c == a) continue;
        // A directed edge met twice means that neighbours wind differently or that more than two
        // triangles share the edge.
        for (const std::uint64_t e : {edge(a, b), edge(b, c), edge(c, a)})
            if (++edges[e] > 1) return 0;
        const engine::Vec3& p = m.vertices[m.indices[i]];
        const engine::Vec3& q = m.vertices[m.indices[i + 1]];
        const engine::Vec3& r = m.vertices[m.indices[i + 2]];
        // Each term is six times the signed volume of the tetrahedron from the origin to the
        // triangle. The sum does not depend on where the origin lies once the surface is closed,
        // and just its sign is used.
        volume += double(glm::dot(p, glm::cross(q, r)));
    }
    if (edges.empty()) return 0;
    for (const auto& [e, count] : edges)
        if (!edges.count(e << 32 | e >> 32)) return 0;
    return volume > 0.0 ? 1 : volume < 0.0 ? -1 : 0;
}

MeshCache::~MeshCache() {
    for (auto& [mesh, e] : entries_) release(e.gpu);
}

void MeshCache::release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vertices) glDeleteBuffers(1, &g.vertices);
    if (g.indices) glDeleteBuffers(1, &g.indices);
    // Zeroes the names, capacities and version too, so the next upload() creates new objects and
    // allocates storage.
    g = GpuMesh{};
}

// The returned pointer stays good while other meshes are added, since unordered_map does not move
// its elements, but not past the collect() that erases the entry.
const GpuMesh* MeshCache::get(const engine::MeshRef& mesh) {
    if (!mesh) return nullptr;
    auto [it, fresh] = entries_.try_emplace(mesh.get());
    Entry& e = it->second;
    // The same address may now hold another mesh: the old one is gone.
    if (!fresh && e.owner.lock() != mesh) {
        release(e.gpu);
        fresh = true;
    }
    if (fresh) e.owner = mesh;
    if (fresh || e.gpu.version != mesh->version()) upload(*mesh, e.gpu);
    return e.gpu.drawable ? &e.gpu : nullptr;
}

void MeshCache::upload(const engine::Mesh& m, GpuMesh& g) {
    // Recorded before the check, so a faulty mesh is warned about once per version and not at each
    // get().
    g.version = m.version();
    if (const std::string why = fault(m); !why.empty()) {
        g.drawable = false;
        log_.warn("mesh '" + m.name + "' is not drawn: " + why);
        return;
    }
    const bool hasNormals = m.normals.size() == m.vertices.size();
    // Normals that do not match the vertices in number count as missing. The computed ones live in
    // this local, because the reference below may point at it.
    const std::vector<engine::Vec3> computed = hasNormals ? std::vector<engine::Vec3>() : normalsOf(m);
    const std::vector<engine::Vec3>& normals = hasNormals ? m.normals : computed;
    const bool hasUvs = m.uvs.size() == m.vertices.size();
    std::vector<Vertex> vertices(m.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const engine::Vec3& p = m.vertices[i];
        const engine::Vec3& n = normals[i];
        const engine::Vec2 uv = hasUvs ? m.uvs[i] : engine::Vec2(0.f);
        vertices[i] = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
    }

    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vertices);
        glGenBuffers(1, &g.indices);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
        // The vertex array remembers its index buffer, so this has to be bound while the vertex
        // array is. That is why the other branch binds just the vertex buffer again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        // Slots 3 to 8 hold four matrix columns, colour and emission, and advance once per
        // instance. Their pointers are left to bindInstances(), as the offset differs from draw to
        // draw.
        for (GLuint s = 0; s < 6; ++s) {
            glEnableVertexAttribArray(kInstanceSlot + s);
            glVertexAttribDivisor(kInstanceSlot + s, 1);
        }
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    }
    const std::size_t vBytes = vertices.size() * sizeof(Vertex);
    const std::size_t iBytes = m.indices.size() * sizeof(std::uint32_t);
    // A dent keeps the sizes: write over the old data instead of reallocating.
    if (vBytes == g.vertexCapacity) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vBytes), vertices.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vBytes), vertices.data(), GL_DYNAMIC_DRAW);
        g.vertexCapacity = vBytes;
    }
    if (iBytes == g.indexCapacity) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), m.indices.data());
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iBytes), m.indices.data(), GL_STATIC_DRAW);
        g.indexCapacity = iBytes;
    }
    // Unbound so that a later index buffer binding does not replace the one this vertex array
    // remembers.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    g.winding = closedWinding(m);
    g.drawable = true;
    ++uploads_;
}

void MeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Attribute pointers capture the array buffer bound at the time of the call, so the instance
// buffer must be bound first. An Instance is 96 bytes: for the fourth one the offset is 288, and
// its third matrix column starts at 288 + 32 = 320.
void MeshCache::bindInstances(std::size_t offset) {
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kInstanceSlot + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(Instance, model) + c * 4 * sizeof(float)));
    glVertexAttribPointer(kInstanceSlot + 4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(Instance, color)));
    glVertexAttribPointer(kInstanceSlot + 5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(Instance, emission)));
}

}  // namespace platform::render
