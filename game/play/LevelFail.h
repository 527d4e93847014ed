#pragma once
// A failure zone: the player vehicle entering it crashes the run.

#include "engine/Component.h"

namespace game {

class LevelFail : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
