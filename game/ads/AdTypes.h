#pragma once
// The networks an ad sequence can name, the main banner's sizes, and the ad
// sequence record: steps walked round-robin, one fail-over, an optional
// swallowed first request.

#include <string>
#include <vector>

namespace game {

enum class AdNetwork : int {
    EMPTY = -1,
    ADMOBINTERSTITIAL = 0,
    VORLAADS = 1,
    ADMOBREWARDEDVIDEO = 2,
    VORLAADSREWARDEDVIDEO = 3,
};
const char* adNetworkName(AdNetwork n);

enum class BannerSize : int {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    SmartBanner = 4,
    AdaptiveBanner = 5,
};

struct AdSequence {
    std::vector<AdNetwork> adSequence;
    AdNetwork failOver = AdNetwork::EMPTY;
    bool skipFirst = true;

    // Reads the first-request flag and clears it.
    bool IsFirst() {
        const bool was = isFirst;
        isFirst = false;
        return was;
    }
    int Count() const { return count; }
    void Count(int c) { count = c; }

private:
    int count = 0;
    bool isFirst = true;
};

}  // namespace game
