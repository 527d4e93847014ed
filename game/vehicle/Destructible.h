#pragma once
// Swaps its object for a broken version when the player taps it; the broken
// version stays.

#include "engine/Component.h"
#include "engine/Content.h"

namespace game {

class Destructible : public engine::Component {
public:
    engine::TemplateRef destroyedVersion;

    void onTap() override;
};

}  // namespace game
