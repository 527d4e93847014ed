#pragma once
// The splash: keeps the screen awake and moves on to the main menu after 3.5 s.

#include "engine/Component.h"

namespace game {

class SplashController : public engine::Component {
public:
    void start() override;
    void LoadSplash();  // delayed call
};

}  // namespace game
