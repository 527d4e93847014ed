#pragma once
// Drives the player's vehicle the way a player would, through the same input
// axes: towards the next active checkpoint, then the finish; easing off and
// braking for turns, backing out when stuck, and pressing the lift button as a
// player could (at most once every 5 s, and only after 2 s without progress).
// It never moves the vehicle itself. Bots, demos and course tests use it.

#include <optional>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/System.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class Autopilot : public engine::System {
public:
    explicit Autopilot(engine::Engine& engine) : engine_(engine) {}

    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    int lifts() const { return lifts_; }

    // Reads the course after every frame and holds the axes for the next one.
    void endFrame() override;
    void sceneLoaded() override;

    // Tuning.
    float cruiseSpeed = 26.f;    // m/s on a straight
    float cornerSpeed = 9.f;     // m/s through a sharp turn
    float fullLockAngle = 28.f;  // degrees off the target that ask for full steering

private:
    engine::Object* vehicle() const;
    engine::Object* target() const;
    void release();
    void pressLift();

    engine::Engine& engine_;
    bool enabled_ = false;
    engine::Ref<engine::Object> lastTarget_;
    float bestDistance_ = 0.f;
    double lastProgress_ = 0.0;
    double lastLift_ = -1e9;
    double reverseUntil_ = -1.0;
    double uprightLostSince_ = -1.0;
    int lifts_ = 0;
};

}  // namespace game
