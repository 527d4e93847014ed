#pragma once
// Sets the colour of the scene's distance fog before its first frame.

#include "engine/Component.h"
#include "engine/Types.h"

namespace game {

class Fog : public engine::Component {
public:
    engine::Color fogColor;
    void start() override;
};

}  // namespace game
