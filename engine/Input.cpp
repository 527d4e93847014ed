/*
 * Translates between keys and their names, and stores the input state that backends write and the
 * game reads. Axes and held keys persist until changed or released, whereas pointer events wait in
 * a queue that is emptied when taken.
 */
#include "engine/Input.h"

#include <array>
#include <utility>

namespace engine {

namespace {
struct KeyNameEntry {
    Key key;
    const char* name;
};
// Holds only the names that cannot be computed; letters and digits are derived from their place in
// the enum.
constexpr std::array kKeyNames{
    KeyNameEntry{Key::Escape, "Escape"},     KeyNameEntry{Key::Space, "Space"},
    KeyNameEntry{Key::Return, "Return"},     KeyNameEntry{Key::Backspace, "Backspace"},
    KeyNameEntry{Key::Tab, "Tab"},           KeyNameEntry{Key::Up, "Up"},
    KeyNameEntry{Key::Down, "Down"},         KeyNameEntry{Key::Left, "Left"},
    KeyNameEntry{Key::Right, "Right"},       KeyNameEntry{Key::LeftShift, "LeftShift"},
    KeyNameEntry{Key::LeftControl, "LeftControl"},
    KeyNameEntry{Key::F1, "F1"},   KeyNameEntry{Key::F2, "F2"},   KeyNameEntry{Key::F3, "F3"},
    KeyNameEntry{Key::F4, "F4"},   KeyNameEntry{Key::F5, "F5"},   KeyNameEntry{Key::F6, "F6"},
    KeyNameEntry{Key::F7, "F7"},   KeyNameEntry{Key::F8, "F8"},   KeyNameEntry{Key::F9, "F9"},
    KeyNameEntry{Key::F10, "F10"}, KeyNameEntry{Key::F11, "F11"}, KeyNameEntry{Key::F12, "F12"},
};
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    // A one-way alias: keyName gives "Escape" for this key.
    if (name == "Back") return Key::Escape;
    for (const auto& e : kKeyNames)
        if (name == e.name) return e.key;
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // Needs A to Z to stay consecutive in Key: 'c' becomes 'C', which is Key::A + 2. Digits
        // rely on the same rule from Num0.
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    }
    return std::nullopt;
}

std::string keyName(Key k) {
    for (const auto& e : kKeyNames)
        if (e.key == k) return e.name;
    const int i = static_cast<int>(k);
    if (i >= static_cast<int>(Key::A) && i <= static_cast<int>(Key::Z))
        return std::string(1, static_cast<char>('A' + i - static_cast<int>(Key::A)));
    if (i >= static_cast<int>(Key::Num0) && i <= static_cast<int>(Key::Num9))
        return std::string(1, static_cast<char>('0' + i - static_cast<int>(Key::Num0)));
    return "?";
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.f : it->second;
}

void Input::setAxis(std::string_view name, float value) {
    // Mouse axes keep their full value, while others are limited to -1..1: 1.5 is stored as 1 for
    // "Horizontal" but stays 1.5 for "Mouse X".
    if (value > 1.f && name != kMouseX && name != kMouseY) value = 1.f;
    if (value < -1.f && name != kMouseX && name != kMouseY) value = -1.f;
    axes_[std::string(name)] = value;
}

void Input::setKey(Key k, bool down) {
    if (down)
        held_.insert(k);
    else
        held_.erase(k);
}

// Queued pointer events are kept; only axes and held keys are reset.
void Input::releaseAll() {
    axes_.clear();
    held_.clear();
}

// The exchange leaves an empty queue, so events queued while these are handled wait for the next
// call.
std::vector<PointerEvent> Input::takePointerEvents() { return std::exchange(pending_, {}); }

}  // namespace engine
