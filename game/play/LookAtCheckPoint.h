#pragma once
// On the player vehicle: walks the level's checkpoint route. Each checkpoint
// entered hides itself, gives the run 30 more seconds and shows the next one, or
// the end point after the last. A "GameOver" volume ends the run as a crash.
//
// The route holds only a count: the scene keeps just the next checkpoint active,
// so the count says which one comes next.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace game {

class LookAtCheckPoint : public engine::Component {
public:
    bool check = false;
    float lerpSpeed = 100.f;

    // The route's own state.
    int levelPrefs = 0;
    engine::Ref<engine::Transform> activeCheckPoint;
    int count = 0;  // checkpoints passed in this run
    bool isGameCompleted = false;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void showNext();
};

}  // namespace game
