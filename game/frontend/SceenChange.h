#pragma once
// A start-up scene that moves on to build index 1 after 5 s; a button may also
// move on at once.

#include "engine/Component.h"

namespace game {

class SceenChange : public engine::Component {
public:
    void start() override;
    void loadScene();
};

}  // namespace game
