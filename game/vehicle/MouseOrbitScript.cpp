/*
 * Keeps the orbit as a yaw and a pitch angle, rebuilds a goal rotation and position from them each
 * frame, and eases the transform towards both. The event trigger's callbacks just switch the drag
 * flag; while it is set, update() reads the mouse axes itself.
 */
#include "game/vehicle/MouseOrbitScript.h"

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventTrigger.h"

namespace game {

using engine::Vec3;

void MouseOrbitScript::start() {
    const Vec3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;

    if (auto* trigger = world().findComponent<engine::EventTrigger>()) {
        // Owned by this component, so the trigger stops calling them once it is gone.
        trigger->addEntry(
            engine::PointerEventKind::Drag, [this](const engine::PointerEventData&) { OnPointerDrag(); }, this);
        trigger->addEntry(
            engine::PointerEventKind::EndDrag, [this](const engine::PointerEventData&) { OnEndDrag(); }, this);
    } else {
        log().write("MouseOrbitScript on '" + object().name() +
                    "': no EventTrigger in the loaded scenes; the orbit does not follow drags");
    }

    cam = object().getComponent<engine::Camera>();
    if (auto* body = object().getComponent<engine::Rigidbody>()) body->freezeRotation = true;
    engine().time().setTimeScale(1.f);
}

void MouseOrbitScript::update() {
    if (!target) return;
    if (!isDrag) {
        x += kSelfTurn;
    } else {
        x += input().axis(engine::Input::kMouseX) * xSpeed * kDragScale;
        y -= input().axis(engine::Input::kMouseY) * ySpeed * kDragScale;
    }
    float p = y;
    // A pitch of -365 becomes -5, which the default limits of -20..80 let through; without the
    // wrap it would be clamped to -20.
    if (p < -360.f) p += 360.f;
    if (p > 360.f) p -= 360.f;
    y = engine::clampf(p, yMinLimit, yMaxLimit);

    rotation = engine::fromEuler(Vec3(y, x, 0.f));
    position = rotation * Vec3(0.f, 0.f, -distance) + target->position();

    // At 60 frames per second the default speed closes 15 / 60 = 0.25 of the gap per frame. The
    // clamp keeps a long frame from overshooting the goal.
    const float f = engine::clamp01(lerpSpeed * time().frameTime());
    transform().setRotation(engine::nlerp(transform().rotation(), rotation, f));
    const Vec3 here = transform().position();
    transform().setPosition(here + (position - here) * f);
}

void MouseOrbitScript::OnPointerDrag() {
    log().write("Drag");
    isDrag = true;
}

void MouseOrbitScript::OnEndDrag() { isDrag = false; }

}  // namespace game
