#pragma once
// Generators of the primitive meshes that courses and vehicles are built from.
// Every mesh is centred on the origin, with outward normals, uvs and triangles
// wound so that cross(b - a, c - a) points out of the surface. Sizes are full
// sizes (not half); counts below their minimum are raised to it.

#include "engine/render/Mesh.h"

namespace engine::primitives {

MeshRef box(const Vec3& size = Vec3(1.f));
MeshRef sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Upright along y.
MeshRef cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
// Upright along y; `height` is the whole length, caps included.
MeshRef capsule(float radius = 0.5f, float height = 2.f, int segments = 24, int rings = 8);
// Flat in x-z, facing +y.
MeshRef plane(float width = 10.f, float depth = 10.f, int subdivisions = 10);
// A wedge: low at -z, rising to its full height at +z.
MeshRef ramp(const Vec3& size = Vec3(1.f, 1.f, 2.f));
// A torus in the x-y plane, to be driven through along z: `radius` to the middle
// of the tube, `thickness` the tube's diameter.
MeshRef ring(float radius = 2.f, float thickness = 0.25f, int segments = 32, int sides = 12);

}  // namespace engine::primitives
