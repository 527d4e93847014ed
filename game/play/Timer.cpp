#include "game/play/Timer.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "game/core/Keys.h"

namespace game {

void Timer::start() {
    delay = 1.f;
    trigerTimer = 600.f;
    triger = false;
    remaningTime = prefs().getFloat(keys::kRemainingTime);
    if (!std::isfinite(remaningTime)) {
        // It would never reach 0: treat it as no count at all.
        log().warn("Timer on '" + object().name() + "': \"RemaningTime\" = " +
                   std::to_string(remaningTime) + " is not a number of seconds; counting from 0");
        remaningTime = 0.f;
    }
}

void Timer::update() {
    if (remaningTime <= 0.f) {
        triger = true;
        remaningTime = trigerTimer;  // not stored: the stored count stays at 0
    }
    const float now = static_cast<float>(time().gameTime());
    if (now > nextUsage && !triger) {
        nextUsage = now + delay;
        remaningTime -= 1.f;
        prefs().setFloat(keys::kRemainingTime, remaningTime);
    }
}

void Timer::showCounter() {
    // Plain decimals, never an exponent, however long the game has run.
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, nextUsage, std::chars_format::fixed).ptr;
    log().write("Current Timer = " + std::string(digits, end));
}

}  // namespace game
