/*
 * Stores the coin choice under "RewardType" for a later rewarded video, without saving it.
 */
#include "game/ads/CoinRewardOffer.h"

#include "engine/Prefs.h"
#include "game/core/Keys.h"

namespace game {

void CoinRewardOffer::ChooseCoinReward() { prefs().setString(keys::kRewardType, keys::kCoinReward); }

}  // namespace game
