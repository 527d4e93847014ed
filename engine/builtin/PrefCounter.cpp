/*
 * Reads the preference, stores it plus one and logs the result; an empty key does nothing.
 */
#include "engine/builtin/PrefCounter.h"

#include "engine/Engine.h"

namespace engine {

void PrefCounter::start() {
    if (countStarts) Increment();
}

void PrefCounter::Increment() {
    if (key.empty()) return;
    const int v = prefs().getInt(key) + 1;
    prefs().setInt(key, v);
    log().write(key + " = " + std::to_string(v));
}

}  // namespace engine
