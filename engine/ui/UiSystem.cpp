/*
 * Finds the widget under a pointer event and passes the event to a handler on it or above it. Hit
 * testing walks the root canvases in draw order and keeps the last match, then handlerFor climbs
 * from there, so what blocks a tap and what reacts to it can be different objects. A tap is
 * handled in one call, while a drag keeps its targets in members from DragBegin to DragEnd. Layout
 * is brought up to date with the screen before each hit test.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Raycast.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Maps world points to screen pixels through one root canvas.
struct CanvasMap {
    const Canvas* canvas = nullptr;
    Mat4 worldToCanvas{1.f};
    bool ok = false;

    // Inverts the canvas matrix once, so a walk over many widgets does not repeat it for each
    // corner. The canvas is only pointed to and must outlive the map; toScreen is meaningful only
    // while ok is true.
    explicit CanvasMap(const Canvas& c) : canvas(&c) {
        const Mat4& m = c.transform().localToWorld();
        ok = std::fabs(glm::determinant(m)) > 1e-12f;
        if (ok) worldToCanvas = glm::inverse(m);
    }
    Vec2 toScreen(const Vec3& world) const {
        const Vec3 local = Vec3(worldToCanvas * Vec4(world, 1.f));
        return canvas->canvasToScreen({local.x, local.y});
    }
    bool corners(const RectTransform& r, std::array<Vec2, 4>& out) const {
        if (!ok) return false;
        const auto w = r.worldCorners();
        for (int i = 0; i < 4; ++i) out[i] = toScreen(w[i]);
        return true;
    }
};

float cross2(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// Corners bottom left, top left, top right, bottom right: a parallelogram under any
// affine transform. A widget squashed to no area is never hit.
bool contains(const std::array<Vec2, 4>& q, const Vec2& p) {
    // Solves d = a * e1 + b * e2; the point is inside when both factors lie between 0 and 1, edges
    // included. For q[0] at the origin, e1 (100, 0), e2 (0, 50) and p (25, 25), det is 5000, a is
    // 0.25 and b is 0.5.
    const Vec2 e1 = q[3] - q[0], e2 = q[1] - q[0], d = p - q[0];
    const float det = cross2(e1, e2);
    if (std::fabs(det) < 1e-9f) return false;
    const float a = cross2(d, e2) / det, b = cross2(e1, d) / det;
    return a >= 0.f && a <= 1.f && b >= 0.f && b <= 1.f;
}

// The outermost canvas above (or on) an object: the one that maps it to the screen.
Canvas* rootCanvasOf(const Object& o) {
    // Keeps climbing after a match so that the last one found, the outermost, wins. Disabled
    // canvases count here too, so callers check the state themselves.
    Canvas* found = nullptr;
    for (const Object* p = &o; p; p = p->parent())
        if (Canvas* c = p->getComponent<Canvas>()) found = c;
    return found;
}

// A Graphic answers through its raycastTarget flag, while a handler that is not a Graphic counts
// without one. A button with a rectangle but no image can therefore be hit, and a label with the
// flag off lets the tap through to what lies beneath.
bool isRaycastTarget(const Object& o) {
    if (!o.getComponent<RectTransform>()) return false;
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* g = dynamic_cast<const Graphic*>(c.get())) {
            if (g->raycastTarget) return true;
        } else if (dynamic_cast<const PointerHandler*>(c.get())) {
            return true;
        }
    }
    return false;
}

// Draw order: parents before children, earlier siblings before later ones.
template <class F>
void walkDrawn(Object& o, F& visit) {
    if (!o.activeInHierarchy()) return;
    // A disabled canvas hides its whole subtree, including nested canvases that are enabled.
    if (const Canvas* c = o.getComponent<Canvas>(); c && !c->isActiveAndEnabled()) return;
    visit(o);
    for (std::size_t i = 0; i < o.children().size(); ++i) walkDrawn(*o.children()[i], visit);
}

std::vector<Canvas*> rootCanvases(World& world) {
    std::vector<Canvas*> roots;
    // Nested canvases are left out because the walk from their root already visits them; their own
    // sortOrder has no effect here.
    for (Canvas* c : world.findComponents<Canvas>())
        if (c->isActiveAndEnabled() && rootCanvasOf(c->object()) == c) roots.push_back(c);
    // Stable, so canvases of equal order stay in the order findComponents gave.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

std::string describePoint(const Vec2& p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) { screenVersion_ = Screen::of(engine).version(); }

UiSystem& UiSystem::of(Engine& engine) {
    if (auto* s = engine.system<UiSystem>()) return *s;
    return engine.addSystem(std::make_unique<UiSystem>(engine));
}

// Called before hit tests as well as from render, so a tap that arrives between a resize and the
// next frame meets the new layout.
void UiSystem::followScreen() {
    const Screen& s = Screen::of(engine_);
    if (s.version() == screenVersion_) return;
    screenVersion_ = s.version();
    relayout();
}

void UiSystem::relayout() {
    for (Canvas* c : engine_.world().findComponents<Canvas>(true)) RectTransform::layoutTree(c->object());
}

Object* UiSystem::widgetAt(const Vec2& pixel) {
    followScreen();
    Object* top = nullptr;
    for (Canvas* canvas : rootCanvases(engine_.world())) {
        const CanvasMap map(*canvas);
        if (!map.ok) continue;
        // Each match overwrites the one before, so what is drawn last wins: a widget on a canvas
        // of order 1 replaces one on order 0.
        auto visit = [&](Object& o) {
            if (!isRaycastTarget(o)) return;
            std::array<Vec2, 4> q;
            if (map.corners(*o.getComponent<RectTransform>(), q) && contains(q, pixel)) top = &o;
        };
        walkDrawn(canvas->object(), visit);
    }
    return top;
}

// The widget's own components come first, in their stored order, then each ancestor's. A null
// widget gives nullptr, so callers can pass a missed hit straight in.
Component* UiSystem::handlerFor(Object* widget, PointerEventKind kind) const {
    for (Object* o = widget; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->handlesPointer(kind)) return c.get();
        }
    }
    return nullptr;
}

bool UiSystem::screenCorners(const RectTransform& rect, std::array<Vec2, 4>& out) const {
    Canvas* canvas = rootCanvasOf(rect.object());
    if (!canvas || !canvas->isActiveAndEnabled()) return false;
    return CanvasMap(*canvas).corners(rect, out);
}

UiSystem::TapCheck UiSystem::checkTap(Component& handler) {
    followScreen();
    TapCheck r;
    const auto* rect = handler.object().getComponent<RectTransform>();
    const Canvas* canvas = rootCanvasOf(handler.object());
    if (!rect || !canvas) return r;
    r.onCanvas = true;
    std::array<Vec2, 4> q;
    if (!screenCorners(*rect, q)) {
        r.blocker = "its canvas is not shown";
        return r;
    }
    // The mean of a parallelogram's corners is its centre, even when the widget is rotated.
    r.point = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    const Screen& s = Screen::of(engine_);
    // The far edges are outside: on a screen 800 wide, x = 800 is already off.
    if (r.point.x < 0.f || r.point.y < 0.f || r.point.x >= float(s.width()) || r.point.y >= float(s.height())) {
        r.blocker = "off the screen at " + describePoint(r.point);
        return r;
    }
    Object* hit = widgetAt(r.point);
    if (!hit) {
        r.blocker = "no widget at " + describePoint(r.point);
        return r;
    }
    Component* h = handlerFor(hit, PointerEventKind::PointerClick);
    // Compares handlers, not widgets, so hitting a label inside a button still counts as reaching
    // the button. Another click handler found first, even on the same object, counts as a blocker.
    r.reaches = h == &handler;
    if (!r.reaches) r.blocker = "covered by '" + hit->name() + "' at " + describePoint(r.point);
    return r;
}

void UiSystem::send(Component* handler, PointerEventKind kind, const PointerEvent& event) {
    // Accepts null, so the drag phases can pass an empty Ref's pointer; a target disabled during a
    // drag simply gets nothing.
    if (!handler || !handler->isActiveAndEnabled()) return;
    if (auto* h = dynamic_cast<PointerHandler*>(handler))
        h->onPointer(PointerEventData{kind, event.position, event.delta});
}

bool UiSystem::tap(const Vec2& pixel) {
    const PointerEvent event{PointerPhase::Tap, pixel, Vec2(0.f)};
    // A hit widget uses up the tap even when nothing handles it, so a plain panel also shields the
    // scene behind it.
    if (Object* hit = widgetAt(pixel)) {
        // Each step finds its handler anew: the one before may have changed the widgets.
        const Ref<Object> widget(hit);
        for (PointerEventKind kind :
             {PointerEventKind::PointerDown, PointerEventKind::PointerUp, PointerEventKind::PointerClick}) {
            if (!widget) break;
            send(handlerFor(widget.get(), kind), kind, event);
        }
        return true;
    }
    Camera* camera = Camera::main(engine_.world());
    auto* raycaster = engine_.system<Raycaster>();
    if (!camera || !raycaster) return false;
    const Screen& s = Screen::of(engine_);
    const Ray ray = camera->screenPointToRay(pixel, {float(s.width()), float(s.height())});
    // The layer must be in both masks, so a tap cannot pick objects on layers that the camera's
    // culling mask leaves out.
    const LayerMask mask{kDefaultRaycastLayers.bits & camera->cullingMask.bits};
    const auto hit = raycaster->raycast(ray, camera->farClipPlane, mask);
    if (!hit || !hit->object || !hit->object->activeInHierarchy()) return false;
    engine_.world().tap(*hit->object);
    return true;
}

bool UiSystem::pointer(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Tap: return tap(event.position);
        case PointerPhase::DragBegin: {
            Object* hit = widgetAt(event.position);
            // Records the hit, not a handler: a drag begun on a plain panel is reported as taken
            // by the UI until it ends.
            dragOnUi_ = hit != nullptr;
            pressTarget_ = handlerFor(hit, PointerEventKind::PointerDown);
            send(pressTarget_.get(), PointerEventKind::PointerDown, event);
            // Looked up after PointerDown was sent, as that call may have enabled or disabled
            // handlers.
            dragTarget_ = hit ? handlerFor(hit, PointerEventKind::BeginDrag) : nullptr;
            send(dragTarget_.get(), PointerEventKind::BeginDrag, event);
            return dragOnUi_;
        }
        case PointerPhase::Drag:
            // The target chosen at the start keeps receiving the drag after the pointer has left
            // its rectangle.
            send(dragTarget_.get(), PointerEventKind::Drag, event);
            return dragOnUi_;
        case PointerPhase::DragEnd: {
            send(dragTarget_.get(), PointerEventKind::EndDrag, event);
            // The press ends after the drag, and no PointerClick follows, so dragging across a
            // button does not press it.
            send(pressTarget_.get(), PointerEventKind::PointerUp, event);
            dragTarget_.reset();
            pressTarget_.reset();
            // Saved before the reset because the return value still describes the drag that has
            // just ended.
            const bool was = dragOnUi_;
            dragOnUi_ = false;
            return was;
        }
    }
    return false;
}

}  // namespace engine
