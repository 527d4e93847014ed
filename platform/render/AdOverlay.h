#pragma once
// The local ad network on screen: its banners at their position and size, and
// the full-screen ad over everything: an interstitial with a close button, or a
// video with its countdown, a skip button once skipping is allowed, and its end
// when the countdown runs out. While a full-screen ad is up it takes every tap
// (and the back key closes it); a tap on an ad's own button opens its link.

#include <optional>
#include <vector>

#include "engine/Math.h"
#include "platform/ads/LocalAds.h"
#include "platform/render/UiPainter.h"

namespace engine {
class Engine;
}

namespace platform::render {

class AdOverlay {
public:
    static constexpr double kVideoLength = 8.0;  // seconds of real time
    static constexpr double kSkipAfter = 3.0;

    explicit AdOverlay(engine::Engine& engine) : engine_(engine) {}

    struct Layout {
        PixelRect card;
        PixelRect close;  // interstitials
        PixelRect skip;   // skippable videos, once skipping is allowed
        PixelRect open;   // the ad's own button
        bool hasClose = false;
        bool hasSkip = false;
        bool video = false;
        double remaining = 0.0;  // videos: seconds to the end
    };
    struct Banner {
        PixelRect rect;
        ads::BannerState state;
    };

    // Nothing when no full-screen ad is up.
    std::optional<Layout> layout(int width, int height) const;
    std::vector<Banner> banners(int width, int height) const;

    // Whether a full-screen ad covers the game.
    bool covering() const;
    // A tap in screen pixels (origin at the bottom left); true when an ad took it.
    bool tap(const engine::Vec2& pixel, int width, int height);
    // The back key: closes an interstitial; true when an ad was up to take it.
    bool back();
    // Ends a video once it has been watched to the end. Between frames.
    void update();

    void draw(UiPainter& painter) const;

private:
    ads::LocalAdService* service() const;
    void openLink(const std::string& link) const;
    engine::Engine& engine_;
};

}  // namespace platform::render
