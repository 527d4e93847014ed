#pragma once
// Drives the player's vehicle the way a player would, through the same input
// axes: along the line from the checkpoint it passed last to the next active
// one, then to the finish, steering for a point a little ahead on that line so
// that it comes back onto it after a wide turn (narrow bridges lie on those
// lines); braking ahead of a checkpoint where the course turns sharply (it knows
// the route as a player who has seen the course does), easing off in turns,
// backing out when stuck, and pressing the lift button as a player could (at
// most once every 5 s, and only after 2 s without progress). It never moves the
// vehicle itself. Bots, demos and course tests use it.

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
    float lookAhead = 20.f;      // metres along the line to the point it steers for, at the least
    float lookAheadTime = 1.6f;  // seconds of the present speed, when that is further
    float steerDamping = 0.35f;  // seconds: degrees per (degree per second) of turning held against
    float braking = 6.f;         // m/s² it counts on when slowing for a turn

private:
    engine::Object* vehicle() const;
    engine::Object* target() const;
    // The course's turn, in degrees, at `goal` on the way from `from`: 0 when it
    // is not on the level's route or nothing follows it.
    float turnAt(const engine::Object& goal, const engine::Vec3& from) const;
    void release();
    void pressLift();

    engine::Engine& engine_;
    bool enabled_ = false;
    engine::Ref<engine::Object> lastTarget_;
    mutable engine::Ref<engine::Object> vehicle_;
    mutable engine::Ref<engine::Object> target_;
    engine::Vec3 legFrom_{0.f};  // where the present line starts: the goal passed last, or the start
    float bestDistance_ = 0.f;
    double lastProgress_ = 0.0;
    double lastLift_ = -1e9;
    double reverseUntil_ = -1.0;
    double uprightLostSince_ = -1.0;
    int lifts_ = 0;
};

}  // namespace game
