#pragma once
// On the player's vehicle: scores the props it touches, shows a short feedback
// object for each hit and releases the props that fall. A scored prop is retagged
// "Untagged" at once, so it scores only once and no later rule of the same contact
// matches it.

#include <vector>

#include "engine/Component.h"
#include "engine/Content.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace game {

class GetPoints : public engine::Component {
public:
    int score = 0;
    engine::Ref<engine::Object> foot;  // shown for a football or card hit
    engine::Ref<engine::Object> tri;   // shown for a bottle, box, target or pipe hit
    engine::Ref<engine::Object> vlc;   // shown for a "vlc" hit
    engine::TemplateRef prefab;        // burst copied where a target was hit
    // Every active object tagged "cards" when the component starts.
    std::vector<engine::Ref<engine::Object>> footballs;

    static engine::Ref<GetPoints> instance;

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void scoreHit(engine::Object& prop, const engine::Ref<engine::Object>& feedback, int points);
    engine::Routine feedbackTimer();
};

}  // namespace game
