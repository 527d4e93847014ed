/*
 * Evaluates a curve by finding the two keys around t and blending their values linearly.
 */
#include "engine/Types.h"

namespace engine {

float Curve::evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (t <= b.time) {
            const Key& a = keys[i - 1];
            const float span = b.time - a.time;
            if (span <= 0.f) return b.value;
            // Keys (1, 10) and (3, 20) at t = 1.5 give 10 + 10 * 0.25 = 12.5.
            return a.value + (b.value - a.value) * ((t - a.time) / span);
        }
    }
    return keys.back().value;
}

}  // namespace engine
