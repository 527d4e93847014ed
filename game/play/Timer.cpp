#include "game/play/Timer.h"

#include <sstream>

#include "engine/Engine.h"
#include "game/core/Keys.h"

namespace game {

void Timer::start() {
    delay = 1.f;
    trigerTimer = 600.f;
    triger = false;
    remaningTime = prefs().getFloat(keys::kRemainingTime);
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
    std::ostringstream s;
    s << "Current Timer = " << nextUsage;
    log().write(s.str());
}

}  // namespace game
