#pragma once
// The ad trigger: scenes bind its operations to UI buttons. Each fetches the
// mediator anew and makes one call on it; without a mediator it does nothing.

#include "engine/Component.h"

namespace game {

class AdsCalling : public engine::Component {
public:
    void IntertialADmob();  // sequence 0
    void REwadedAdmob();    // sequence 1
    void VorlaAd();         // sequence 2
    void VorlaRewarded();   // sequence 3
    void Banner();
    void Banner2();
    void Reactanle();
};

}  // namespace game
