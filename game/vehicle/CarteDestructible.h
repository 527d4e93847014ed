#pragma once
// Swaps a crate for its broken version when the player's vehicle hits it; the
// broken copy goes 2 seconds later.

#include "engine/Component.h"
#include "engine/Content.h"
#include "engine/Handle.h"

namespace game {

class CarteDestructible : public engine::Component {
public:
    engine::TemplateRef destroyedVersion;
    engine::Ref<engine::Object> Crate;

    void onCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
