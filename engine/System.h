#pragma once
// A subsystem the engine drives each frame (physics, UI input, audio, rendering).
// Backends implement the parts they need.

#include "engine/Input.h"

namespace engine {

class System {
public:
    virtual ~System() = default;
    // Input phase: the first system that takes a pointer event consumes it.
    virtual bool pointer(const PointerEvent& event) { return false; }
    // Each physics step, after the components' physics step: simulate, then report contacts.
    virtual void physicsStep(float dt) {}
    virtual void render() {}
    virtual void endFrame() {}
    // A scene load replaced the scene objects.
    virtual void sceneLoaded() {}
};

}  // namespace engine
