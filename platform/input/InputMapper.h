#pragma once
// The desktop's input, without SDL: keys, gamepads and pointers in, the engine's
// input out. "Horizontal" and "Vertical" come from the arrows and WASD (ramping
// up and back over a short time, snapping through zero on a reversal), the left
// stick (with a dead zone) and the triggers, and the on-screen AxisButtons that
// pointers hold. A press that moves past a few pixels becomes a drag (and the
// drag's movement gives "Mouse X" and "Mouse Y"); one that does not is a tap.
// Taps and drags go to an interceptor first (the ad overlay), then to the engine.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Input.h"

namespace engine {
class Engine;
class Component;
}  // namespace engine

namespace platform::input {

class AxisButton;

struct InputSettings {
    float deadZone = 0.15f;       // of the stick's travel; clamped to 0..0.95
    float rampPerSecond = 5.f;    // how fast a key moves its axis
    float dragThreshold = 8.f;    // window units of movement before a press becomes a drag
    float mouseAxisScale = 0.1f;  // "Mouse X" per window unit of drag in a frame
    float pixelsPerUnit = 1.f;    // screen pixels per window unit (HiDPI)
};

// Stick dead zone: radial, with the rest of the travel stretched back to 0..1.
engine::Vec2 applyDeadZone(engine::Vec2 stick, float deadZone);

class InputMapper {
public:
    static constexpr int kMouse = -1;  // the pointer id of the mouse; touches use their finger ids

    explicit InputMapper(engine::Engine& engine, InputSettings settings = {});

    const InputSettings& settings() const { return settings_; }
    void setSettings(const InputSettings& s);

    // Returns true when it takes the event (the game then does not see it).
    using PointerInterceptor = std::function<bool(const engine::PointerEvent&)>;
    using KeyInterceptor = std::function<bool(engine::Key)>;
    void setInterceptors(PointerInterceptor pointer, KeyInterceptor key) {
        pointerInterceptor_ = std::move(pointer);
        keyInterceptor_ = std::move(key);
    }

    void key(engine::Key k, bool down);
    // A pad's left stick (y up) and triggers (0..1) and its held buttons as keys.
    void pad(int id, float stickX, float stickY, float leftTrigger, float rightTrigger);
    void padKey(int id, engine::Key k, bool down);
    void padGone(int id);

    // Pointer positions in screen pixels, origin at the bottom left.
    void press(int id, engine::Vec2 pixel);
    void move(int id, engine::Vec2 pixel);
    void release(int id, engine::Vec2 pixel);
    // The window lost focus: keys and pads let go, drags end, nothing is tapped.
    void releaseAll();

    // Once a frame, before the engine's frame: ramps the axes and sets them.
    void update(float dt);

    // Buttons, toggles and held controls under pointers that are down, for their pressed look.
    std::vector<const engine::Component*> pressed() const;
    float keyAxis(const char* axis) const;

private:
    struct Pointer {
        engine::Vec2 start, last;
        bool dragging = false;
        bool intercepted = false;                // the overlay took its press
        engine::Ref<engine::Component> control;  // a held AxisButton
    };
    struct Pad {
        engine::Vec2 stick{0.f};
        float leftTrigger = 0.f, rightTrigger = 0.f;
        std::set<engine::Key> keys;
    };
    void send(const engine::PointerEvent& e, Pointer& p);
    bool held(engine::Key k) const;
    void refreshKey(engine::Key k);
    AxisButton* controlAt(engine::Vec2 pixel) const;

    engine::Engine& engine_;
    InputSettings settings_;
    PointerInterceptor pointerInterceptor_;
    KeyInterceptor keyInterceptor_;
    std::set<engine::Key> keyboard_;
    std::map<int, Pad> pads_;
    std::map<int, Pointer> pointers_;
    std::optional<int> dragOwner_;             // the one pointer whose drag the engine follows
    engine::Vec2 dragMotion_{0.f};             // this frame's drag, in window units
    float horizontal_ = 0.f, vertical_ = 0.f;  // the keys' ramped share
    std::set<std::string> otherAxes_;          // axes of held controls besides the two driving ones
};

}  // namespace platform::input
