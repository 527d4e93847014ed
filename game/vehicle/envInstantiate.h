#pragma once
// Creates a copy of an environment template, at the template's own pose, when
// the component is created.

#include "engine/Component.h"
#include "engine/Content.h"

namespace game {

class envInstantiate : public engine::Component {
public:
    engine::TemplateRef env;

    void awake() override;
};

}  // namespace game
