#pragma once
// The width in pixels that an adaptive banner spans: the screen's safe area when
// it has a width, otherwise the whole screen.

namespace engine {
class Engine;
}

namespace game {
int adaptiveBannerWidthPixels(engine::Engine& engine);
}
