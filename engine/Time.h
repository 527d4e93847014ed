#pragma once
// The engine's clocks. Frame time = real frame time (clamped to 1/3 s) x time scale;
// game time sums scaled frame times; real time since start-up is unscaled.
// Physics steps are 0.02 s of game time; inside one, frame time reads the step.

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kPhysicsStep = 0.02f;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    // Frame time as a component sees it (the step length inside a physics step).
    float frameTime() const { return inPhysicsStep_ ? kPhysicsStep : frameTime_; }
    float unscaledFrameTime() const { return unscaledFrameTime_; }
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.f ? 0.f : s; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Engine side.
    void beginFrame(double realDelta) {
        ++frameCount_;
        inFrame_ = true;
        realTime_ += realDelta;
        unscaledFrameTime_ = static_cast<float>(realDelta < kMaxFrameTime ? realDelta : kMaxFrameTime);
        frameTime_ = unscaledFrameTime_ * timeScale_;
        gameTime_ += frameTime_;
    }
    void setInPhysicsStep(bool v) { inPhysicsStep_ = v; }
    void endFrame() { inFrame_ = false; }
    // The frame that is running, or (between frames) the one about to run.
    std::int64_t currentFrame() const { return inFrame_ ? frameCount_ : frameCount_ + 1; }

private:
    float frameTime_ = 0.f;
    float unscaledFrameTime_ = 0.f;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    float timeScale_ = 1.f;
    std::int64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    bool inFrame_ = false;
};

}  // namespace engine
