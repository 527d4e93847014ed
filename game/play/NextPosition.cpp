/*
 * Hides the waypoint's own object, not the one that entered, then raises a stored count that
 * starts at 0 and stops at INT_MAX.
 */
#include "game/play/NextPosition.h"

#include <climits>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "game/core/Keys.h"

namespace game {

void NextPosition::onTriggerEnter(engine::Collider&) {
    log().write("Trigger Entered");
    object().setActive(false);
    const int passed = prefs().getInt(keys::kNextTarget, 0);
    if (passed < INT_MAX) prefs().setInt(keys::kNextTarget, passed + 1);  // a full count stays full
}

}  // namespace game
