/*
 * Merges keyboard, pads and pointers into one engine input. Key events that are not intercepted
 * change the per-device key sets and reach the engine at once, while sticks, triggers and held
 * controls are stored until update() sums them into axes once a frame. A pointer goes from press()
 * through move() to release() and ends as a held control, a drag or a tap. One pointer at a time
 * owns the drag, and its movement gathers in dragMotion_ until update() spends it.
 */
#include "platform/input/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "platform/input/InputControls.h"

namespace platform::input {

using engine::Key;
using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec2;

namespace {

// Moves `value` towards `target` at `rate` per second, jumping to zero first on a reversal.
float ramp(float value, float target, float rate, float dt) {
    // From 0.6 towards -1 at rate 5 and dt 0.02 the result is -0.1; without the jump it would be
    // 0.5.
    if (target != 0.f && value != 0.f && (target > 0.f) != (value > 0.f)) value = 0.f;
    const float step = rate * dt;
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

float stretch(float v, float deadZone) {
    const float a = std::fabs(v);
    if (a <= deadZone) return 0.f;
    return std::copysign(std::min((a - deadZone) / (1.f - deadZone), 1.f), v);
}

}  // namespace

Vec2 applyDeadZone(Vec2 stick, float deadZone) {
    const float m = glm::length(stick);
    if (!(m > deadZone)) return Vec2(0.f);  // also catches NaN from a bad driver
    // With a zone of 0.15 a length of 0.575 becomes 0.5, so output starts from 0 at the edge
    // instead of jumping. Dividing by m below keeps the direction.
    const float scaled = std::min((m - deadZone) / (1.f - deadZone), 1.f);
    return stick * (scaled / m);
}

InputMapper::InputMapper(engine::Engine& engine, InputSettings settings) : engine_(engine) {
    setSettings(settings);
}

void InputMapper::setSettings(const InputSettings& s) {
    settings_ = s;
    // The 0.95 cap keeps the divisor 1 - deadZone above zero; NaN is tested first because
    // std::clamp would let it through.
    settings_.deadZone = std::isfinite(s.deadZone) ? std::clamp(s.deadZone, 0.f, 0.95f) : 0.15f;
    settings_.pixelsPerUnit = s.pixelsPerUnit > 0.f ? s.pixelsPerUnit : 1.f;
}

bool InputMapper::held(Key k) const {
    if (keyboard_.count(k)) return true;
    for (const auto& [id, p] : pads_)
        if (p.keys.count(k)) return true;
    return false;
}

void InputMapper::refreshKey(Key k) {
    // Reports the state across all devices, not the event: letting go of Up on the keyboard leaves
    // it down while a pad still holds it.
    engine_.input().setKey(k, held(k));
}

void InputMapper::key(Key k, bool down) {
    // Only a press that takes the key from up to down is offered. One that is taken is not stored,
    // so its later release changes nothing.
    if (down && !held(k) && keyInterceptor_ && keyInterceptor_(k)) return;
    if (down)
        keyboard_.insert(k);
    else
        keyboard_.erase(k);
    refreshKey(k);
}

void InputMapper::padKey(int id, Key k, bool down) {
    if (down && !held(k) && keyInterceptor_ && keyInterceptor_(k)) return;
    auto& keys = pads_[id].keys;
    if (down)
        keys.insert(k);
    else
        keys.erase(k);
    refreshKey(k);
}

void InputMapper::pad(int id, float stickX, float stickY, float leftTrigger, float rightTrigger) {
    Pad& p = pads_[id];
    p.stick = applyDeadZone({stickX, stickY}, settings_.deadZone);
    p.leftTrigger = stretch(std::clamp(leftTrigger, 0.f, 1.f), settings_.deadZone);
    p.rightTrigger = stretch(std::clamp(rightTrigger, 0.f, 1.f), settings_.deadZone);
}

void InputMapper::padGone(int id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // Copied because the erase destroys the set, and the refresh must come after it or held()
    // would still find this pad.
    const std::set<Key> keys = it->second.keys;
    pads_.erase(it);
    for (Key k : keys) refreshKey(k);
}

AxisButton* InputMapper::controlAt(Vec2 pixel) const {
    auto* ui = engine_.system<engine::UiSystem>();
    if (!ui) return nullptr;
    for (engine::Object* o = ui->widgetAt(pixel); o; o = o->parent())
        if (auto* a = o->getComponent<AxisButton>(); a && a->isActiveAndEnabled()) return a;
    return nullptr;
}

void InputMapper::send(const PointerEvent& e, Pointer& p) {
    // The answer given at a Tap or DragBegin stays in the pointer, so the DragEnd of a taken drag
    // is kept from the engine too.
    if (e.phase == PointerPhase::Tap || e.phase == PointerPhase::DragBegin)
        p.intercepted = pointerInterceptor_ && pointerInterceptor_(e);
    if (p.intercepted) return;
    engine_.input().queuePointer(e);
}

void InputMapper::press(int id, Vec2 pixel) {
    Pointer p;
    p.start = p.last = pixel;
    // A press on a held control drives its axis and is not a tap or a drag, unless an ad is up.
    if (AxisButton* a = controlAt(pixel)) {
        if (!(pointerInterceptor_ && pointerInterceptor_(PointerEvent{PointerPhase::DragBegin, pixel, Vec2(0.f)})))
            p.control = a;
        else
            p.intercepted = true;
    }
    pointers_[id] = p;
}

void InputMapper::move(int id, Vec2 pixel) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    if (p.control || p.intercepted) {
        p.last = pixel;
        return;
    }
    const float threshold = settings_.dragThreshold * settings_.pixelsPerUnit;
    if (!p.dragging) {
        // Measured from the start, so slow movement adds up: with a threshold of 8 and 2 pixels
        // per unit, a drag needs more than 16 pixels.
        if (glm::length(pixel - p.start) <= threshold) return;
        p.dragging = true;
        if (dragOwner_) return;  // another finger already drags; this one only moves
        dragOwner_ = id;
        send({PointerPhase::DragBegin, p.start, Vec2(0.f)}, p);
        // A taken drag keeps its ownership, so no other finger can begin one until this one is
        // released.
        if (p.intercepted) return;
    }
    if (dragOwner_ != id) {
        p.last = pixel;
        return;
    }
    // On the first drag move last is still the press position, so the delta covers the whole
    // distance travelled since the press.
    const Vec2 delta = pixel - p.last;
    p.last = pixel;
    dragMotion_ += delta / settings_.pixelsPerUnit;
    send({PointerPhase::Drag, pixel, delta}, p);
}

void InputMapper::release(int id, Vec2 pixel) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    pointers_.erase(it);
    if (p.control || (p.intercepted && !p.dragging)) return;
    if (!p.dragging) {
        send({PointerPhase::Tap, p.start, Vec2(0.f)}, p);
        return;
    }
    if (dragOwner_ == id) {
        dragOwner_.reset();
        send({PointerPhase::DragEnd, pixel, pixel - p.last}, p);
    }
}

void InputMapper::releaseAll() {
    for (auto& [id, p] : pointers_)
        if (dragOwner_ == id && !p.intercepted)
            engine_.input().queuePointer({PointerPhase::DragEnd, p.last, Vec2(0.f)});
    pointers_.clear();
    dragOwner_.reset();
    const std::set<Key> keys = keyboard_;
    keyboard_.clear();
    std::vector<int> ids;
    for (const auto& [id, p] : pads_) ids.push_back(id);
    for (int id : ids) padGone(id);
    // Runs last, when no device holds anything, so each key is reported up.
    for (Key k : keys) refreshKey(k);
    horizontal_ = vertical_ = 0.f;
}

float InputMapper::keyAxis(const char* axis) const {
    const bool horizontal = std::string_view(axis) == engine::Input::kHorizontal;
    const bool plus = horizontal ? held(Key::Right) || held(Key::D) : held(Key::Up) || held(Key::W);
    const bool minus = horizontal ? held(Key::Left) || held(Key::A) : held(Key::Down) || held(Key::S);
    return float(plus) - float(minus);
}

void InputMapper::update(float dt) {
    // A NaN dt would spread into the ramped values, and a long stall counts as at most one second.
    dt = std::isfinite(dt) ? std::clamp(dt, 0.f, 1.f) : 0.f;
    horizontal_ = ramp(horizontal_, keyAxis(engine::Input::kHorizontal), settings_.rampPerSecond, dt);
    vertical_ = ramp(vertical_, keyAxis(engine::Input::kVertical), settings_.rampPerSecond, dt);
    float h = horizontal_, v = vertical_;
    for (const auto& [id, p] : pads_) {
        h += p.stick.x;
        v += p.stick.y + p.rightTrigger - p.leftTrigger;
    }
    std::map<std::string, float> controls;
    for (const auto& [id, p] : pointers_)
        if (auto* a = dynamic_cast<AxisButton*>(p.control.get()); a && a->isActiveAndEnabled())
            controls[a->axis] += a->value;
    h += controls[engine::Input::kHorizontal];
    v += controls[engine::Input::kVertical];
    engine::Input& in = engine_.input();
    // Clamped only after the sum, so a full key against a full opposite stick gives 0.
    in.setAxis(engine::Input::kHorizontal, std::clamp(h, -1.f, 1.f));
    in.setAxis(engine::Input::kVertical, std::clamp(v, -1.f, 1.f));
    for (const auto& [axis, value] : controls)
        if (axis != engine::Input::kHorizontal && axis != engine::Input::kVertical) otherAxes_.insert(axis);
    // An axis once driven stays in the set, so it is put back to 0 after its control is let go.
    for (const std::string& axis : otherAxes_) {
        const auto it = controls.find(axis);
        in.setAxis(axis, it == controls.end() ? 0.f : std::clamp(it->second, -1.f, 1.f));
    }
    in.setAxis(engine::Input::kMouseX, dragMotion_.x * settings_.mouseAxisScale);
    in.setAxis(engine::Input::kMouseY, dragMotion_.y * settings_.mouseAxisScale);
    dragMotion_ = Vec2(0.f);
}

std::vector<const engine::Component*> InputMapper::pressed() const {
    std::vector<const engine::Component*> out;
    auto* ui = engine_.system<engine::UiSystem>();
    for (const auto& [id, p] : pointers_) {
        if (p.control) {
            out.push_back(p.control.get());
            continue;
        }
        // A drag will not tap on release, so its widget shows no pressed look.
        if (!ui || p.dragging || p.intercepted) continue;
        engine::Component* h = ui->handlerFor(ui->widgetAt(p.last), engine::PointerEventKind::PointerClick);
        if (dynamic_cast<engine::Button*>(h) || dynamic_cast<engine::Toggle*>(h)) out.push_back(h);
    }
    return out;
}

}  // namespace platform::input
