// Collision shapes from collider descriptions, with the object's scale baked in
// (Bullet transforms carry no scale).

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletInternal.h"

namespace platform::bullet {

namespace {

// The smallest half extent or radius a shape gets. Smaller values, zero included, are raised to it
// and reported as a problem.
constexpr float kMinExtent = 1e-3f;
// The vertex count above which hull() tries a reduced point set; a mesh with exactly 64 vertices
// keeps them all.
constexpr int kMaxHullPoints = 64;
// A hull's margin lies outside its points, so it makes the shape that much bigger.
constexpr float kHullMargin = 0.01f;

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

bool finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Keeps Bullet's collision margin below a fraction of the shape, so small shapes stay their size.
void fitMargin(btCollisionShape& s, float smallestHalfExtent, float most) {
    // The margin is a fifth of the smallest half extent, capped by the caller: with a cap of 0.01,
    // a half extent of 0.02 gives 0.004 and one of 0.1 gives 0.01.
    s.setMargin(std::min(most, std::max(smallestHalfExtent * 0.2f, 1e-4f)));
}

// Expects points that are already scaled. The hull shape keeps its own copy of them, so the mesh
// buffers in the result stay empty.
BuiltShape hull(const std::vector<engine::Vec3>& points) {
    BuiltShape out;
    auto h = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once after the loop instead of
    // for each point.
    for (const auto& p : points) h->addPoint(toBt(p), false);
    h->recalcLocalAabb();
    if (points.size() > static_cast<std::size_t>(kMaxHullPoints)) {
        // A dented mesh can have thousands of vertices; a reduced hull collides as well and much faster.
        btShapeHull reducer(h.get());
        reducer.buildHull(h->getMargin());
        auto reduced = std::make_unique<btConvexHullShape>();
        for (int i = 0; i < reducer.numVertices(); ++i) reduced->addPoint(reducer.getVertexPointer()[i], false);
        reduced->recalcLocalAabb();
        // Fewer than four vertices cannot enclose a volume, so the full set is kept then. The
        // reducer points at the shape this assignment destroys, so don't use it afterwards.
        if (reducer.numVertices() >= 4) h = std::move(reduced);
    }
    btVector3 lo, hi;
    h->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 ext = (hi - lo) * 0.5f;
    fitMargin(*h, std::max(std::min({ext.x(), ext.y(), ext.z()}), kMinExtent), kHullMargin);
    out.shape = std::move(h);
    return out;
}

}  // namespace

// The scale keeps its sign here, so a mirrored object mirrors its centre: a centre x of 2 with
// scale -1.5 gives -3. Meshes have no offset because their vertices are used in mesh space.
engine::Vec3 shapeOffset(const engine::ColliderShape& desc, const engine::Vec3& scale) {
    if (desc.kind == engine::ShapeKind::Mesh) return engine::Vec3(0.f);
    return desc.center * scale;
}

// Test the returned shape, not the problem text: problem is also set when a usable substitute was
// built, and is left alone when all went well. asHull matters only for meshes.
BuiltShape buildShape(const engine::ColliderShape& desc, const engine::Vec3& scale, bool asHull,
                      std::string& problem) {
    BuiltShape out;
    const engine::Vec3 s = glm::abs(scale);
    // This has to come before the minimum size checks, since comparisons with NaN are false and
    // would let it through to Bullet.
    if (!finite(s) || !finite(desc.center) || !finite(desc.size) || !std::isfinite(desc.radius) ||
        !std::isfinite(desc.height)) {
        problem = "its size, centre or scale is not a finite number";
        return out;
    }
    switch (desc.kind) {
        case engine::ShapeKind::Box: {
            engine::Vec3 half = glm::abs(desc.size * s) * 0.5f;
            if (half.x < kMinExtent || half.y < kMinExtent || half.z < kMinExtent)
                problem = "size must be positive on every axis; using a thin box instead";
            // Only the axes that are too small change: a size of (4, 0, 4) at scale 1 becomes half
            // extents (2, 0.001, 2).
            half = glm::max(half, engine::Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // A box keeps its outer size when the margin changes; only the corner rounding does.
            fitMargin(*box, std::min({half.x, half.y, half.z}), box->getMargin());
            out.shape = std::move(box);
            break;
        }
        case engine::ShapeKind::Sphere: {
            // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 3,
            // 2) becomes 1.5.
            float r = std::fabs(desc.radius) * std::max({s.x, s.y, s.z});
            if (r < kMinExtent) {
                problem = "radius must be positive; using a tiny sphere instead";
                r = kMinExtent;
            }
            out.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case engine::ShapeKind::Capsule: {
            int axis = desc.direction;
            if (axis < 0 || axis > 2) {
                problem = "direction must be 0 (x), 1 (y) or 2 (z); using y";
                axis = 1;
            }
            // Height follows the scale of the capsule's own axis, and radius the larger scale of
            // the other two.
            const float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
            const float across = axis == 0 ? maxAbs(s.y, s.z) : (axis == 1 ? maxAbs(s.x, s.z) : maxAbs(s.x, s.y));
            float r = std::fabs(desc.radius) * across;
            if (r < kMinExtent) {
                problem = "radius must be positive; using a tiny capsule instead";
                r = kMinExtent;
            }
            // The described height includes both round caps, while Bullet wants only the part
            // between them. Height 2 with radius 0.5 leaves 1; height 0.8 would leave -0.2, so it
            // becomes 0 and the capsule is a sphere.
            const float cylinder = std::max(std::fabs(desc.height) * along - 2.f * r, 0.f);
            if (axis == 0)
                out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case engine::ShapeKind::Mesh: {
            if (!desc.mesh) {
                problem = "there is no mesh (no MeshFilter with a mesh on its object)";
                return out;
            }
            const engine::Mesh& m = *desc.mesh;
            std::vector<engine::Vec3> points;
            points.reserve(m.vertices.size());
            for (const auto& v : m.vertices) {
                // One bad vertex rejects the whole mesh, even if no triangle uses it.
                if (!finite(v)) {
                    problem = "mesh '" + m.name + "' has a vertex that is not a finite number";
                    return out;
                }
                points.push_back(v * s);
            }
            if (points.empty()) {
                problem = "mesh '" + m.name + "' has no vertices";
                return out;
            }
            // A hull needs only the points, so a mesh without triangles still works here.
            if (asHull) return hull(points);

            std::size_t skipped = 0;
            // The bound drops an incomplete last triangle: 8 indices give two triangles.
            for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                const auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
                if (a >= points.size() || b >= points.size() || c >= points.size()) {
                    ++skipped;
                    continue;
                }
                out.indices.insert(out.indices.end(), {int(a), int(b), int(c)});
            }
            if (skipped)
                problem = "mesh '" + m.name + "': skipped " + std::to_string(skipped) +
                          " triangles whose indices are past the last vertex";
            // Also reached when every triangle was skipped; this message then replaces the one
            // about skipped triangles.
            if (out.indices.empty()) {
                problem = "mesh '" + m.name + "' has no triangles";
                out.indices.clear();
                return out;
            }
            out.vertices.reserve(points.size() * 3);
            for (const auto& p : points) out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
            // Bullet keeps raw pointers into both vectors, so they must not be resized or freed
            // while the shape lives. Moving a vector is fine, because its buffer stays at the same
            // address.
            out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                int(out.indices.size() / 3), out.indices.data(), int(3 * sizeof(int)), int(points.size()),
                out.vertices.data(), int(3 * sizeof(float)));
            // The constructor builds the tree from the triangles, so the buffers must be filled by
            // now. The shape refers to meshInterface without owning it.
            out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
            break;
        }
    }
    return out;
}

}  // namespace platform::bullet
