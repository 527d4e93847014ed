// The desktop input without SDL: key ramps, the stick dead zone, taps and drags
// from presses, held on-screen controls under several fingers, the ad overlay
// taking pointer input first, and key shortcuts on buttons.

#include <SDL2/SDL.h>

#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "platform/input/InputControls.h"
#include "platform/input/InputMapper.h"
#include "platform/input/SdlInput.h"
#include "tests/engine/TestSupport.h"

using namespace testing_support;
using engine::Input;
using engine::Key;
using engine::PointerPhase;
using engine::Vec2;
using platform::input::InputMapper;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Screen 800 x 480 over an 800 x 480 canvas: canvas units are pixels, the origin at the centre.
struct Mapper : EngineFixture {
    std::unique_ptr<InputMapper> mapper;

    void SetUp() override {
        EngineFixture::SetUp();
        platform::input::registerInputTypes(engine->types());
        engine->addSystem(std::make_unique<engine::Screen>(800, 480));
        engine->addSystem(std::make_unique<engine::UiSystem>(*engine));
        mapper = std::make_unique<InputMapper>(*engine);
    }
    float axis(const char* name) const { return engine->input().axis(name); }
    void run(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) mapper->update(kFrame);
    }
    std::vector<PointerPhase> phases() {
        std::vector<PointerPhase> out;
        for (const auto& e : engine->input().takePointerEvents()) out.push_back(e.phase);
        return out;
    }
    // Gas at the bottom right, steering at the bottom left, a button in the middle.
    void controls() {
        scenes({{"C",
                 R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Gas", "components": [
                {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [100, 100]},
                {"type": "Image"}, {"type": "AxisButton", "axis": "Vertical", "value": 1}]},
            {"name": "Left", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
                {"type": "Image"}, {"type": "AxisButton", "axis": "Horizontal", "value": -1}],
             "children": [{"name": "Arrow", "components": [
                {"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"}]}]},
            {"name": "Button", "components": [
                {"type": "RectTransform", "sizeDelta": [100, 50]}, {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "rec", "type": "Recorder", "op": "Ping"}]}]},
            {"id": "rec", "name": "Rec", "components": [{"type": "Recorder"}]}]}]})"}});
        ASSERT_TRUE(engine->scenes().loadNow("C"));
    }
};

TEST_F(Mapper, KeysRampTheirAxisUpAndBackAndSnapThroughZeroOnAReversal) {
    mapper->key(Key::W, true);
    run(0.1f);
    EXPECT_NEAR(axis(Input::kVertical), 0.5f, 0.02f);  // five units a second
    run(0.2f);
    EXPECT_FLOAT_EQ(axis(Input::kVertical), 1.f);
    EXPECT_TRUE(engine->input().keyHeld(Key::W));

    mapper->key(Key::W, false);
    mapper->key(Key::Down, true);  // the arrows and WASD are the same axis
    mapper->update(kFrame);
    EXPECT_NEAR(axis(Input::kVertical), -5.f * kFrame, 1e-4f);  // from zero, not from +1

    mapper->key(Key::Down, false);
    run(0.5f);
    EXPECT_FLOAT_EQ(axis(Input::kVertical), 0.f);

    // Both directions at once cancel out; a huge or broken frame time cannot overshoot.
    mapper->key(Key::Left, true);
    mapper->key(Key::D, true);
    mapper->update(kFrame);
    EXPECT_FLOAT_EQ(axis(Input::kHorizontal), 0.f);
    mapper->key(Key::Left, false);
    mapper->update(std::numeric_limits<float>::quiet_NaN());
    mapper->update(1e9f);
    EXPECT_FLOAT_EQ(axis(Input::kHorizontal), 1.f);
}

TEST(DeadZone, StickTravelInsideItIsNothingAndTheRestIsStretchedToFull) {
    struct Case {
        Vec2 in;
        float deadZone;
        Vec2 out;
    };
    const Case cases[] = {
        {{0.10f, 0.f}, 0.15f, {0.f, 0.f}},         {{0.10f, 0.10f}, 0.15f, {0.f, 0.f}},  // radial: 0.141 is inside
        {{0.575f, 0.f}, 0.15f, {0.5f, 0.f}},       {{1.f, 0.f}, 0.15f, {1.f, 0.f}},
        {{0.f, -1.f}, 0.15f, {0.f, -1.f}},         {{0.3f, 0.f}, 0.f, {0.3f, 0.f}},
        {{std::nanf(""), 0.f}, 0.15f, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        const Vec2 out = platform::input::applyDeadZone(c.in, c.deadZone);
        EXPECT_NEAR(out.x, c.out.x, 1e-4f) << c.in.x << ", " << c.in.y;
        EXPECT_NEAR(out.y, c.out.y, 1e-4f) << c.in.x << ", " << c.in.y;
    }
}

TEST_F(Mapper, PadsDriveWithTheStickAndTriggersWithinTheDeadZoneSetting) {
    mapper->pad(1, 0.1f, 0.1f, 0.f, 0.f);
    mapper->update(kFrame);
    EXPECT_EQ(axis(Input::kHorizontal), 0.f);
    EXPECT_EQ(axis(Input::kVertical), 0.f);

    mapper->pad(1, 0.575f, 0.f, 0.f, 1.f);  // half steer, full throttle on the right trigger
    mapper->update(kFrame);
    EXPECT_NEAR(axis(Input::kHorizontal), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(axis(Input::kVertical), 1.f);
    mapper->pad(1, 0.f, 0.f, 1.f, 0.f);  // the left trigger brakes and reverses
    mapper->update(kFrame);
    EXPECT_FLOAT_EQ(axis(Input::kVertical), -1.f);

    // A wider dead zone from the settings; out-of-range settings are brought back in.
    platform::input::InputSettings s;
    s.deadZone = 0.5f;
    mapper->setSettings(s);
    mapper->pad(1, 0.45f, 0.f, 0.f, 0.f);
    mapper->update(kFrame);
    EXPECT_EQ(axis(Input::kHorizontal), 0.f);
    s.deadZone = 7.f;
    mapper->setSettings(s);
    EXPECT_FLOAT_EQ(mapper->settings().deadZone, 0.95f);

    // The pad's buttons are keys: Start is P (the pause shortcut), B the back key.
    mapper->padKey(1, Key::Escape, true);
    EXPECT_TRUE(engine->input().keyHeld(Key::Escape));
    mapper->padGone(1);  // unplugged with B held: the key is let go
    EXPECT_FALSE(engine->input().keyHeld(Key::Escape));
    mapper->update(kFrame);
    EXPECT_EQ(axis(Input::kVertical), 0.f);
}

TEST_F(Mapper, APressThatStaysIsATapAndOneThatMovesIsADragGivingTheMouseAxes) {
    mapper->press(InputMapper::kMouse, {100, 100});
    mapper->move(InputMapper::kMouse, {104, 103});  // within the threshold
    mapper->release(InputMapper::kMouse, {104, 103});
    auto events = engine->input().takePointerEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, PointerPhase::Tap);
    EXPECT_EQ(events[0].position, Vec2(100, 100));

    mapper->press(InputMapper::kMouse, {100, 100});
    mapper->move(InputMapper::kMouse, {120, 100});
    mapper->update(kFrame);
    EXPECT_FLOAT_EQ(axis(Input::kMouseX), 2.f);  // 20 units at 0.1 each
    mapper->update(kFrame);
    EXPECT_FLOAT_EQ(axis(Input::kMouseX), 0.f);  // no movement in this frame
    mapper->move(InputMapper::kMouse, {120, 90});
    mapper->release(InputMapper::kMouse, {120, 90});
    mapper->update(kFrame);
    EXPECT_FLOAT_EQ(axis(Input::kMouseY), -1.f);
    events = engine->input().takePointerEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].phase, PointerPhase::DragBegin);
    EXPECT_EQ(events[0].position, Vec2(100, 100));  // where the press began
    EXPECT_EQ(events[1].phase, PointerPhase::Drag);
    EXPECT_EQ(events[1].delta, Vec2(20, 0));
    EXPECT_EQ(events[2].delta, Vec2(0, -10));
    EXPECT_EQ(events[3].phase, PointerPhase::DragEnd);

    // A second finger moving while the first drags does not start a second drag.
    mapper->press(1, {10, 10});
    mapper->move(1, {60, 10});
    mapper->press(2, {300, 300});
    mapper->move(2, {350, 300});
    mapper->release(2, {350, 300});
    mapper->release(1, {60, 10});
    EXPECT_EQ(phases(),
              (std::vector<PointerPhase>{PointerPhase::DragBegin, PointerPhase::Drag, PointerPhase::DragEnd}));
}

TEST_F(Mapper, EachFingerHoldsItsOwnControlAndTapsElsewhereStillWork) {
    controls();
    mapper->press(1, {750, 50});  // gas
    mapper->press(2, {30, 30});   // steer left, on the arrow inside the control
    mapper->update(kFrame);
    EXPECT_FLOAT_EQ(axis(Input::kVertical), 1.f);
    EXPECT_FLOAT_EQ(axis(Input::kHorizontal), -1.f);
    const auto pressed = mapper->pressed();
    EXPECT_EQ(pressed.size(), 2u);

    // A third finger taps the button while both are held; the held ones make no taps or drags.
    mapper->press(3, {400, 240});
    mapper->release(3, {400, 240});
    mapper->move(1, {700, 60});
    frames(1);
    EXPECT_EQ(find<Recorder>("Rec")->pings, 1);

    mapper->release(2, {30, 30});
    mapper->update(kFrame);
    EXPECT_FLOAT_EQ(axis(Input::kHorizontal), 0.f);
    EXPECT_FLOAT_EQ(axis(Input::kVertical), 1.f);
    // Controls hidden while held (the finish) stop driving.
    find<Recorder>("Rec")->object().world().findByName("Gas")->setActive(false);
    mapper->update(kFrame);
    EXPECT_FLOAT_EQ(axis(Input::kVertical), 0.f);
    EXPECT_TRUE(engine->input().takePointerEvents().empty());

    // Focus lost mid-drag: the drag ends, nothing is tapped, keys come up.
    mapper->key(Key::Space, true);
    mapper->press(4, {400, 400});
    mapper->move(4, {450, 400});
    mapper->releaseAll();
    EXPECT_FALSE(engine->input().keyHeld(Key::Space));
    EXPECT_EQ(phases(),
              (std::vector<PointerPhase>{PointerPhase::DragBegin, PointerPhase::Drag, PointerPhase::DragEnd}));
}

TEST_F(Mapper, AnInterceptorThatTakesAPressKeepsItFromTheGame) {
    controls();
    bool covering = true;
    int taps = 0, backs = 0;
    mapper->setInterceptors(
        [&](const engine::PointerEvent& e) {
            if (e.phase == PointerPhase::Tap) ++taps;
            return covering;
        },
        [&](Key k) {
            ++backs;
            return covering && k == Key::Escape;
        });
    mapper->press(1, {400, 240});
    mapper->release(1, {400, 240});
    mapper->press(2, {750, 50});  // the gas under a full-screen ad does nothing
    mapper->press(3, {100, 300});
    mapper->move(3, {200, 300});
    mapper->release(3, {200, 300});
    mapper->key(Key::Escape, true);
    mapper->update(kFrame);
    frames(1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(find<Recorder>("Rec")->pings, 0);
    EXPECT_EQ(axis(Input::kVertical), 0.f);
    EXPECT_FALSE(engine->input().keyHeld(Key::Escape));
    EXPECT_TRUE(engine->input().takePointerEvents().empty());

    covering = false;
    mapper->release(2, {750, 50});
    mapper->key(Key::Escape, false);
    mapper->key(Key::Escape, true);
    EXPECT_TRUE(engine->input().keyHeld(Key::Escape));
    EXPECT_EQ(backs, 2);
}

TEST_F(Mapper, KeyShortcutsPressTheirButtonOncePerKeyDown) {
    scenes({{"K", R"({"objects": [
        {"id": "rec", "name": "Rec", "components": [{"type": "Recorder"}]},
        {"name": "Pause", "components": [
            {"type": "Button", "onClick": [{"target": "rec", "type": "Recorder", "op": "Ping"}]},
            {"type": "KeyShortcut", "key": "P"}]},
        {"name": "Back", "components": [
            {"type": "Button", "interactable": false, "onClick": [{"target": "rec", "type": "Recorder", "op": "Ping"}]},
            {"type": "KeyShortcut", "key": "Back"}]}]})"}});
    ASSERT_TRUE(engine->scenes().loadNow("K"));
    engine->input().setKey(Key::P, true);
    frames(3);
    EXPECT_EQ(find<Recorder>("Rec")->pings, 1);  // held, not repeated
    engine->input().setKey(Key::P, false);
    frames(1);
    engine->input().setKey(Key::P, true);
    engine->input().setKey(Key::Escape,
                           true);  // the back key, on a button that is not interactable
    frames(1);
    EXPECT_EQ(find<Recorder>("Rec")->pings, 2);

    // A key already down when the shortcut is enabled waits for its next press.
    auto* shortcut = find<platform::input::KeyShortcut>("Pause");
    shortcut->setEnabled(false);
    shortcut->setEnabled(true);
    frames(2);
    EXPECT_EQ(find<Recorder>("Rec")->pings, 2);
}

TEST_F(Mapper, AShortcutWithAnUnknownKeyFailsTheLoadNamingTheField) {
    scenes(
        {{"K",
          R"({"objects": [{"name": "Pause", "components": [{"type": "Button"}, {"type": "KeyShortcut", "key": "Pause"}]}]})"}});
    EXPECT_FALSE(engine->scenes().loadNow("K"));
    const std::string error = engine->scenes().lastError();
    EXPECT_NE(error.find("Pause"), std::string::npos) << error;
    EXPECT_NE(error.find("key"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Pause\" is not a value of Key"), std::string::npos) << error;
}

TEST(SdlKeys, KeysComeByTheirPlaceAndPadButtonsAsKeys) {
    EXPECT_EQ(platform::input::keyFromScancode(SDL_SCANCODE_W), Key::W);
    EXPECT_EQ(platform::input::keyFromScancode(SDL_SCANCODE_ESCAPE), Key::Escape);
    EXPECT_EQ(platform::input::keyFromScancode(SDL_SCANCODE_AC_BACK), Key::Escape);
    EXPECT_EQ(platform::input::keyFromScancode(SDL_SCANCODE_0), Key::Num0);
    EXPECT_EQ(platform::input::keyFromScancode(SDL_SCANCODE_F11), Key::F11);
    EXPECT_FALSE(platform::input::keyFromScancode(SDL_SCANCODE_CAPSLOCK));
    EXPECT_EQ(platform::input::keyFromPadButton(SDL_CONTROLLER_BUTTON_START), Key::P);
    EXPECT_EQ(platform::input::keyFromPadButton(SDL_CONTROLLER_BUTTON_B), Key::Escape);
    EXPECT_EQ(platform::input::keyFromPadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Key::Left);
}

}  // namespace
