/*
 * Generates the primitive meshes by sampling each shape into vertices with normals and uvs and
 * joining them into triangles. Each generator creates a Builder, adds vertices and joins them
 * through face, grid or disc, then calls done(), which computes the bounds. Flat faces get their
 * own vertices so that edges stay sharp, while curved surfaces share vertices between neighbouring
 * cells. Winding is settled in Builder::triangle from the vertex normals, so normals must point
 * outwards, but corner order within a triangle does not matter.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace engine::primitives {

namespace {

class Builder {
public:
    explicit Builder(const char* name) : mesh_(std::make_shared<Mesh>()) { mesh_->name = name; }

    std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
    }
    // Degenerate triangles (at the poles of a sphere) are left out; the others are
    // wound to agree with their vertices' normals.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh_->vertices;
        const Vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
        // The squared length of the cross product is four times the squared area, so the limit
        // drops triangles whose cross product is shorter than 1e-7.
        if (glm::dot(n, n) < 1e-14f) return;
        const auto& nn = mesh_->normals;
        if (glm::dot(n, nn[a] + nn[b] + nn[c]) < 0.f) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // A flat face: corners in order round its edge.
    void face(std::initializer_list<Vec3> corners, const Vec3& normal) {
        std::vector<std::uint32_t> ids;
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        int i = 0;
        for (const Vec3& p : corners) ids.push_back(vertex(p, normal, uvs[i++ % 4]));
        // Fans out from the first corner, so four corners give (0, 1, 2) and (0, 2, 3), and three
        // give one triangle. The outline must be convex.
        for (std::size_t k = 1; k + 1 < ids.size(); ++k) triangle(ids[0], ids[k], ids[k + 1]);
    }
    // Rows of vertices, each `columns` + 1 long (the seam repeats), joined row to row.
    void grid(int rows, int columns, std::uint32_t first) {
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // With 4 columns the stride is 5, so row 1, column 2 from first 0 gives a = 7 and
                // the quad 7, 8, 13, 12.
                const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
                quad(a, a + 1, a + stride + 1, a + stride);
            }
    }
    MeshRef done() {
        mesh_->recalculateBounds();
        return mesh_;
    }
    std::uint32_t next() const { return static_cast<std::uint32_t>(mesh_->vertices.size()); }

private:
    MeshRef mesh_;
};

// NaN fails the comparison and so takes the fallback, as do zero, negative and infinite values.
float positive(float v, float fallback) { return v > 0.f && std::isfinite(v) ? v : fallback; }

// A cap of a round shape: a centre and a rim, facing `normal`.
void disc(Builder& b, float radius, float y, const Vec3& normal, int segments) {
    const std::uint32_t centre = b.vertex({0.f, y, 0.f}, normal, {0.5f, 0.5f});
    const std::uint32_t first = b.next();
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.f * kPi * float(i) / float(segments);
        const float x = std::cos(a), z = std::sin(a);
        b.vertex({x * radius, y, z * radius}, normal, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
    }
    for (int i = 0; i < segments; ++i) b.triangle(centre, first + std::uint32_t(i), first + std::uint32_t(i) + 1);
}

}  // namespace

MeshRef box(const Vec3& size) {
    Builder b("box");
    const Vec3 h = glm::max(size, Vec3(1e-6f)) * 0.5f;
    // Each face: its normal and two edge directions whose cross product is that normal.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                              {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                              {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& f : faces) {
        // Multiplying by h scales each axis direction to the half size. For size (2, 4, 6) the
        // first face has n = (1, 0, 0), u = (0, 2, 0), v = (0, 0, 3), and its first corner is (1,
        // -2, -3).
        const Vec3 n = f[0] * h, u = f[1] * h, v = f[2] * h;
        b.face({n - u - v, n + u - v, n + u + v, n - u + v}, f[0]);
    }
    return b.done();
}

MeshRef sphere(float radius, int segments, int rings) {
    Builder b("sphere");
    radius = positive(radius, 0.5f);
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    const std::uint32_t first = b.next();
    for (int r = 0; r <= rings; ++r) {
        // Runs from 0 at the top pole to pi at the bottom. A pole row holds segments + 1 vertices,
        // all at the pole, so each keeps its own u, and the collapsed triangles there are dropped.
        const float theta = kPi * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.f * kPi * float(s) / float(segments);
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            b.vertex(n * radius, n, {float(s) / float(segments), 1.f - float(r) / float(rings)});
        }
    }
    b.grid(rings, segments, first);
    return b.done();
}

MeshRef cylinder(float radius, float height, int segments) {
    Builder b("cylinder");
    radius = positive(radius, 0.5f);
    height = positive(height, 2.f);
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    const std::uint32_t first = b.next();
    for (float y : {-h, h})
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.f * kPi * float(s) / float(segments);
            const Vec3 n{std::cos(a), 0.f, std::sin(a)};
            b.vertex(n * radius + Vec3(0.f, y, 0.f), n, {float(s) / float(segments), y > 0.f ? 1.f : 0.f});
        }
    b.grid(1, segments, first);
    disc(b, radius, h, {0, 1, 0}, segments);
    disc(b, radius, -h, {0, -1, 0}, segments);
    return b.done();
}

MeshRef capsule(float radius, float height, int segments, int rings) {
    Builder b("capsule");
    radius = positive(radius, 0.5f);
    // The two half spheres need at least 2 * radius; at exactly that height the shaft is 0 and the
    // shape is a sphere.
    height = std::max(positive(height, 2.f), 2.f * radius);
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    const float shaft = height * 0.5f - radius;  // half the straight part
    const std::uint32_t first = b.next();
    // Rows from the top pole to the bottom one; the two equator rows bound the straight part.
    int rows = 0;
    for (int half = 0; half < 2; ++half)
        for (int r = 0; r <= rings; ++r) {
            // The first half covers 0 to pi/2 and the second pi/2 to pi, so the equator appears
            // twice, shifted by +shaft and -shaft. With radius 0.5 and height 2 those rows lie at
            // y = 0.5 and -0.5.
            const float theta = kPi * 0.5f * (float(r) / float(rings) + float(half));
            const float offset = half == 0 ? shaft : -shaft;
            for (int s = 0; s <= segments; ++s) {
                const float phi = 2.f * kPi * float(s) / float(segments);
                const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
                const Vec3 p = n * radius + Vec3(0.f, offset, 0.f);
                b.vertex(p, n, {float(s) / float(segments), 0.5f + p.y / height});
            }
            ++rows;
        }
    // rows counts rows of vertices, while grid wants the bands between them: 8 rings give 18 rows
    // and 17 bands.
    b.grid(rows - 1, segments, first);
    return b.done();
}

MeshRef plane(float width, float depth, int subdivisions) {
    Builder b("plane");
    width = positive(width, 10.f);
    depth = positive(depth, 10.f);
    subdivisions = std::max(subdivisions, 1);
    const std::uint32_t first = b.next();
    for (int r = 0; r <= subdivisions; ++r)
        for (int c = 0; c <= subdivisions; ++c) {
            const float u = float(c) / float(subdivisions), v = float(r) / float(subdivisions);
            b.vertex({(u - 0.5f) * width, 0.f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    b.grid(subdivisions, subdivisions, first);
    return b.done();
}

MeshRef ramp(const Vec3& size) {
    Builder b("ramp");
    const Vec3 h = glm::max(size, Vec3(1e-6f)) * 0.5f;
    // Bottom corners at y = -h.y; the high edge at +z reaches y = +h.y.
    const Vec3 bl{-h.x, -h.y, -h.z}, br{h.x, -h.y, -h.z}, fl{-h.x, -h.y, h.z}, fr{h.x, -h.y, h.z};
    const Vec3 tl{-h.x, h.y, h.z}, tr{h.x, h.y, h.z};
    b.face({bl, br, fr, fl}, {0, -1, 0});
    b.face({fl, fr, tr, tl}, {0, 0, 1});
    // Perpendicular to the slope's direction (0, 2 * h.y, 2 * h.z), facing up and towards -z. For
    // size (1, 1, 2) it is (0, 2, -1) before normalising, against a slope of (0, 1, 2).
    b.face({bl, tl, tr, br}, glm::normalize(Vec3(0.f, 2.f * h.z, -2.f * h.y)));
    b.face({bl, fl, tl}, {-1, 0, 0});
    b.face({br, tr, fr}, {1, 0, 0});
    return b.done();
}

MeshRef ring(float radius, float thickness, int segments, int sides) {
    Builder b("ring");
    radius = positive(radius, 2.f);
    // thickness is a diameter, hence the half. The cap keeps the hole open: radius 2 and thickness
    // 5 would give 2.5 and is cut to 1.98.
    const float tube = std::min(positive(thickness, 0.25f) * 0.5f, radius * 0.99f);
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    const std::uint32_t first = b.next();
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.f * kPi * float(s) / float(segments);
        const Vec3 out{std::cos(a), std::sin(a), 0.f};
        for (int k = 0; k <= sides; ++k) {
            const float t = 2.f * kPi * float(k) / float(sides);
            const Vec3 n = out * std::cos(t) + Vec3(0.f, 0.f, std::sin(t));
            b.vertex(out * radius + n * tube, n, {float(s) / float(segments), float(k) / float(sides)});
        }
    }
    b.grid(segments, sides, first);
    return b.done();
}

}  // namespace engine::primitives
