#include "platform/window/Icon.h"

#include <algorithm>
#include <cmath>

namespace platform::window {

namespace {

struct Rgba {
    float r, g, b, a;
};

// Coverage of a shape given its signed distance in pixels (negative inside).
float cover(float d) {
    return std::clamp(0.5f - d, 0.f, 1.f);
}

void blend(Rgba& dst, const Rgba& src, float coverage) {
    const float a = src.a * coverage;
    dst.r = dst.r * (1 - a) + src.r * a;
    dst.g = dst.g * (1 - a) + src.g * a;
    dst.b = dst.b * (1 - a) + src.b * a;
    dst.a = dst.a * (1 - a) + a;
}

float roundedBox(float x, float y, float cx, float cy, float half, float radius) {
    const float qx = std::fabs(x - cx) - half + radius, qy = std::fabs(y - cy) - half + radius;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

}  // namespace

std::vector<std::uint8_t> iconPixels(int size) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    const float s = float(size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Unit coordinates, y up, sampled at the pixel centre.
            const float x = (px + 0.5f) / s, y = 1.f - (py + 0.5f) / s;
            Rgba c{0, 0, 0, 0};
            const Rgba sky{0.16f + 0.20f * y, 0.22f + 0.25f * y, 0.42f + 0.30f * y, 1.f};
            blend(c, sky, cover(roundedBox(x, y, 0.5f, 0.5f, 0.47f, 0.12f) * s));
            // The ramp: a wedge rising to the right, on the tile only.
            const float rampTop = std::min(0.14f + (x - 0.08f) * 0.55f, 0.44f);
            if (x > 0.08f && x < 0.62f)
                blend(c, {0.95f, 0.55f, 0.15f, 1.f}, std::min(cover((y - rampTop) * s), cover((0.12f - y) * s)) * c.a);
            // The wheel: tyre, rim and hub, in the air past the ramp's lip.
            const float dx = x - 0.70f, dy = y - 0.62f, r = std::sqrt(dx * dx + dy * dy);
            blend(c, {0.10f, 0.10f, 0.12f, 1.f}, cover((r - 0.19f) * s));
            blend(c, {0.85f, 0.87f, 0.90f, 1.f}, cover((r - 0.11f) * s));
            blend(c, {0.10f, 0.10f, 0.12f, 1.f}, cover((r - 0.04f) * s));
            const std::size_t i = (static_cast<std::size_t>(py) * size + px) * 4;
            // blend() leaves colours premultiplied by coverage; the image wants them straight.
            const float a = std::clamp(c.a, 0.f, 1.f);
            const auto channel = [a](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(a > 0.f ? v / a : 0.f, 0.f, 1.f) * 255.f));
            };
            out[i + 0] = channel(c.r);
            out[i + 1] = channel(c.g);
            out[i + 2] = channel(c.b);
            out[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255.f));
        }
    }
    return out;
}

}  // namespace platform::window
