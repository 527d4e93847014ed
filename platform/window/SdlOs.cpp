/*
 * Records each requested address before handing it to SDL, and logs a warning when SDL refuses.
 */
#include "platform/window/SdlOs.h"

#include <SDL2/SDL.h>

#include "engine/Engine.h"

namespace platform::window {

void SdlOs::launch(const std::string& url) {
    opened_.push_back(url);
    if (SDL_OpenURL(url.c_str()) != 0) engine_.log().warn("cannot open \"" + url + "\": " + SDL_GetError());
}

}  // namespace platform::window
