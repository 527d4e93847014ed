#pragma once
// Lets a free-coins button ask for coins as the reward of the next rewarded video:
// bind `ChooseCoinReward` before the button's ad trigger operation.

#include "engine/Component.h"

namespace game {

class CoinRewardOffer : public engine::Component {
public:
    void ChooseCoinReward();
};

}  // namespace game
