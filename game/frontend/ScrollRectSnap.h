#pragma once
// Focus scaling for a horizontally scrolling row of buttons: every physics step
// each button is scaled by its distance from the centre marker. The button in
// focus grows to (width, Height), its neighbours to half a unit less, and the
// rest shrink to one fixed size. The scroll view does the scrolling; nothing
// here moves or snaps the row.

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ScrollRectSnap : public engine::Component {
public:
    engine::Ref<engine::RectTransform> panel;
    std::vector<engine::Ref<engine::Button>> btn;
    engine::Ref<engine::RectTransform> center;
    float width = 1.f;
    float Height = 1.f;
    float speed = 0.f;

    // Per button, its last distance from the centre marker (marker x - button x).
    std::vector<float> distance;

    void start() override;
    void fixedUpdate() override;

    // One step of `step` seconds over the whole row.
    void scaleRow(float step);

private:
    engine::Vec2 oldSize{0.f};
    engine::Vec2 userSize{0.f};
    bool dragging = false;
    int buttonDistance = 0;
    int numberOfButon = 0;
};

}  // namespace game
