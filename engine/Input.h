#pragma once
// Input as the game sees it: named axes, held keys and pointer events.
// Backends (SDL, the scenario runner) fill it; components read it.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Key {
    Escape,  // also the platform's back key
    Space,
    Return,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    LeftControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
};

std::optional<Key> keyFromName(std::string_view name);
std::string keyName(Key k);

enum class PointerPhase { Tap, DragBegin, Drag, DragEnd };

struct PointerEvent {
    PointerPhase phase;
    Vec2 position;  // screen pixels, origin at the bottom left
    Vec2 delta;     // movement since the previous drag event, pixels
};

class Input {
public:
    static constexpr const char* kHorizontal = "Horizontal";
    static constexpr const char* kVertical = "Vertical";
    static constexpr const char* kMouseX = "Mouse X";
    static constexpr const char* kMouseY = "Mouse Y";

    float axis(std::string_view name) const;
    bool keyHeld(Key k) const { return held_.count(k) > 0; }

    // Backend side.
    void setAxis(std::string_view name, float value);
    void setKey(Key k, bool down);
    void releaseAll();
    void queuePointer(const PointerEvent& e) { pending_.push_back(e); }
    // The engine takes the queued pointer events in its input phase.
    std::vector<PointerEvent> takePointerEvents();

private:
    std::unordered_map<std::string, float> axes_;
    std::unordered_set<Key> held_;
    std::vector<PointerEvent> pending_;
};

}  // namespace engine
