/*
 * Drives the main menu through its component's button methods and checks what they leave behind:
 * stored preferences, which named objects are active, links opened, clicks played and the camera
 * offset. A test loads the "Main Menu" scene, acts through menu() or the input, and reads the
 * result back with the fixture's helpers. The count of showings lives in the preferences and
 * outlasts a scene load, so the order of showings within a test decides when the rate dialog is
 * due.
 */
#include "frontend_fixture.h"

#include <limits>

using frontend_testing::Frontend;

namespace {

struct FrontendMenu : Frontend {
    game::MainMenu& menu() { return component<game::MainMenu>(); }
    // One showing of the main menu: a fresh load of its scene.
    bool showRateDialog() {
        start("Main Menu");
        return active("Rate Dialog");
    }
};

TEST_F(FrontendMenu, RateDialogOnEveryThirdShowingUntilRatedWhateverTheResultsScreenStored) {
    setPref("RateUs", 1);  // rated from the results screen: no effect here
    std::vector<int> offered;
    for (int showing = 1; showing <= 9; ++showing)
        if (showRateDialog()) offered.push_back(showing);
    EXPECT_EQ(offered, (std::vector<int>{3, 6, 9}));
    // The stored number is that of the next showing: showing 9 found 9, offered, and left 10
    // behind.
    EXPECT_EQ(pref("ShowRateDialog"), 10);

    // "Later" writes nothing: the next offer is three showings on.
    menu().laterDialogButton();
    EXPECT_FALSE(active("Rate Dialog"));
    EXPECT_EQ(pref("AlreadyRated"), 0);
    // Showings 10 and 11 are not multiples of three, and 12 is, so only the last one offers.
    for (int showing = 10; showing <= 12; ++showing) EXPECT_EQ(showRateDialog(), showing == 12) << showing;

    menu().RateUsButton();
    EXPECT_EQ(pref("AlreadyRated"), 1);
    EXPECT_FALSE(active("Rate Dialog"));
    EXPECT_TRUE(os().openedContaining("https://store.example.com/store/apps/developer?id=com.quillmoor.brakenridge"));
    // The range covers 15, 18 and 21, three showings that would have offered without AlreadyRated.
    for (int showing = 13; showing <= 21; ++showing) EXPECT_FALSE(showRateDialog()) << showing;
}

TEST_F(FrontendMenu, RateLinkOutsideTheDialogLeavesItOpenUntilTheNextShowingClosesIt) {
    // A stored 3 makes the very first showing of this test an offer.
    setPref("ShowRateDialog", 3);
    start("Main Menu");
    ASSERT_TRUE(active("Rate Dialog"));
    menu().RateUsLink();
    EXPECT_EQ(pref("AlreadyRated"), 1);
    EXPECT_EQ(os().opened().size(), 1u);
    EXPECT_TRUE(active("Rate Dialog"));
    // Out to the garage and back: the next showing closes it.
    menu().Play();
    component<game::VehicleSelection>().BackButtonFun();
    EXPECT_FALSE(active("Rate Dialog"));
    // From 3 to 5 is two showings: coming back from the garage counts as one although no scene is
    // loaded.
    EXPECT_EQ(pref("ShowRateDialog"), 5);
}

TEST_F(FrontendMenu, ACounterAtTheTopOfTheRangeWrapsInsteadOfOverflowing) {
    setPref("ShowRateDialog", std::numeric_limits<std::int32_t>::max());
    start("Main Menu");
    // Adding 1 to the largest signed value is undefined in C++, so the counter must wrap
    // explicitly to the smallest one.
    EXPECT_EQ(pref("ShowRateDialog"), std::numeric_limits<std::int32_t>::min());
}

TEST_F(FrontendMenu, HeldBackKeyKeepsTheExitDialogUpAndDoesNothingInTheGarage) {
    start("Main Menu");
    frames(1);
    EXPECT_FALSE(active("Exit Dialog"));
    engine->input().setKey(engine::Key::Escape, true);
    frames(1);
    EXPECT_TRUE(active("Exit Dialog"));
    menu().ExitDialogNoButton();
    EXPECT_FALSE(active("Exit Dialog"));
    frames(1);
    EXPECT_TRUE(active("Exit Dialog"));  // still held: up again

    // The key has to be up before the dialog is closed; otherwise the next frame would open it
    // again.
    engine->input().setKey(engine::Key::Escape, false);
    menu().ExitDialogNoButton();
    frames(3);
    EXPECT_FALSE(active("Exit Dialog"));

    menu().Play();
    engine->input().setKey(engine::Key::Escape, true);
    frames(3);
    EXPECT_FALSE(active("Exit Dialog"));
}

TEST_F(FrontendMenu, PlaySwitchesToTheGarageAndMovesTheCamera) {
    start("Main Menu");
    frames(1);
    menu().Play();
    EXPECT_EQ(played("click"), 1u);
    EXPECT_TRUE(active("Garage Panel"));
    EXPECT_TRUE(active("Garage"));
    EXPECT_TRUE(active("Cars"));
    EXPECT_FALSE(active("Main Menu"));
    EXPECT_FALSE(active("Main Menu Panel"));
    EXPECT_EQ(component<game::SmoothCameraFollow>().offset, engine::Vec3(-0.08f, 1.24f, -3.13f));
    EXPECT_EQ(pref("Vehicle1"), 1);  // the garage's opening step ran inside Play
}

TEST_F(FrontendMenu, StoreLinksAndQuitPlayTheClickFirst) {
    start("Main Menu");
    menu().MoreAppsButton();
    EXPECT_EQ(os().opened(), std::vector<std::string>{"https://store.example.com/store/apps/developer?id=Quillmoor"});
    EXPECT_FALSE(engine->quitRequested());
    menu().ExitDialogYesButton();
    EXPECT_TRUE(engine->quitRequested());
    // One click for the store link and one for quitting.
    EXPECT_EQ(played("click"), 2u);
    EXPECT_EQ(pref("AlreadyRated"), 0);
}

TEST_F(FrontendMenu, ShowingTheMenuLiftsTheGlobalAudioPause) {
    // The pause is set before the scene loads, so the check below passes only if showing the menu
    // clears it.
    engine::AudioSystem::of(*engine).setPaused(true);
    start("Main Menu");
    EXPECT_FALSE(engine::AudioSystem::of(*engine).paused());
}

}  // namespace
