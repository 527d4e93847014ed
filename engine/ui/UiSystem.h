#pragma once
// The UI input system: pointer events from the backend (or a scenario) go to the
// topmost active raycast-target widget under them, in draw order (canvases by
// sort order, then hierarchy order; within a canvas, later siblings and children
// on top), and from there to the nearest handler on it or its ancestors. A tap
// that hits no widget is cast as a ray from the main camera into the scene and
// delivered as a tap to the first object hit. Layouts follow screen resizes.

#include <array>
#include <string>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/System.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Engine;
class Object;
class Component;
class RectTransform;

class UiSystem : public System {
public:
    explicit UiSystem(Engine& engine);
    // The engine's UI system; one is installed when none is yet.
    static UiSystem& of(Engine& engine);

    bool pointer(const PointerEvent& event) override;
    void render() override { followScreen(); }

    // The topmost active raycast-target widget at a screen point, or nullptr.
    Object* widgetAt(const Vec2& pixel);
    // The nearest active and enabled handler of `kind` on `widget` or its ancestors.
    Component* handlerFor(Object* widget, PointerEventKind kind) const;
    // A widget's corners on the screen (bottom left, top left, top right, bottom
    // right); false when it is on no active canvas.
    bool screenCorners(const RectTransform& rect, std::array<Vec2, 4>& out) const;

    // Whether a tap at the centre of `handler`'s rectangle would reach it.
    struct TapCheck {
        bool onCanvas = false;  // false: no rectangle on an active canvas, so no screen position
        bool reaches = false;
        Vec2 point{0.f};
        std::string blocker;  // what takes the tap instead, for messages
    };
    TapCheck checkTap(Component& handler);

    // A tap as the player makes it. Returns whether a widget or a scene object took it.
    bool tap(const Vec2& pixel);

    // Lays every canvas out again.
    void relayout();

private:
    void followScreen();
    void send(Component* handler, PointerEventKind kind, const PointerEvent& event);

    Engine& engine_;
    std::uint64_t screenVersion_ = 0;
    Ref<Component> dragTarget_;
    Ref<Component> pressTarget_;
    bool dragOnUi_ = false;
};

}  // namespace engine
