#pragma once
// Small value types that components carry as fields.

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    bool operator==(const Color&) const = default;
    static Color rgb(float r, float g, float b) { return {r, g, b, 1.f}; }
};

// One bit per layer (0..31).
struct LayerMask {
    std::uint32_t bits = 0;
    static constexpr LayerMask all() { return {0xffffffffu}; }
    static constexpr LayerMask none() { return {0u}; }
    constexpr bool contains(int layer) const {
        return layer >= 0 && layer < 32 && (bits >> layer) & 1u;
    }
    constexpr LayerMask operator~() const { return {~bits}; }
    bool operator==(const LayerMask&) const = default;
};

constexpr int kLayerCount = 32;
constexpr int kIgnoreRaycastLayer = 2;
// Everything but the layer that ray casts ignore.
constexpr LayerMask kDefaultRaycastLayers{~(1u << kIgnoreRaycastLayer)};

// A curve of (time, value) keys: linear between keys, clamped at the ends.
struct Curve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys;  // sorted by time
    float evaluate(float t) const;
};

}  // namespace engine
