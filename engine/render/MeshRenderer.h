#pragma once
// Draws the mesh of its object's mesh filter with a plain material: a colour
// and an emission colour added on top of the lighting.

#include "engine/Component.h"
#include "engine/Types.h"

namespace engine {

class MeshRenderer : public Component {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    Color emission{0.f, 0.f, 0.f, 1.f};
    bool castShadows = true;
};

}  // namespace engine
