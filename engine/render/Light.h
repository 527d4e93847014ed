#pragma once
// A light for the renderer: directional (along the object's forward), point or spot.

#include "engine/Component.h"
#include "engine/Types.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.f, 1.f, 1.f, 1.f};
    float intensity = 1.f;
    float range = 10.f;      // point and spot lights, world units
    float spotAngle = 30.f;  // full cone angle, degrees
    bool shadows = false;
};

}  // namespace engine
