#pragma once
// Mesh assets as scene files name them. A mesh field takes a primitive by name
// ("box") or with its sizes ({"primitive": "sphere", "radius": 2}), or a mesh
// file of the content folder by name ("wheel" reads meshes/wheel.json:
// {"vertices": [[x, y, z], ...], "indices": [...], "normals": [...], "uvs": [...]}).
// The same description gives the same shared asset while anything uses it.

#include <filesystem>
#include <string>

#include "engine/Reflection.h"
#include "engine/render/Mesh.h"

namespace engine {

class Content;

// Throws LoadError naming the key or the file.
MeshRef loadMeshAsset(const Json& description, Content& content);

template <>
struct Codec<MeshRef> {
    static constexpr bool kRecord = false;
    static void load(const Json& j, MeshRef& out, LoadContext& ctx);
    static FieldValue read(const MeshRef& m);
    static std::string name() { return "mesh"; }
};

}  // namespace engine
