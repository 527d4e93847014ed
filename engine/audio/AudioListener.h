#pragma once
// Where the player hears from: the first active listener gives the backend its
// position and orientation each frame.

#include "engine/Component.h"

namespace engine {

class World;

class AudioListener : public Component {
public:
    static AudioListener* active(const World& world);
};

}  // namespace engine
