/*
 * Checks how a row of buttons is scaled by the signed distance of its buttons from a centre
 * marker. The fixture builds the marker and the row in code, place() adds buttons at chosen
 * distances, and the scaling is advanced either by frames or by calling scaleRow with a step of
 * the test's choice. Expected sizes are worked out by hand from a starting scale of 0.5 in x and
 * y.
 */
#include "../engine/TestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/frontend/ScrollRectSnap.h"

using namespace testing_support;

namespace {

// A row of buttons around a centre marker at x = 10; d = marker x - button x.
struct FrontendRow : EngineFixture {
    game::ScrollRectSnap* snap = nullptr;
    std::vector<engine::Object*> buttons;

    void SetUp() override {
        EngineFixture::SetUp();
        game::registerGameTypes(engine->types());
        engine::Object& marker = engine->world().createObject("Center");
        auto& center = marker.addComponent<engine::RectTransform>();
        marker.transform().setPosition({10, 0, 0});
        engine::Object& row = engine->world().createObject("Row");
        snap = &row.addComponent<game::ScrollRectSnap>();
        snap->center = &center;
        // Width and Height are the focus size: a focused button grows towards 1 by 2.
        snap->width = 1.f;
        snap->Height = 2.f;
        snap->speed = 10.f;
    }
    void place(const std::vector<float>& distances) {
        for (float d : distances) {
            engine::Object& b = engine->world().createObject("Button");
            // The distance is marker minus button, so a d of 1.6 puts the button at 8.4.
            b.transform().setPosition({10 - d, 0, 0});
            b.transform().setLocalScale({0.5f, 0.5f, 1.f});
            snap->btn.push_back(&b.addComponent<engine::Button>());
            // Both lists are filled in the same order, so scale(i) and snap->distance[i] speak of
            // the same button.
            buttons.push_back(&b);
        }
    }
    engine::Vec3 scale(std::size_t i) const { return buttons[i]->transform().localScale(); }
};

TEST_F(FrontendRow, BandsAreAsymmetricAboutTheMarkerWithTheirEdgesWhereTheyBelong) {
    enum Band { Focus, Near, Far };
    struct Case {
        float d;
        Band band;
    };
    // Focus runs from -0.5 to just under 1.5, Near lies outside it up to 2.5 on either side, and
    // the rest is Far. Exactly 1.5 belongs to neither Focus nor Near and so shrinks as Far.
    const std::vector<Case> cases = {
        {0.f, Focus},  {-0.5f, Focus}, {1.49f, Focus}, {1.5f, Far},   {1.6f, Near},  {2.49f, Near},
        {2.5f, Far},   {-0.6f, Near},  {-2.49f, Near}, {-2.5f, Far},  {6.f, Far},    {-6.f, Far},
    };
    std::vector<float> ds;
    for (const Case& c : cases) ds.push_back(c.d);
    place(ds);
    frames(2);  // start, then one physics step of 0.02 s
    ASSERT_EQ(snap->distance.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].d);
        EXPECT_NEAR(snap->distance[i], cases[i].d, 1e-5f);
        // k = 0.02 x speed 10 = 0.2 towards the target, from 0.5.
        engine::Vec3 want;
        switch (cases[i].band) {
            case Focus: want = {0.5f + 0.5f * 0.2f, 0.5f + 1.5f * 0.2f, 0.f}; break;
            // The Near target is 0.5 by 1.5: x is already there, and y goes from 0.5 to 0.7.
            case Near: want = {0.5f, 0.5f + 1.0f * 0.2f, 0.f}; break;
            // From the focus size with k = 0.02 x 15 = 0.3: 0.7 x width - 0.3.
            case Far: want = {0.4f, 2.f - 3.f * 0.3f, 0.f}; break;
        }
        EXPECT_NEAR(scale(i).x, want.x, 1e-5f);
        EXPECT_NEAR(scale(i).y, want.y, 1e-5f);
        // The z scale started at 1 and is exactly 0 after one step, not eased towards it.
        EXPECT_EQ(scale(i).z, 0.f);
    }
}

TEST_F(FrontendRow, SpeedZeroHoldsFocusAndNearButtonsWhileFarOnesStillShrink) {
    // With speed 0 the k of Focus and Near is 0; Far has its own rate of 15 and still gives 0.7 -
    // 0.3 = 0.4.
    snap->speed = 0.f;
    place({0.f, 2.f, 4.f});
    frames(2);
    EXPECT_NEAR(scale(0).x, 0.5f, 1e-6f);
    EXPECT_NEAR(scale(1).y, 0.5f, 1e-6f);
    EXPECT_NEAR(scale(2).x, 0.4f, 1e-5f);
}

TEST_F(FrontendRow, AStepOfAFifteenthOrLongerMirrorsFarButtons) {
    place({4.f, 0.f});
    // A fifteenth times 15 is a k of exactly 1, and 0.5 s would give 7.5 but is clamped to 1, so
    // both steps land on -1.
    for (float step : {1.f / 15.f, 0.5f}) {
        snap->scaleRow(step);
        EXPECT_NEAR(scale(0).x, -1.f, 1e-6f) << step;
        EXPECT_NEAR(scale(0).y, -1.f, 1e-6f) << step;
    }
    // The focus button's k is clamped to 1 as well: straight onto the focus size.
    EXPECT_NEAR(scale(1).x, 1.f, 1e-6f);
    EXPECT_NEAR(scale(1).y, 2.f, 1e-6f);
}

TEST_F(FrontendRow, AnEmptyRowOrAnEmptyEntryDoesNothing) {
    frames(3);
    EXPECT_TRUE(snap->distance.empty());
    place({0.f});
    snap->btn.push_back(nullptr);  // a destroyed button reads empty
    snap->scaleRow(0.02f);
    // The empty entry keeps its slot, so the indices of distance and btn stay aligned.
    EXPECT_EQ(snap->distance.size(), 2u);
    EXPECT_NEAR(scale(0).x, 0.6f, 1e-5f);
}

}  // namespace
