#pragma once
// A scene's render settings: distance fog and the ambient light. Scene files
// give them in a top-level "render" section; a scene without one has no fog
// and the default ambient light. Components may change them while the scene runs.
//
//   "render": {"fog": true, "fogColor": "#9fb4c8", "fogMode": "Linear",
//              "fogStart": 20, "fogEnd": 250, "fogDensity": 0.01, "ambientColor": [0.3, 0.3, 0.35]}

#include <string>

#include "engine/Reflection.h"
#include "engine/Types.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.f;
    float fogEnd = 300.f;
    Color ambientColor{0.21f, 0.23f, 0.26f, 1.f};

    // How much of a surface at `distance` stays visible: 1 without fog, towards 0 in thick fog.
    float fogVisibility(float distance) const;

    // Reads a scene's "render" section (nullptr: the defaults). LoadError names
    // the file and the key.
    static RenderSettings fromScene(const Json* section, const std::string& file, LoadContext& ctx);
};

}  // namespace engine
