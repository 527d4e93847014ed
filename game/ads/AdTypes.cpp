/*
 * Gives ad networks a printable name, which the mediator logs for each sequence step just before
 * it tries to show that step.
 */
#include "game/ads/AdTypes.h"

namespace game {

const char* adNetworkName(AdNetwork n) {
    switch (n) {
        case AdNetwork::EMPTY: return "EMPTY";
        case AdNetwork::ADMOBINTERSTITIAL: return "ADMOBINTERSTITIAL";
        case AdNetwork::VORLAADS: return "VORLAADS";
        case AdNetwork::ADMOBREWARDEDVIDEO: return "ADMOBREWARDEDVIDEO";
        case AdNetwork::VORLAADSREWARDEDVIDEO: return "VORLAADSREWARDEDVIDEO";
    }
    return "";
}

}  // namespace game
