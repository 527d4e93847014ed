/*
 * Translates SDL events into calls on the input mapper, which holds the key, pointer and drag
 * state; here only the open gamepads are kept, by instance id. handle() is the entry: it looks up
 * keys and pad buttons, brings mouse and touch positions into one space of drawable pixels, and
 * opens or closes pads as they come and go. The mapper, window and log are not owned and must stay
 * alive while this is in use.
 */
#include "platform/input/SdlInput.h"

#include "engine/Log.h"

namespace platform::input {

using engine::Key;

std::optional<Key> keyFromScancode(SDL_Scancode c) {
    // Both enums must run in the same order without gaps: D is 3 past A in SDL's scancodes, so it
    // maps to Key::A + 3. The digit and function key ranges work alike.
    if (c >= SDL_SCANCODE_A && c <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (c - SDL_SCANCODE_A));
    if (c >= SDL_SCANCODE_1 && c <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (c - SDL_SCANCODE_1));
    if (c >= SDL_SCANCODE_F1 && c <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (c - SDL_SCANCODE_F1));
    switch (c) {
        // SDL puts 0 after 9, so it falls outside the 1 to 9 range above.
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        default:
            return std::nullopt;
    }
}

std::optional<Key> keyFromPadButton(SDL_GameControllerButton b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::Escape;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::Space;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::P;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

SdlInput::SdlInput(InputMapper& mapper, SDL_Window* window, engine::Log& log)
    : mapper_(mapper), window_(window), log_(log) {
    // A failure leaves padsAvailable_ false, so the destructor does not quit a subsystem that was
    // never started; keyboard and pointers still work.
    padsAvailable_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsAvailable_) {
        log_.warn(std::string("no gamepads: ") + SDL_GetError());
        return;
    }
    // Pads present at start come as device-added events too; opening twice is harmless.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
}

SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (padsAvailable_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::openPad(int index) {
    if (!SDL_IsGameController(index)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    if (!pad) {
        log_.warn(std::string("cannot open gamepad: ") + SDL_GetError());
        return;
    }
    // The index is only a place in the current device list and can shift; the instance id stays
    // with the pad while connected, and later events carry it.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {
        SDL_GameControllerClose(pad);  // already open: this drops the second reference
        return;
    }
    pads_[id] = pad;
}

void SdlInput::readPad(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // SDL's range is -32768 to 32767, so the lowest reading divides to just under -1 and is
    // capped.
    const auto axis = [&](SDL_GameControllerAxis a) {
        return std::max(-1.f, float(SDL_GameControllerGetAxis(it->second, a)) / 32767.f);
    };
    // SDL's stick y grows downwards; the game's "Vertical" is positive forward.
    mapper_.pad(id, axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY),
                axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
}

engine::Vec2 SdlInput::fromWindow(int x, int y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A window 800 wide with a drawable of 1600 gives sx 2; a zero size gives 1 instead of a
    // division by zero.
    const float sx = ww > 0 ? float(dw) / float(ww) : 1.f, sy = wh > 0 ? float(dh) / float(wh) : 1.f;
    // Half a unit is added to hit the middle of the window pixel, and y is flipped: at sy 2 and dh
    // 1200, y 0 becomes 1199.
    return {(float(x) + 0.5f) * sx, float(dh) - (float(y) + 0.5f) * sy};
}

engine::Vec2 SdlInput::fromTouch(float x, float y) const {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // SDL gives touches as 0 to 1 from the top left, so y 0.25 on a drawable 1000 high becomes
    // 750.
    return {x * float(dw), (1.f - y) * float(dh)};
}

bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return true;
            if (auto k = keyFromScancode(e.key.keysym.scancode)) mapper_.key(*k, e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches; the finger events below already cover
            // those, and one touch would otherwise press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            mapper_.press(InputMapper::kMouse, fromWindow(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            mapper_.release(InputMapper::kMouse, fromWindow(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            mapper_.move(InputMapper::kMouse, fromWindow(e.motion.x, e.motion.y));
            return true;
        case SDL_FINGERDOWN:
            // The mask keeps the low 30 bits, so the id fits an int and cannot be negative, which
            // keeps it apart from kMouse.
            mapper_.press(static_cast<int>(e.tfinger.fingerId & 0x3fffffff), fromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            mapper_.move(static_cast<int>(e.tfinger.fingerId & 0x3fffffff), fromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            mapper_.release(static_cast<int>(e.tfinger.fingerId & 0x3fffffff), fromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device this is a device index; the removal event carries the instance
            // id.
            openPad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            // Without this the mapper would keep the pad's last stick position and held keys.
            mapper_.padGone(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            readPad(e.caxis.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto k = keyFromPadButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                mapper_.padKey(e.cbutton.which, *k, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default:
            return false;
    }
}

}  // namespace platform::input
