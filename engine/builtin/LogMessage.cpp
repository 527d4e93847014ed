/*
 * Writes the text at start, or schedules Write by name for a positive delay.
 */
#include "engine/builtin/LogMessage.h"

#include "engine/Engine.h"

namespace engine {

void LogMessage::start() {
    if (delay > 0.f)
        invoke("Write", delay);
    else
        Write();
}

void LogMessage::Write() { log().write(text); }

}  // namespace engine
