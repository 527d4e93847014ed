#include "game/play/PlayTypes.h"

#include "engine/Reflection.h"
#include "game/play/Timer.h"

namespace game {

void registerPlayTypes(engine::TypeRegistry& r) {
    r.component<Timer>("Timer")
        .field("trigerTimer", &Timer::trigerTimer)
        .field("triger", &Timer::triger)
        .field("remaningTime", &Timer::remaningTime)
        .field("nextUsage", &Timer::nextUsage)
        .field("delay", &Timer::delay)
        .op("showCounter", &Timer::showCounter);
}

}  // namespace game
