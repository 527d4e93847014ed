/*
 * Turns contacts with tagged props into score. Trigger contacts and solid collisions each pass
 * through a chain of tag checks; a match shows a feedback object, clears the prop's tag, adds
 * points and starts a one-second timer that hides the feedback again. Football and card triggers
 * also let bodies fall, the card one through the list that start() gathers. Both paths share the
 * score and the three feedback objects.
 */
#include "game/vehicle/GetPoints.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Tags.h"
#include "game/vehicle/PropTypes.h"

namespace game {

engine::Ref<GetPoints> GetPoints::instance;

namespace {

void show(const engine::Ref<engine::Object>& feedback) {
    if (feedback) feedback->setActive(true);
}

void hide(const engine::Ref<engine::Object>& feedback) {
    if (feedback) feedback->setActive(false);
}

// Clearing isKinematic hands the body over to the physics simulation. A prop without a body is
// only reported, and the caller still scores it.
void release(engine::Component& rule, engine::Object& prop) {
    if (auto* body = prop.getComponent<engine::Rigidbody>())
        body->isKinematic = false;
    else
        reportMissingBody(rule, "GetPoints", prop);
}

}  // namespace

void GetPoints::awake() { instance = this; }

void GetPoints::start() {
    // Emptied first so that a repeated start() cannot list a card twice.
    footballs.clear();
    for (engine::Object* o : world().findAllWithTag(tags::kCards)) footballs.emplace_back(o);
}

void GetPoints::onTriggerEnter(engine::Collider& other) {
    engine::Object& o = other.object();
    if (o.compareTag(tags::kFootball)) {
        show(foot);
        release(*this, o);
        o.setTag(tags::kUntagged);
        score += 10;
        startRoutine(feedbackTimer());
    }
    if (o.compareTag(tags::kCard)) {
        show(foot);
        o.setTag(tags::kUntagged);
        // Every card collected at the start falls, the ones already touched too.
        for (const auto& card : footballs)
            if (card) release(*this, *card);
        score += 10;
        startRoutine(feedbackTimer());
    }
    // Touching one of these scores but does not release it; that waits for a kCard trigger.
    if (o.compareTag(tags::kCards)) {
        show(foot);
        o.setTag(tags::kUntagged);
        score += 10;
        startRoutine(feedbackTimer());
    }
}

// Common ending of the collision rules, apart from the target's. Unlike the football and card
// trigger rules it leaves the prop's body as it is.
void GetPoints::scoreHit(engine::Object& prop, const engine::Ref<engine::Object>& feedback, int points) {
    show(feedback);
    prop.setTag(tags::kUntagged);
    score += points;
    startRoutine(feedbackTimer());
}

void GetPoints::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.object) return;
    engine::Object& o = *collision.object;
    if (o.compareTag(tags::kFootball)) scoreHit(o, foot, 10);
    if (o.compareTag(tags::kBottle)) scoreHit(o, tri, 20);
    if (o.compareTag(tags::kVlc)) scoreHit(o, vlc, 20);
    if (o.compareTag(tags::kBox)) scoreHit(o, tri, 20);
    if (o.compareTag(tags::kTarget)) {
        show(tri);
        o.setActive(false);
        // Without a prefab the target still disappears and scores; just the burst is left out.
        if (prefab) {
            // The burst keeps the template's own rotation; only its position follows the target.
            prefab->position = o.transform().position();
            engine().instantiate(prefab);
        }
        o.setTag(tags::kUntagged);
        score += 20;
        startRoutine(feedbackTimer());
    }
    if (o.compareTag(tags::kPipe)) scoreHit(o, tri, 20);
}

// Each hit starts its own timer; the first to end hides every feedback object,
// also one that a later hit has just shown.
engine::Routine GetPoints::feedbackTimer() {
    // With hits at 0 s and 0.6 s, the first timer ends at 1 s, so the second feedback is visible
    // for 0.4 s.
    co_await engine::WaitSeconds{1};
    hide(foot);
    hide(tri);
    hide(vlc);
}

}  // namespace game
