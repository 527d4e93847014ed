/*
 * Forwards button presses to the mediator. The first four operations pass a fixed index into its
 * adSequences list, so the order of that list decides what those buttons show, and an index beyond
 * its end makes ShowSequence return without effect.
 */
#include "game/ads/AdsCalling.h"

#include "game/ads/AdManager.h"

namespace game {

void AdsCalling::IntertialADmob() {
    if (auto* m = AdManager::Instance(world())) m->ShowSequence(0);
}
void AdsCalling::REwadedAdmob() {
    if (auto* m = AdManager::Instance(world())) m->ShowSequence(1);
}
void AdsCalling::VorlaAd() {
    if (auto* m = AdManager::Instance(world())) m->ShowSequence(2);
}
void AdsCalling::VorlaRewarded() {
    if (auto* m = AdManager::Instance(world())) m->ShowSequence(3);
}
void AdsCalling::Banner() {
    if (auto* m = AdManager::Instance(world())) m->ShowBanner();
}
void AdsCalling::Banner2() {
    if (auto* m = AdManager::Instance(world())) m->ShowBanner02();
}
void AdsCalling::Reactanle() {
    if (auto* m = AdManager::Instance(world())) m->ShowAdmobBannerRectangle();
}

}  // namespace game
