#pragma once
// On each player vehicle: turns trigger entries into the events of a run.
// Checkpoints and balls score, the finish holds the vehicle still after a second
// and completes the run seven seconds after the crossing, "Fail" volumes crash
// the run, and the balloon triggers "c1b1" to "c5b5" show the matching balloon.
//
// Its waits are scaled seconds, so a pause holds the finish back too.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/audio/AudioSource.h"

namespace game {

class HudCameraScript;

class checkp : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> particls;  // hit effects, one shown per ball
    engine::Ref<engine::AudioSource> ballhit;
    engine::Ref<engine::AudioSource> checkpoint;

    // The handler's own state. The effect and the ball are single slots: each hit
    // overwrites them, and the half-second routines act on what they hold then.
    int levelPrefs = 0;
    engine::Ref<engine::Object> currtparticle;
    int index = 0;
    int count = 0;
    engine::Ref<engine::Object> des;
    engine::Ref<engine::Object> carr;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void waittorig();

private:
    engine::Routine waitfor();
    engine::Routine waitparticl();
    engine::Routine wait();
    HudCameraScript* controller(const char* step);
    void showBalloon(std::size_t entry);
    void missing(const std::string& what);
};

}  // namespace game
