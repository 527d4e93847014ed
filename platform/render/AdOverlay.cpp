/*
 * Turns the state held by the local ad service into pixel rectangles, then uses the same
 * rectangles for painting and for hit-testing. Nothing is cached: layout() and banners() work from
 * the service, the clock and the screen size on each call, so tap() matches what draw() painted
 * only when both get the same width and height. Rectangles start at their bottom left corner and y
 * grows upward. The overlay changes ad state only through the service's close(), skip() and
 * finish(), and update() must keep being called because no other method here ends a video whose
 * time is up.
 */
#include "platform/render/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/os/OsServices.h"

namespace platform::render {

using ads::AdKind;
using engine::ads::AdPosition;
using engine::ads::AdSize;

namespace {

// Defined by exclusion, so a kind added to AdKind later gets the countdown and no close button
// unless it is listed here.
bool isVideo(AdKind k) {
    return k != AdKind::Interstitial && k != AdKind::Banner;
}

const engine::Color kInk{0.10f, 0.11f, 0.14f, 1.f};
const engine::Color kPaper{0.97f, 0.97f, 0.95f, 1.f};
const engine::Color kAccent{0.95f, 0.55f, 0.15f, 1.f};

}  // namespace

// Null when the engine has no LocalPrimaryAds system; callers test for that and then act as if no
// ad existed.
ads::LocalAdService* AdOverlay::service() const {
    auto* p = engine_.system<ads::LocalPrimaryAds>();
    return p ? &p->service() : nullptr;
}

bool AdOverlay::covering() const {
    const auto* s = service();
    return s && s->showing();
}

std::optional<AdOverlay::Layout> AdOverlay::layout(int width, int height) const {
    const auto* s = service();
    if (!s || !s->showing()) return std::nullopt;
    const ads::ShowingAd& ad = *s->showing();
    const float w = float(width), h = float(height);
    // Taking the smaller ratio keeps the whole card on screen at any aspect. At 1600x720 the
    // ratios are 2 and 1.5, so u is 1.5 and the card is 780x450 with its corner at (410, 135).
    const float u = std::min(w / 800.f, h / 480.f);  // layout unit: the reference screen's pixel
    Layout l;
    l.video = isVideo(ad.kind);
    l.card = {w * 0.5f - 260.f * u, h * 0.5f - 150.f * u, 520.f * u, 300.f * u};
    l.open = {w * 0.5f - 110.f * u, l.card.y + 28.f * u, 220.f * u, 56.f * u};
    const float button = 44.f * u;
    if (!l.video) {
        l.hasClose = true;
        l.close = {w - button - 14.f * u, h - button - 14.f * u, button, button};
    } else {
        // Real time has to be compared with shownAt on the same clock. For a skippable ad at 3.0 s
        // elapsed, hasSkip turns true with 5.0 s remaining.
        const double elapsed = engine_.time().realTime() - ad.shownAt;
        // The clamp covers a layout requested after the end but before update() has run; without
        // it the countdown would go negative and the progress bar would pass the screen edge.
        l.remaining = std::max(0.0, kVideoLength - elapsed);
        l.hasSkip = ad.skippable && elapsed >= kSkipAfter;
        // Filled in even while skipping is not allowed, so test hasSkip before using the
        // rectangle.
        l.skip = {w - 150.f * u - 14.f * u, 20.f * u, 150.f * u, 48.f * u};
    }
    return l;
}

std::vector<AdOverlay::Banner> AdOverlay::banners(int width, int height) const {
    std::vector<Banner> out;
    const auto* s = service();
    auto* p = engine_.system<ads::LocalPrimaryAds>();
    if (!s || !p) return out;
    // The floor keeps a zero or negative device scale from collapsing banners to nothing.
    const float scale = std::max(p->deviceScale(), 0.1f);
    const float w = float(width), h = float(height);
    for (const ads::BannerState& b : s->visibleBanners()) {
        // A negative width asks for the full screen width; other sizes are multiplied by the
        // device scale. With scale 2 on an 800 pixel wide screen, a 320x50 banner becomes 640x100
        // and is centred at x = 80.
        float bw = b.size.width < 0 ? w : float(b.size.width) * scale;
        float bh = float(std::max(b.size.height, 1)) * scale;
        // Limiting the size to the screen also keeps the positions computed below from going
        // negative.
        bw = std::min(bw, w);
        bh = std::min(bh, h);
        // The defaults mean bottom centre, so each case sets only the coordinate that differs and
        // Bottom changes nothing.
        float x = (w - bw) * 0.5f, y = 0.f;
        switch (b.position) {
            case AdPosition::Top:
                y = h - bh;
                break;
            case AdPosition::Bottom:
                break;
            case AdPosition::TopLeft:
                x = 0.f, y = h - bh;
                break;
            case AdPosition::TopRight:
                x = w - bw, y = h - bh;
                break;
            case AdPosition::BottomLeft:
                x = 0.f;
                break;
            case AdPosition::BottomRight:
                x = w - bw;
                break;
            case AdPosition::Center:
                y = (h - bh) * 0.5f;
                break;
        }
        out.push_back({{x, y, bw, bh}, b});
    }
    return out;
}

void AdOverlay::openLink(const std::string& link) const {
    if (!link.empty()) engine::OsServices::of(engine_).openUrl(link);
}

bool AdOverlay::tap(const engine::Vec2& p, int width, int height) {
    auto* s = service();
    if (!s) return false;
    // A layout exists only while showing() is set, which is why showing() is dereferenced below
    // without another test.
    if (const auto l = layout(width, height)) {
        const std::string link = s->showing()->link;
        if (l->hasClose && l->close.contains(p))
            s->close();
        else if (l->hasSkip && l->skip.contains(p))
            s->skip();
        else if (l->open.contains(p))
            openLink(link);
        return true;  // the game under a full-screen ad gets nothing
    }
    // Reached only when no full-screen ad is up. Every banner opens the same house link, so it
    // does not matter which of two overlapping banners is found first.
    for (const Banner& b : banners(width, height))
        if (b.rect.contains(p)) {
            openLink(s->settings().houseAdLink);
            return true;
        }
    return false;
}

bool AdOverlay::back() {
    auto* s = service();
    if (!s || !s->showing()) return false;
    // A video stays up and still consumes the key, so the game does not react to it behind the ad.
    if (!isVideo(s->showing()->kind)) s->close();
    return true;
}

void AdOverlay::update() {
    auto* s = service();
    if (!s || !s->showing() || !isVideo(s->showing()->kind)) return;
    // Uses the same clock and length as layout(), so the video finishes at the point where the
    // remaining time reaches zero.
    if (engine_.time().realTime() - s->showing()->shownAt >= kVideoLength) s->finish();
}

// Paint order matters: banners first, then the shade that covers them, then the video bars, the
// card and the controls on top.
void AdOverlay::draw(UiPainter& painter) const {
    auto* s = service();
    if (!s) return;
    const int width = painter.width(), height = painter.height();
    const float u = std::min(float(width) / 800.f, float(height) / 480.f);
    for (const Banner& b : banners(width, height)) {
        painter.fillRect(b.rect, kPaper);
        // At least one pixel wide, so the outline does not vanish on small screens.
        painter.strokeRect(b.rect, kAccent, 0.f, std::max(1.f, 2.f * u));
        const float size = std::clamp(b.rect.height * 0.34f, 8.f, 30.f * u);
        const PixelRect badge{b.rect.x + 6.f * u, b.rect.y + b.rect.height - size - 6.f * u, size * 1.6f, size};
        painter.fillRect(badge, kAccent, 3.f * u);
        painter.text("Ad", badge, size * 0.8f, kPaper, HAlign::Center, VAlign::Middle, false);
        painter.text(s->settings().houseAdTitle, b.rect, size, kInk, HAlign::Center, VAlign::Middle, false);
    }
    const auto l = layout(width, height);
    if (!l) return;
    const ads::ShowingAd& ad = *s->showing();
    painter.fillRect({0.f, 0.f, float(width), float(height)}, {0.02f, 0.03f, 0.05f, 0.92f});
    if (l->video) {
        // A moving pattern stands in for the video.
        const double t = engine_.time().realTime() - ad.shownAt;
        for (int i = 0; i < 6; ++i) {
            // Each bar climbs the screen in 4 seconds and starts again, spaced a sixth of a cycle
            // from the next. At t = 1, bar 3 has phase 0.25 + 0.5 = 0.75.
            const float phase = float(std::fmod(t * 0.25 + i / 6.0, 1.0));
            const float bar = float(height) * 0.08f;
            // Subtracting the bar height makes a bar enter from just below the bottom edge instead
            // of popping into view.
            painter.fillRect({0.f, phase * float(height) - bar, float(width), bar},
                             {0.95f, 0.55f, 0.15f, 0.06f + 0.04f * float(i % 3)});
        }
    }
    painter.fillRect(l->card, kPaper, 14.f * u);
    const PixelRect title{l->card.x + 24.f * u, l->card.y + l->card.height * 0.45f, l->card.width - 48.f * u,
                          l->card.height * 0.45f};
    painter.text(ad.title, title, 30.f * u, kInk, HAlign::Center, VAlign::Middle);
    const PixelRect badge{l->card.x + 14.f * u, l->card.y + l->card.height - 34.f * u, 40.f * u, 22.f * u};
    painter.fillRect(badge, kAccent, 4.f * u);
    painter.text("Ad", badge, 16.f * u, kPaper, HAlign::Center, VAlign::Middle, false);
    painter.fillRect(l->open, kAccent, 10.f * u);
    painter.text("Play now", l->open, 24.f * u, kPaper, HAlign::Center, VAlign::Middle, false);
    if (l->hasClose) {
        // A radius of half the width turns the square button into a disc.
        painter.fillRect(l->close, {1.f, 1.f, 1.f, 0.9f}, l->close.width * 0.5f);
        painter.text("X", l->close, l->close.height * 0.6f, kInk, HAlign::Center, VAlign::Middle, false);
    }
    if (l->video) {
        // Rounding up keeps the last second visible: 0.2 s left still reads 1, and 0 appears only
        // at the end.
        const int seconds = static_cast<int>(std::ceil(l->remaining));
        // Affects the wording only; no reward is granted while drawing.
        const bool rewarded = ad.kind == AdKind::RewardedVideo || ad.kind == AdKind::SecondaryRewarded;
        const std::string countdown = (rewarded ? "Reward in " : "Ends in ") + std::to_string(seconds) + " s";
        painter.text(countdown, {14.f * u, float(height) - 54.f * u, 300.f * u, 40.f * u}, 22.f * u, kPaper,
                     HAlign::Left, VAlign::Middle, false);
        // Runs from 0 to 1 along the bottom edge; with 6 of 8 seconds left it fills a quarter of
        // the width.
        const float progress = float(1.0 - l->remaining / kVideoLength);
        painter.fillRect({0.f, 0.f, float(width) * progress, 6.f * u}, kAccent);
        if (l->hasSkip) {
            painter.fillRect(l->skip, {1.f, 1.f, 1.f, 0.9f}, 8.f * u);
            painter.text("Skip", l->skip, 22.f * u, kInk, HAlign::Center, VAlign::Middle, false);
        }
    }
}

}  // namespace platform::render
