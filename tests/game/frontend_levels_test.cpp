/*
 * Drives level selection from its opening to the start of the GamePlay scene, and checks the
 * locks, the dialogs, the loading delay and the stored Level, modeSelect and Vehicle. Tests enter
 * through open, and those about single levels then call levelSelect to reach the level panel.
 * Levels count from 1, and UnlockedLevel is the highest one that may be played. Delays are tested
 * with stepped frames, looking at the scene shortly before and shortly after it should change.
 */
#include "frontend_fixture.h"

#include <limits>

using frontend_testing::Frontend;

namespace {

struct FrontendLevels : Frontend {
    // Through the garage's forward button with vehicle 1, as the player goes.
    void open() {
        start("Main Menu");
        frames(1);
        component<game::MainMenu>().Play();
        frames(1);
        // Opening the garage makes vehicle 1 owned, so the forward button passes without a dialog
        // and stores Vehicle as 1.
        component<game::VehicleSelection>().NextBtnFun();
    }
    game::Levelselection& levels() { return component<game::Levelselection>(); }
    bool locked(int level) {
        engine::Object* button = object("Level " + std::to_string(level));
        // The button's first child is its lock. Its own flag is read, not its state in the
        // hierarchy, because the level panel is still hidden after opening and every lock would
        // then look inactive.
        return button && button->child(0)->activeSelf();
    }
    // Collects numbers in rising order, so the result can be compared directly with a written
    // list.
    std::vector<int> lockedLevels() {
        std::vector<int> out;
        for (int n = 1; n <= 10; ++n)
            if (locked(n)) out.push_back(n);
        return out;
    }
};

TEST_F(FrontendLevels, OpeningSetsUpTheUnlockedLevelAndHidesTheLocksUpToIt) {
    struct Case {
        // An empty value means the key is not set at all, as for a new player.
        std::optional<int> stored;
        int after;
        std::vector<int> locked;
    };
    // The empty case must stay first: launch keeps the store, and once a case has run the key
    // exists. The value 11 is one past the last level, so no lock is left and the number stays as
    // it is.
    const std::vector<Case> cases = {
        {std::nullopt, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {-5, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}},  // not a set-up value: level 1 stays playable
        {7, 7, {8, 9, 10}},
        {11, 11, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-99));
        launch();
        if (c.stored) setPref("UnlockedLevel", *c.stored);
        open();
        EXPECT_EQ(pref("UnlockedLevel"), c.after);
        EXPECT_EQ(levels().unlockLevelNum, c.after);
        EXPECT_EQ(lockedLevels(), c.locked);
        EXPECT_EQ(pref("modeSelect"), 0);
        EXPECT_TRUE(active("Mode Select"));
        EXPECT_FALSE(active("Level Panel"));
        EXPECT_FALSE(active("Loading"));
    }
}

TEST_F(FrontendLevels, ALockedLevelIsStoredAndOpensTheLockDialogAndTheUnlockButtonMakesItPlayable) {
    open();
    levels().levelSelect();
    EXPECT_EQ(pref("modeSelect"), 1);
    EXPECT_TRUE(active("Level Panel"));
    EXPECT_FALSE(active("Mode Select"));

    levels().LoadLevel("2");
    // The number is stored before the lock is checked, so even a refused level ends up in Level.
    EXPECT_EQ(pref("Level"), 2);
    EXPECT_TRUE(active("Lock Dialog"));
    EXPECT_FALSE(active("Loading"));
    EXPECT_EQ(played("level_click"), 2u);  // once for the button, once for the start
    // Longer than the two-second loading delay, so a load started by mistake would show up here.
    seconds(3);
    EXPECT_EQ(scene(), "Main Menu");

    // Raises the unlocked level by one, from 1 to 2, and refreshes the locks at once without a
    // frame.
    levels().unlocklevelbutton();
    EXPECT_EQ(pref("UnlockedLevel"), 2);
    EXPECT_FALSE(locked(2));
    EXPECT_TRUE(active("Lock Dialog"));  // stays up; no level starts
    EXPECT_FALSE(active("Loading"));

    levels().LoadLevel("2");
    EXPECT_FALSE(active("Lock Dialog"));
    EXPECT_TRUE(active("Loading"));
    // The load is due after 2 s, or 120 frames. At 114 frames the menu is still there, and 12 more
    // pass the mark.
    seconds(1.9);
    EXPECT_EQ(scene(), "Main Menu");
    seconds(0.2);
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_EQ(pref("Level"), 2);
    EXPECT_EQ(pref("modeSelect"), 1);
    EXPECT_EQ(pref("Vehicle"), 1);
}

TEST_F(FrontendLevels, TheUnlockButtonGoesPastTheTenLevelsButNeverWraps) {
    setPref("UnlockedLevel", 10);
    open();
    levels().unlocklevelbutton();
    levels().unlocklevelbutton();
    EXPECT_EQ(pref("UnlockedLevel"), 12);
    EXPECT_TRUE(lockedLevels().empty());

    // Written straight to the store behind the screen's back. The button has to start from the
    // stored value, since counting on from its own 12 would give 13. Adding one to the largest
    // integer would overflow, so the value stays put.
    setPref("UnlockedLevel", std::numeric_limits<std::int32_t>::max());
    levels().unlocklevelbutton();
    EXPECT_EQ(pref("UnlockedLevel"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(levels().unlockLevelNum, std::numeric_limits<std::int32_t>::max());
}

TEST_F(FrontendLevels, LevelTextsThatAreNotLevelNumbersChangeNothing) {
    open();
    levels().levelSelect();
    // Covers plain words, empty text, trailing letters, numbers below 1 and a number too large for
    // 32 bits.
    for (const char* text : {"abc", "", "2x", "0", "-3", "99999999999"}) {
        SCOPED_TRACE(text);
        // The press still makes its sound when the text is refused, so the count is taken anew for
        // each text.
        const auto clicks = played("level_click");
        levels().LoadLevel(text);
        EXPECT_EQ(played("level_click"), clicks + 1);
        EXPECT_TRUE(logged(std::string("Levelselection on 'Level Selection': LoadLevel: \"") + text +
                           "\" is not a level number"));
        EXPECT_FALSE(stored("Level"));
        EXPECT_FALSE(active("Lock Dialog"));
        EXPECT_FALSE(active("Loading"));
        // The number set at opening remains, so a refused text does not change what selectlevel
        // would start.
        EXPECT_EQ(levels().levelNum, 1);
    }
    levels().LoadLevel(" 1 ");  // as a parser of decimal text takes it
    EXPECT_EQ(pref("Level"), 1);
    EXPECT_TRUE(active("Loading"));
}

TEST_F(FrontendLevels, SelectLevelStartsTheLevelInLevelNum) {
    open();
    levels().levelSelect();
    levels().selectlevel();  // levelNum is 1 at each opening
    EXPECT_EQ(pref("Level"), 1);
    EXPECT_TRUE(active("Loading"));
    // One fewer than LoadLevel gives after the same opening steps, because no level button is
    // pressed here.
    EXPECT_EQ(played("level_click"), 1u);
}

TEST_F(FrontendLevels, FreeDriveLeavesLevelAloneAndLoadsAfterThreeSeconds) {
    // One run has no stored level and the other has level 4. The empty run comes first, as its
    // store is carried into the second.
    for (std::optional<int> last : {std::optional<int>{}, std::optional<int>{4}}) {
        SCOPED_TRACE(last.value_or(0));
        launch();
        if (last) setPref("Level", *last);
        open();
        levels().freemode();
        EXPECT_EQ(pref("modeSelect"), 2);
        EXPECT_TRUE(active("Loading"));
        // Free drive waits 3 s, or 180 frames: 174 are too few, and 12 more are enough. The mode
        // screen stays visible under the loading panel meanwhile.
        seconds(2.9);
        EXPECT_EQ(scene(), "Main Menu");
        EXPECT_TRUE(active("Mode Select"));
        seconds(0.2);
        EXPECT_EQ(scene(), "GamePlay");
        // Checks that the key exists as well as its value, because a missing Level and a stored 0
        // could read alike.
        EXPECT_EQ(stored("Level"), last.has_value());
        EXPECT_EQ(pref("Level"), last.value_or(0));
    }
}

TEST_F(FrontendLevels, EveryOpeningWritesModeZeroAndBackGoesToTheGarage) {
    open();
    levels().levelSelect();
    EXPECT_EQ(pref("modeSelect"), 1);
    levels().Backtomode();
    EXPECT_TRUE(active("Mode Select"));
    EXPECT_FALSE(active("Level Panel"));

    levels().BackButton();
    EXPECT_FALSE(active("Level Selection"));
    EXPECT_FALSE(active("Mode Select"));
    EXPECT_TRUE(active("Garage"));
    EXPECT_TRUE(active("Garage Panel"));
    EXPECT_TRUE(active("Menu Camera"));
    EXPECT_TRUE(active("Car 1"));  // the garage shows the vehicle again
    // Going back does not touch the mode. The 0 comes only with the next press of the garage's
    // forward button, which opens this screen again.
    EXPECT_EQ(pref("modeSelect"), 1);

    component<game::VehicleSelection>().NextBtnFun();
    EXPECT_EQ(pref("modeSelect"), 0);
}

TEST_F(FrontendLevels, PageButtonsSwapThePagesWithoutASound) {
    open();
    levels().levelSelect();
    // Taken after the panel is open, so only the two page buttons could change the count.
    const auto clicks = played("click");
    levels().Next();
    EXPECT_TRUE(active("Next Levels"));
    EXPECT_FALSE(active("Previous Levels"));
    // Each page shows only the button that leads to the other page, so the pages and their buttons
    // have to swap together.
    EXPECT_FALSE(active("Next Page"));
    EXPECT_TRUE(active("Previous Page"));
    levels().Previous();
    EXPECT_FALSE(active("Next Levels"));
    EXPECT_TRUE(active("Previous Levels"));
    EXPECT_TRUE(active("Next Page"));
    EXPECT_FALSE(active("Previous Page"));
    EXPECT_EQ(played("click"), clicks);
}

}  // namespace
