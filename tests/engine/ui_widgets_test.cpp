// Widgets through the real input path: layout on a scaled canvas, hit testing
// in draw order, bindings of buttons and toggles, event triggers, scroll views,
// and taps that fall through to the scene.

#include <optional>

#include "TestSupport.h"
#include "engine/Raycast.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

using namespace testing_support;
using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec2;
using engine::Vec3;

namespace {

// Takes flags, for value bindings.
class Switchboard : public Component {
public:
    // Keeps one entry per call in call order, so a test can check how often a binding ran as well
    // as the values it passed.
    std::vector<bool> seen;
    void Seen(bool v) { seen.push_back(v); }
};

// Screen 1600 x 960 over an 800 x 480 canvas: two pixels per canvas unit, the
// canvas origin at pixel (800, 480).
struct Ui : EngineFixture {
    // Set only in SetUp, from the engine built there. A test that calls makeEngine() by itself
    // must fetch it again before using it.
    engine::UiSystem* ui = nullptr;

    // The base SetUp runs first because the lines after it need the engine. Switchboard is
    // registered before any scene is loaded, since scene JSON refers to components and operations
    // by these names.
    void SetUp() override {
        EngineFixture::SetUp();
        engine->types().component<Switchboard>("Switchboard").op("Seen", &Switchboard::Seen);
        engine::Screen::of(*engine).setSize(1600, 960);
        ui = &engine::UiSystem::of(*engine);
    }
    // Wraps a comma-separated list of objects into a one-scene set and loads it at once. The
    // result is returned, not asserted, so tests of failing loads can go on to read lastError().
    bool load(const std::string& objects) {
        scenes({{"Ui", "{\"objects\": [" + objects + "]}"}});
        return engine->scenes().loadNow("Ui");
    }
    // Positions and deltas are screen pixels, not canvas units. One frame runs per event, so its
    // effects can be checked on return and each phase of a drag falls in its own frame.
    void pointer(PointerPhase phase, Vec2 at, Vec2 delta = Vec2(0.f)) {
        engine->input().queuePointer(PointerEvent{phase, at, delta});
        frames(1);
    }
    void tap(Vec2 at) { pointer(PointerPhase::Tap, at); }
    // Returns the first object of that name, or null if there is none. Inactive objects are found
    // too: the tap test fetches the hidden 'Cover' through it in order to activate it.
    Object* object(const std::string& name) {
        Object* o = nullptr;
        engine->world().visit([&](Object& x) {
            if (!o && x.name() == name) o = &x;
        });
        return o;
    }
};

// `extra` is spliced in straight after the type field of the Canvas component, so it has to begin
// with its own comma. `children` holds zero or more objects separated by commas.
std::string canvas(const std::string& children, const std::string& extra = "") {
    return R"({"name": "Canvas", "components": [{"type": "Canvas")" + extra + R"(}], "children": [)" + children +
           "]}";
}

// A widget: name, rect transform fields, other components.
std::string widget(const std::string& name, const std::string& rect, const std::string& comps = "",
                   const std::string& children = "", const std::string& more = "") {
    // The name doubles as the id, so bindings and fields such as "content" can refer to a widget
    // by its name. `rect` and `comps` get their leading comma here, while `more` lands among the
    // object's own fields and must bring one.
    return R"({"id": ")" + name + R"(", "name": ")" + name + R"(")" + more +
           R"(, "components": [{"type": "RectTransform")" + (rect.empty() ? "" : ", " + rect) + "}" +
           (comps.empty() ? "" : ", " + comps) + R"(], "children": [)" + children + "]}";
}

// The id "r" is what bindings use as their target. kPingButton and the inline bindings only load
// in a scene that also holds this object.
const std::string kRecorder = R"({"id": "r", "name": "R", "components": [{"type": "Recorder"}]})";
const std::string kPingButton = R"({"type": "Button", "onClick": [{"target": "r", "type": "Recorder", "op": "Ping"}]})";

// For 1280 x 720 the width ratio is 1280 / 800 = 1.6 and the height ratio 720 / 480 = 1.5. Match 0
// takes the first and match 1 the second. Match 0.5 gives the geometric mean, sqrt(1.6 * 1.5) =
// 1.5492, not the plain average 1.55, and the 1e-4 tolerance is tight enough to tell them apart.
TEST_F(Ui, CanvasScalesWithTheScreen) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{800, 480}, 0.f, 1.f},          {{1600, 960}, 0.f, 2.f},     {{1280, 720}, 0.f, 1.6f},
        {{1280, 720}, 1.f, 1.5f},        {{1280, 720}, 0.5f, 1.5492f}, {{1080, 1920}, 0.f, 1.35f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(engine::Canvas::scaleFor(c.screen, {800, 480}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// With match 1 the scale follows the height: 960 / 480 = 2, so the canvas measures 800 x 480 units
// with its origin in the middle, its edges at x = ±400 and y = ±240.
TEST_F(Ui, LayoutPlacesWidgetsAndFollowsTheScreen) {
    ASSERT_TRUE(load(canvas(
        widget("Stretch", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20])",
               "", widget("Inner", R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [10, 10])")) +
        "," + widget("Corner", R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [100, 50])"),
        R"(, "matchWidthOrHeight": 1)")));
    auto* stretch = find<engine::RectTransform>("Stretch");
    auto* corner = find<engine::RectTransform>("Corner");
    // A stretched widget's sizeDelta is added to the span of its anchors: 800 - 20 = 780 and 480 -
    // 20 = 460.
    EXPECT_EQ(stretch->rect().size, Vec2(780, 460));
    // The position is that of the pivot, here the widget's top-right corner: 400 - 10 = 390 and
    // 240 - 10 = 230.
    EXPECT_EQ(object("Corner")->transform().position(), Vec3(390, 230, 0));
    // The inner widget sits at its parent's bottom-left corner, in world units.
    EXPECT_EQ(object("Inner")->transform().position(), Vec3(-390, -230, 0));

    // Corners come in pixels, with index 0 at the bottom left and index 2 at the top right. The
    // widget covers x 290 to 390 and y 180 to 230 in canvas units, so the first corner is (800 + 2
    // * 290, 480 + 2 * 180) = (1380, 840).
    std::array<Vec2, 4> q;
    ASSERT_TRUE(ui->screenCorners(*corner, q));
    EXPECT_EQ(q[0], Vec2(1380, 840));
    EXPECT_EQ(q[2], Vec2(1580, 940));

    // A wider screen makes the canvas wider (it follows the height: still 2 px per unit).
    engine::Screen::of(*engine).setSize(2000, 960);
    frames(1);
    // 2000 px at 2 px per unit is 1000 units, less 20 for the margins. The right edge moves to x =
    // 500, which puts the corner widget at 490 with its height unchanged.
    EXPECT_EQ(stretch->rect().size, Vec2(980, 460));
    EXPECT_EQ(object("Corner")->transform().position(), Vec3(490, 230, 0));

    // No frame runs between the setter and the check, so the new position must be visible at once:
    // 500 - 20 = 480.
    corner->setAnchoredPosition({-20, -10});
    EXPECT_EQ(object("Corner")->transform().position(), Vec3(480, 230, 0));
}

TEST_F(Ui, ButtonBindingsRunInOrderWithTheirArguments) {
    ASSERT_TRUE(load(kRecorder + "," + canvas(widget("Go", "", R"({"type": "Button", "onClick": [
        {"target": "r", "type": "Recorder", "op": "Say", "arg": "first"},
        {"target": "r", "type": "Recorder", "op": "Ping"},
        {"target": "r", "type": "Recorder", "op": "Count", "arg": 4},
        {"target": "r", "type": "Recorder", "op": "Say", "arg": "last"}]})"))));
    frames(1);
    // Throws away what the recorder noted during loading and the first frame, so that the entries
    // taken after the tap begin with the bindings.
    take();
    tap({800, 480});
    // Only the first three entries are compared, since the frame that handles the tap may add
    // others after them. Count leaves no entry of its own, so its effect is checked through
    // `pings`.
    const auto j = take();
    EXPECT_EQ(std::vector<std::string>(j.begin(), j.begin() + 3),
              (std::vector<std::string>{"r:Say first", "r:Ping", "r:Say last"}));  // in the input phase
    // Ping adds 1 and Count adds its argument 4. A total of 5 shows that the binding without a
    // journal entry ran too.
    EXPECT_EQ(find("R")->pings, 5);
}

// Each case breaks one thing: an operation the type lacks, an argument of the wrong kind, an
// unregistered type, and a target that exists (the button itself) but lacks the component.
TEST_F(Ui, BadBindingsFailTheLoadNamingTheButton) {
    struct Case {
        const char* binding;
        const char* says;
    } cases[] = {
        {R"({"target": "r", "type": "Recorder", "op": "Nope"})", "Recorder has no operation 'Nope'"},
        {R"({"target": "r", "type": "Recorder", "op": "Count", "arg": "many"})", "takes an integer"},
        {R"({"target": "r", "type": "Ghost", "op": "Ping"})", "unknown component type 'Ghost'"},
        {R"({"target": "Play Button", "type": "Recorder", "op": "Ping"})", "has no Recorder component"},
    };
    for (const auto& c : cases) {
        // A new engine for each case, so lastError() cannot hold the message of the case before.
        makeEngine();
        EXPECT_FALSE(load(kRecorder + "," + canvas(widget("Play Button", "", std::string(R"({"type": "Button", "onClick": [)") + c.binding + "]}"))));
        const std::string& err = engine->scenes().lastError();
        // The message has to name the object, the field and the cause, so that a mistake can be
        // found in a large scene. The object's name contains a space and is expected in quotes.
        EXPECT_NE(err.find("object 'Play Button'"), std::string::npos) << err;
        EXPECT_NE(err.find("field 'onClick'"), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST_F(Ui, TheTopmostWidgetTakesTheTap) {
    // Two buttons side by side; a cover over the left one; a label inside the right one.
    ASSERT_TRUE(load(kRecorder + "," + canvas(
        widget("Left", R"("anchoredPosition": [-100, 0])", kPingButton) + "," +
        widget("Right", R"("anchoredPosition": [100, 0])", kPingButton,
               widget("Label", "", R"({"type": "Text", "text": "Go"})")) + "," +
        widget("Cover", R"("anchoredPosition": [-100, 0], "sizeDelta": [300, 300])", R"({"type": "Image"})", "",
               R"(, "active": false)") + "," +
        widget("Glass", R"("anchoredPosition": [100, 0], "sizeDelta": [300, 300])",
               R"({"type": "Image", "raycastTarget": false})"))));
    // Button centres in pixels: 800 - 2 * 100 = 600 and 800 + 2 * 100 = 1000. The cover spans x
    // 300 to 900 and the glass 700 to 1300, so each tap point lies under just one of them.
    const Vec2 left{600, 480}, right{1000, 480};
    tap(left);
    tap(right);  // through the glass and the label, to the button
    EXPECT_EQ(find("R")->pings, 2);

    // The cover comes after the left button among the canvas's children and is therefore drawn
    // above it. Being an Image that accepts hits, it takes the tap although it has no handler of
    // its own.
    object("Cover")->setActive(true);
    tap(left);
    EXPECT_EQ(find("R")->pings, 2);
    EXPECT_EQ(ui->widgetAt(left), object("Cover"));
    // checkTap answers for a given button without sending any input, and `blocker` says in words
    // what is in the way. The ping count is not affected.
    const auto check = ui->checkTap(*find<engine::Button>("Left"));
    EXPECT_FALSE(check.reaches);
    EXPECT_NE(check.blocker.find("covered by 'Cover'"), std::string::npos) << check.blocker;
    EXPECT_TRUE(ui->checkTap(*find<engine::Button>("Right")).reaches);

    // A button that is not interactable still stops the tap; one squashed flat is never hit.
    object("Cover")->setActive(false);
    // From here on neither tap may add a ping, so the count has to stay at the 2 reached before
    // the cover was shown.
    find<engine::Button>("Left")->interactable = false;
    tap(left);
    object("Right")->transform().setLocalScale({0, 1, 1});
    tap(right);
    EXPECT_EQ(find("R")->pings, 2);
}

// The canvas with the cover comes first in the scene, so hierarchy order alone would draw it below
// 'Back'. Its sort order of 1 lifts it above, and the cover takes the tap.
TEST_F(Ui, CanvasesDrawBySortOrderThenHierarchy) {
    ASSERT_TRUE(load(kRecorder + "," +
                     canvas(widget("Cover", R"("sizeDelta": [300, 300])", R"({"type": "Image"})"), R"(, "sortOrder": 1)") +
                     "," + R"({"name": "Back", "components": [{"type": "Canvas"}], "children": [)" +
                     widget("Button", "", kPingButton) + "]}"));
    tap({800, 480});
    EXPECT_EQ(find("R")->pings, 0);
    // Changed on the live component, without a reload: the next tap already uses the new order, in
    // which 'Back' is on top.
    find<engine::Canvas>("Canvas")->sortOrder = -1;
    tap({800, 480});
    EXPECT_EQ(find("R")->pings, 1);
}

// The first binding has no argument and receives the toggle's new value; the second has a fixed
// one and receives true whatever the state.
TEST_F(Ui, ToggleBindingsReceiveTheValue) {
    ASSERT_TRUE(load(R"({"id": "s", "name": "S", "components": [{"type": "Switchboard"}]}, )" + canvas(widget(
        "Sound", "", R"({"type": "Toggle", "graphic": "Check", "onValueChanged": [
            {"target": "s", "type": "Switchboard", "op": "Seen"},
            {"target": "s", "type": "Switchboard", "op": "Seen", "arg": true}]})",
        widget("Check", R"("sizeDelta": [20, 20])", R"({"type": "Image", "raycastTarget": false})")))));
    auto* toggle = find<engine::Toggle>("Sound");
    auto* board = find<Switchboard>("S");
    EXPECT_FALSE(object("Check")->activeSelf());  // off at the start: no check mark
    tap({800, 480});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(object("Check")->activeSelf());
    tap({800, 480});
    toggle->setIsOn(false);  // unchanged: no call
    toggle->setIsOn(true);
    // Two entries per change: the first tap gives true, true; the second gives false, true;
    // setIsOn(true) gives true, true. The setIsOn(false) in between finds the toggle already off
    // and adds nothing.
    EXPECT_EQ(board->seen, (std::vector<bool>{true, true, false, true, true, true}));
    EXPECT_TRUE(object("Check")->activeSelf());
}

// The pad fills the canvas and its image has alpha 0, yet it takes the pointer: what counts for
// hit testing is the image being there, not its being visible.
TEST_F(Ui, EventTriggerEntriesAddedAtRunTimeReceiveDrags) {
    ASSERT_TRUE(load(kRecorder + "," + canvas(
        widget("Pad", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])", R"({"type": "Image", "color": [0, 0, 0, 0]},
            {"type": "EventTrigger", "entries": [{"event": "BeginDrag", "bindings": [{"target": "r", "type": "Recorder", "op": "Ping"}]}]})") +
        "," + widget("Button", R"("anchoredPosition": [300, 150])", kPingButton))));
    auto* trigger = engine->world().findComponent<engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    // The handlers below capture these locals by reference, so no pointer event may reach the
    // trigger after this test body ends.
    Vec2 dragged{0.f};
    int ends = 0, ownedCalls = 0;
    trigger->addEntry(engine::PointerEventKind::Drag, [&](const engine::PointerEventData& e) { dragged += e.delta; });
    trigger->addEntry(engine::PointerEventKind::EndDrag, [&](const engine::PointerEventData&) { ++ends; });
    // The extra argument ties the handler to the recorder's lifetime. The two handlers above have
    // no such owner and stay active as long as the trigger.
    trigger->addEntry(engine::PointerEventKind::Drag, [&](const engine::PointerEventData&) { ++ownedCalls; },
                      find("R"));

    pointer(PointerPhase::DragBegin, {400, 400});
    pointer(PointerPhase::Drag, {405, 400}, {5, 0});
    engine->world().destroy(&find("R")->object());  // its handler stops; the others go on
    pointer(PointerPhase::Drag, {405, 403}, {0, 3});
    pointer(PointerPhase::DragEnd, {405, 403});
    EXPECT_EQ(dragged, Vec2(5, 3));
    EXPECT_EQ(ends, 1);
    // Called for the first Drag only; its owner was gone before the second. `dragged` still sums
    // both: (5, 0) + (0, 3).
    EXPECT_EQ(ownedCalls, 1);
    // One entry from the scene and three added here. The entry whose owner was destroyed no longer
    // runs but still counts.
    EXPECT_EQ(trigger->entries.size(), 4u);

    // A drag that starts on the button, above the pad, never reaches the pad.
    pointer(PointerPhase::DragBegin, {1400, 780});
    pointer(PointerPhase::Drag, {1410, 780}, {10, 0});
    pointer(PointerPhase::DragEnd, {1410, 780});
    // The button's centre is at pixel (800 + 2 * 300, 480 + 2 * 150) = (1400, 780). The drag
    // belongs to the widget it began on, so the sum is unchanged.
    EXPECT_EQ(dragged, Vec2(5, 3));
}

TEST_F(Ui, ScrollViewDragsItsContentWithinTheViewport) {
    // A 400-unit viewport; content 1000 units wide starting at its left edge.
    ASSERT_TRUE(load(canvas(widget(
        "View", R"("sizeDelta": [400, 100])", R"({"type": "ScrollView", "content": "Row"}, {"type": "Image"})",
        widget("Row", R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [1000, 100])")))));
    auto* row = find<engine::RectTransform>("Row");
    // Starts in the middle of the viewport, sends the whole distance as one Drag event and returns
    // where the content ends up. Deltas are pixels, the result canvas units.
    auto drag = [&](float dx, float dy = 0.f) {
        pointer(PointerPhase::DragBegin, {800, 480});
        pointer(PointerPhase::Drag, {800 + dx, 480 + dy}, {dx, dy});
        pointer(PointerPhase::DragEnd, {800 + dx, 480 + dy});
        return row->anchoredPosition;
    };
    // The steps share one view, so each starts where the one before ended. With the left edge as
    // the origin, x may run from 400 - 1000 = -600 to 0: -100 - 1000 = -1100 is held at -600, and
    // -600 + 150 gives -450.
    struct Step {
        float dx, dy;
        float x;  // content position afterwards, canvas units
    } steps[] = {
        {100, 0, 0},       // right: already at the left edge
        {-200, 40, -100},  // two pixels per unit; the vertical part is ignored
        {-2000, 0, -600},  // the right edges meet
        {300, 0, -450},
    };
    for (const auto& s : steps) EXPECT_EQ(drag(s.dx, s.dy), Vec2(s.x, 0)) << s.dx;

    // Content narrower than the viewport stays at its left edge.
    row->setSizeDelta({200, 100});
    // With 200 units of content in a 400-unit viewport there is no room to scroll. The content
    // returns from -450 to 0 even though the drag points left.
    EXPECT_EQ(drag(-100), Vec2(0, 0));
}

// A ray caster that reports what it was asked and hits `target` straight ahead.
class StubRaycaster : public engine::System, public engine::Raycaster {
public:
    std::vector<engine::Ray> asked;
    // Stays empty until the test has loaded its scene; until then every ray misses.
    engine::Ref<Object> target;
    // The ray is noted before the hit is decided, so `asked` counts misses as well. Distance and
    // layer mask are ignored.
    std::optional<engine::RaycastHit> raycast(const engine::Ray& ray, float, engine::LayerMask) override {
        asked.push_back(ray);
        // Only the direction is compared with +z: a dot product of 0.999 allows about 2.6 degrees.
        // The target's position plays no part.
        if (!target || glm::dot(glm::normalize(ray.direction), Vec3(0, 0, 1)) < 0.999f) return std::nullopt;
        engine::RaycastHit h;
        h.object = target.get();
        return h;
    }
    // Goes through raycast(), so a query for all hits also leaves one entry in `asked`.
    std::vector<engine::RaycastHit> raycastAll(const engine::Ray& r, float d, engine::LayerMask m) override {
        auto h = raycast(r, d, m);
        return h ? std::vector<engine::RaycastHit>{*h} : std::vector<engine::RaycastHit>{};
    }
};

TEST_F(Ui, TapsThatMissEveryWidgetGoToTheSceneThroughTheMainCamera) {
    auto& rays = engine->addSystem(std::make_unique<StubRaycaster>());
    ASSERT_TRUE(load(R"({"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "nearClipPlane": 0.5}]},
        {"name": "Crate", "position": [0, 0, 10], "components": [{"type": "Recorder", "label": "crate"}]}, )" +
                     canvas(widget("Corner", R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0])",
                                   R"({"type": "Image"})"))));
    // The crate exists only once the scene is loaded, so the target is set here. The frame and the
    // take() after it clear the journal of start-up entries.
    rays.target = object("Crate");
    frames(1);
    take();
    tap({800, 480});
    ASSERT_EQ(rays.asked.size(), 1u);
    // The ray for the screen centre starts on the near plane, 0.5 in front of the camera at the
    // origin, and not at the camera itself.
    EXPECT_NEAR(glm::length(rays.asked[0].origin - Vec3(0, 0, 0.5f)), 0.f, 1e-5f);
    EXPECT_EQ(take().front(), "crate:tap");

    tap({100, 100});  // on the image: no ray
    // Pixel (100, 100) is 50 units in from the bottom-left corner, where the image is anchored.
    // The count staying at 1 shows that a widget without any handler still keeps taps from the
    // scene.
    EXPECT_EQ(rays.asked.size(), 1u);
    object("Eye")->setTag("Untagged");  // no main camera: no ray
    tap({800, 480});
    EXPECT_EQ(rays.asked.size(), 1u);
}

class Help : public Component {
public:
    // The colour is set once and holds for the labels that follow, which is why the test looks at
    // the second label and not the first.
    void onGui(engine::Gui& gui) override {
        gui.setColor({1, 0, 0, 1});
        gui.label("Arrow keys");
        gui.label("Space");
    }
};

TEST_F(Ui, ImmediateModeLabelsStackWithTheirColour) {
    engine->world().createObject("Help").addComponent<Help>();
    frames(2);
    const auto& labels = engine->recordingGui().labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1].text, "Space");
    // Rows count from 0, so the second label is on row 1 without the component giving any
    // position.
    EXPECT_EQ(labels[1].row, 1);
    EXPECT_EQ(labels[1].color, (engine::Color{1, 0, 0, 1}));
}

}  // namespace
