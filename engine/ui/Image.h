#pragma once
// An image: a sprite (by name, drawn by the backend) tinted with the colour; with
// no sprite, a plain rectangle of the colour.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    std::string sprite;
};

}  // namespace engine
