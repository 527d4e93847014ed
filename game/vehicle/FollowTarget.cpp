/*
 * Keeps its object pointed at the end point: start() picks the target once and update() turns to
 * it every frame.
 */
#include "game/vehicle/FollowTarget.h"

#include "engine/Engine.h"
#include "game/core/Tags.h"

namespace game {

void FollowTarget::start() {
    // An end point found here replaces any target the scene set.
    if (engine::Object* end = world().findWithTag(tags::kEndPoint)) {
        target = &end->transform();
        return;
    }
    log().write("FollowTarget on '" + object().name() + "': no active object tagged \"" + tags::kEndPoint +
                "\"; it " + (target ? "keeps the target the scene set" : "points nowhere"));
}

void FollowTarget::update() {
    if (target) transform().lookAt(target->position(), engine::kUp);
}

}  // namespace game
