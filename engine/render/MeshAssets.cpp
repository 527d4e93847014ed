/*
 * Turns a scene file's mesh description into a shared mesh, building a primitive or reading a JSON
 * file under meshes/. loadMeshAsset decides which of the two applies, looks in a mutex-guarded
 * cache of weak pointers, and on a miss calls primitive() or meshFile() and stores the result. The
 * helpers raise LoadError on values they reject, and a failed load leaves the cache as it was. The
 * reflection codec goes through the same function, so fields loaded from scenes share meshes with
 * direct callers.
 */
#include "engine/render/MeshAssets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "engine/Content.h"
#include "engine/render/Primitives.h"

namespace engine {

namespace {

// Weak entries: an asset lives as long as some object uses it.
std::mutex cacheMutex;
std::map<std::string, std::weak_ptr<Mesh>> cache;

float number(const Json& d, const char* key, float fallback) {
    if (!d.contains(key)) return fallback;
    const Json& v = d[key];
    // Written as a negated comparison so that NaN fails too; infinity passes that test and needs
    // the finite check.
    if (!v.is_number() || !(v.get<float>() > 0.f) || !std::isfinite(v.get<float>()))
        throw LoadError(std::string("\"") + key + "\": expected a number above 0, got " + v.dump());
    return v.get<float>();
}

int count(const Json& d, const char* key, int fallback, int least) {
    if (!d.contains(key)) return fallback;
    const Json& v = d[key];
    // Only JSON integers pass, so 24.0 is refused although it is whole; `least` is the smallest
    // count that still gives a shape, such as 3 segments round a sphere.
    if (!v.is_number_integer() || v.get<int>() < least || v.get<int>() > 1024)
        throw LoadError(std::string("\"") + key + "\": expected a whole number from " + std::to_string(least) +
                        " to 1024, got " + v.dump());
    return v.get<int>();
}

Vec3 size3(const Json& d, const char* key, const Vec3& fallback) {
    if (!d.contains(key)) return fallback;
    const Json& v = d[key];
    if (!v.is_array() || v.size() != 3) throw LoadError(std::string("\"") + key + "\": expected [x, y, z]");
    Vec3 s;
    for (int i = 0; i < 3; ++i) {
        const Json& c = v[static_cast<std::size_t>(i)];
        if (!c.is_number() || !(c.get<float>() > 0.f))
            throw LoadError(std::string("\"") + key + "\": sizes must be numbers above 0, got " + v.dump());
        s[i] = c.get<float>();
    }
    return s;
}

MeshRef primitive(const Json& d) {
    const std::string kind = d.is_string() ? d.get<std::string>() : d.value("primitive", std::string());
    // Accepted keys by primitive. A key outside the list is an error, so a misspelt size cannot
    // silently fall back to its default: a box with "radius" is refused.
    static const std::map<std::string, std::vector<std::string>> keys = {
        {"box", {"size"}},
        {"sphere", {"radius", "segments", "rings"}},
        {"cylinder", {"radius", "height", "segments"}},
        {"capsule", {"radius", "height", "segments", "rings"}},
        {"plane", {"width", "depth", "subdivisions"}},
        {"ramp", {"size"}},
        {"ring", {"radius", "thickness", "segments", "sides"}},
    };
    auto known = keys.find(kind);
    if (known == keys.end())
        throw LoadError("unknown primitive '" + kind + "' (box, sphere, cylinder, capsule, plane, ramp, ring)");
    const Json params = d.is_object() ? d : Json::object();
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (it.key() == "primitive") continue;
        if (std::find(known->second.begin(), known->second.end(), it.key()) == known->second.end())
            throw LoadError("a " + kind + " has no \"" + it.key() + "\"");
    }
    if (kind == "box") return primitives::box(size3(params, "size", Vec3(1.f)));
    if (kind == "sphere")
        return primitives::sphere(number(params, "radius", 0.5f), count(params, "segments", 24, 3),
                                  count(params, "rings", 16, 2));
    if (kind == "cylinder")
        return primitives::cylinder(number(params, "radius", 0.5f), number(params, "height", 2.f),
                                    count(params, "segments", 24, 3));
    if (kind == "capsule")
        return primitives::capsule(number(params, "radius", 0.5f), number(params, "height", 2.f),
                                   count(params, "segments", 24, 3), count(params, "rings", 8, 1));
    if (kind == "plane")
        return primitives::plane(number(params, "width", 10.f), number(params, "depth", 10.f),
                                 count(params, "subdivisions", 10, 1));
    if (kind == "ramp") return primitives::ramp(size3(params, "size", Vec3(1.f, 1.f, 2.f)));
    return primitives::ring(number(params, "radius", 2.f), number(params, "thickness", 0.25f),
                            count(params, "segments", 32, 3), count(params, "sides", 12, 3));
}

// N is the count of numbers required in each entry. A missing key gives an empty vector, which
// leaves it to the caller to decide whether the array was optional.
template <class V, int N>
std::vector<V> vectors(const Json& doc, const char* key, const std::string& file) {
    std::vector<V> out;
    if (!doc.contains(key)) return out;
    const Json& list = doc[key];
    if (!list.is_array()) throw LoadError(file + ": \"" + key + "\": expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        if (!e.is_array() || e.size() != N)
            throw LoadError(file + ": \"" + key + "\" entry " + std::to_string(i) + ": expected " +
                            std::to_string(N) + " numbers");
        V v;
        for (int k = 0; k < N; ++k) {
            if (!e[static_cast<std::size_t>(k)].is_number())
                throw LoadError(file + ": \"" + key + "\" entry " + std::to_string(i) + ": expected numbers");
            v[k] = e[static_cast<std::size_t>(k)].get<float>();
        }
        out.push_back(v);
    }
    return out;
}

MeshRef meshFile(const std::string& name, Content& content) {
    // The name becomes part of a path, so empty names, a leading slash and '..' anywhere are
    // refused before it is joined; a name like a..b is refused as well.
    if (name.empty() || name.find("..") != std::string::npos || name[0] == '/')
        throw LoadError("mesh name \"" + name + "\" is not a name inside content/meshes");
    const std::string file = "meshes/" + name + ".json";
    const Json doc = content.readJson(file);
    if (!doc.is_object()) throw LoadError(file + ": expected {\"vertices\": [...], \"indices\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "vertices" && it.key() != "indices" && it.key() != "normals" && it.key() != "uvs")
            throw LoadError(file + ": unknown key '" + it.key() + "'");
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->vertices = vectors<Vec3, 3>(doc, "vertices", file);
    m->normals = vectors<Vec3, 3>(doc, "normals", file);
    m->uvs = vectors<Vec2, 2>(doc, "uvs", file);
    if (!m->normals.empty() && m->normals.size() != m->vertices.size())
        throw LoadError(file + ": \"normals\": one per vertex expected");
    if (!m->uvs.empty() && m->uvs.size() != m->vertices.size())
        throw LoadError(file + ": \"uvs\": one per vertex expected");
    if (!doc.contains("indices") || !doc["indices"].is_array())
        throw LoadError(file + ": \"indices\": expected an array of vertex numbers");
    const Json& idx = doc["indices"];
    if (idx.size() % 3 != 0) throw LoadError(file + ": \"indices\": three per triangle expected");
    for (std::size_t i = 0; i < idx.size(); ++i) {
        // Compared as a signed 64-bit value before narrowing to 32 bits, so -1 is caught instead
        // of wrapping to a huge index. With 4 vertices, 0 to 3 are valid.
        if (!idx[i].is_number_integer() || idx[i].get<long long>() < 0 ||
            idx[i].get<long long>() >= static_cast<long long>(m->vertices.size()))
            throw LoadError(file + ": \"indices\" entry " + std::to_string(i) + ": " + idx[i].dump() +
                            " is not a vertex number");
        m->indices.push_back(idx[i].get<std::uint32_t>());
    }
    // Needs both vertices and indices in place, so it comes after the index loop; normals from the
    // file are kept as given.
    if (m->normals.empty()) m->recalculateNormals();
    m->recalculateBounds();
    return m;
}

}  // namespace

MeshRef loadMeshAsset(const Json& d, Content& content) {
    if (!d.is_string() && !d.is_object())
        throw LoadError("expected a primitive or mesh name, or {\"primitive\": ..., sizes}");
    // Must list the same names as the table in primitive(). A name present only there would be
    // taken for a mesh file when given as a plain string.
    static const std::set<std::string> kPrimitives = {"box", "sphere", "cylinder", "capsule", "plane", "ramp", "ring"};
    const bool isFile = d.is_string() && !kPrimitives.count(d.get<std::string>());
    // File keys start with the content root, so equal names under two roots stay apart; primitives
    // do not depend on the root. The rest is the description's text, so "box" and {"primitive":
    // "box"} get separate entries.
    const std::string key = (isFile ? content.root().string() + "|" : std::string("|")) + d.dump();
    {
        std::lock_guard lock(cacheMutex);
        // An entry whose mesh has died fails to lock; the mesh is then built again and the entry
        // overwritten below.
        if (auto it = cache.find(key); it != cache.end())
            if (auto m = it->second.lock()) return m;
    }
    // Runs without the lock, so a slow file read does not hold up other lookups.
    MeshRef m = isFile ? meshFile(d.get<std::string>(), content) : primitive(d);
    std::lock_guard lock(cacheMutex);
    cache[key] = m;
    return m;
}

void Codec<MeshRef>::load(const Json& j, MeshRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    out = loadMeshAsset(j, ctx.content());
}

// Gives the name only, so a box with custom sizes still reads as "box"; no mesh gives a default
// FieldValue.
FieldValue Codec<MeshRef>::read(const MeshRef& m) { return m ? FieldValue::ofText(m->name) : FieldValue{}; }

}  // namespace engine
