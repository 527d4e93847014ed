#pragma once
// A jump volume: anything entering it loads the scene `levelName`.

#include <string>

#include "engine/Component.h"

namespace game {

class LevelJump : public engine::Component {
public:
    std::string levelName;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
