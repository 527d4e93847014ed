#pragma once
// SDL events into the input mapper: keys by their place on the keyboard (WASD
// wherever the layout puts its letters), the mouse and touches in screen pixels,
// and gamepads through SDL's game-controller API: the left stick and the
// triggers drive, the d-pad works as the arrows, A is Return, B and Back are
// the back key (Escape), X is Space and Start is P (the pause shortcut).

#include <map>
#include <optional>

#include <SDL2/SDL.h>

#include "engine/Input.h"
#include "platform/input/InputMapper.h"

namespace engine {
class Log;
}

namespace platform::input {

std::optional<engine::Key> keyFromScancode(SDL_Scancode code);
std::optional<engine::Key> keyFromPadButton(SDL_GameControllerButton button);

class SdlInput {
public:
    // The window's id (SDL_GetWindowID) and its size function for touch and mouse coordinates.
    SdlInput(InputMapper& mapper, SDL_Window* window, engine::Log& log);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Returns whether the event was input (and so used).
    bool handle(const SDL_Event& event);
    std::size_t padCount() const { return pads_.size(); }

private:
    engine::Vec2 fromWindow(int x, int y) const;
    engine::Vec2 fromTouch(float x, float y) const;
    void openPad(int deviceIndex);
    void readPad(SDL_JoystickID id);

    InputMapper& mapper_;
    SDL_Window* window_;
    engine::Log& log_;
    bool padsAvailable_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace platform::input
