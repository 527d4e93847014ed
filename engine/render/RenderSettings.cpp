/*
 * Loads a scene's render section over the built-in defaults and turns distance into fog
 * visibility. fromScene starts from default settings, replaces the fields whose keys appear, and
 * checks the linear range once the whole section is read; fogVisibility then works from whatever
 * the fields hold at the time of the call.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

namespace engine {

float RenderSettings::fogVisibility(float distance) const {
    if (!fog) return 1.f;
    const float d = std::fmax(distance, 0.f);
    switch (fogMode) {
        case FogMode::Linear:
            // Equal ends pass the loader, so this gives a hard edge at fogStart instead of
            // dividing by zero.
            if (fogEnd <= fogStart) return d < fogStart ? 1.f : 0.f;
            // With fogStart 20 and fogEnd 250, a distance of 135 gives 115 / 230 = 0.5.
            return clamp01((fogEnd - d) / (fogEnd - fogStart));
        case FogMode::Exponential: return clamp01(std::exp(-fogDensity * d));
        case FogMode::ExponentialSquared: {
            const float x = fogDensity * d;
            return clamp01(std::exp(-x * x));
        }
    }
    return 1.f;
}

RenderSettings RenderSettings::fromScene(const Json* section, const std::string& file, LoadContext& ctx) {
    RenderSettings s;
    if (!section) return s;
    auto fail = [&](const std::string& where, const std::string& what) -> void {
        throw LoadError(file + ": render" + (where.empty() ? "" : ": " + where) + ": " + what);
    };
    if (!section->is_object()) fail("", "expected {\"fog\": ..., \"fogColor\": ..., ...}");
    for (auto it = section->begin(); it != section->end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        // A LoadError from a codec is caught below and thrown again with the file and key in
        // front.
        try {
            if (key == "fog") {
                Codec<bool>::load(v, s.fog, ctx);
            } else if (key == "fogColor") {
                Codec<Color>::load(v, s.fogColor, ctx);
            } else if (key == "ambientColor") {
                Codec<Color>::load(v, s.ambientColor, ctx);
            } else if (key == "fogMode") {
                if (v == "Linear") s.fogMode = FogMode::Linear;
                else if (v == "Exponential") s.fogMode = FogMode::Exponential;
                else if (v == "ExponentialSquared") s.fogMode = FogMode::ExponentialSquared;
                else throw LoadError("expected \"Linear\", \"Exponential\" or \"ExponentialSquared\", got " + v.dump());
            } else if (key == "fogDensity" || key == "fogStart" || key == "fogEnd") {
                float f = 0.f;
                Codec<float>::load(v, f, ctx);
                if (f < 0.f || !std::isfinite(f)) throw LoadError("expected a number of 0 or more, got " + v.dump());
                (key == "fogDensity" ? s.fogDensity : key == "fogStart" ? s.fogStart : s.fogEnd) = f;
            } else {
                throw LoadError("unknown key");
            }
        } catch (const LoadError& e) {
            fail(key, e.what());
        }
    }
    // Waits for the whole section, since keys may come in any order and defaults count too: Linear
    // with only fogStart 400 fails against the default fogEnd of 300.
    if (s.fogMode == FogMode::Linear && s.fogEnd < s.fogStart) fail("fogEnd", "lies before fogStart");
    return s;
}

}  // namespace engine
