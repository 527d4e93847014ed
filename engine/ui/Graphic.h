#pragma once
// Base of the drawn widgets (labels, images): a colour and whether taps stop at
// it. A raycast target blocks taps to everything drawn under it, even when it
// has no handler of its own (a loading panel over the menu buttons).

#include "engine/Component.h"
#include "engine/Types.h"

namespace engine {

class Graphic : public Component {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;

    ~Graphic() override = 0;
};

inline Graphic::~Graphic() = default;

}  // namespace engine
