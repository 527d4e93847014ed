/*
 * Drives the garage through its button operations and checks coins, ownership, locks and the model
 * on show. Tests enter from the main menu, since Play is what makes the garage active. Stored keys
 * and object names count vehicles from 1, while activeObjectIdx counts from 0. A button call
 * changes coins and dialogs at once, but the lock display follows on the next frame, so the tests
 * step a frame before they rely on it.
 */
#include "frontend_fixture.h"

using frontend_testing::Frontend;

namespace {

// The fixture garage sells vehicle 2 for 500 and vehicle 3 for 1000.
struct FrontendGarage : Frontend {
    // The balance is stored before the scene starts, so the screens find it when they open. One
    // frame runs after the start and one after Play, so that each screen has had its first update.
    void open(int coins = 0) {
        setPref("TotalEarning", coins);
        start("Main Menu");
        frames(1);
        component<game::MainMenu>().Play();
        frames(1);
    }
    game::VehicleSelection& garage() { return component<game::VehicleSelection>(); }
};

TEST_F(FrontendGarage, OpeningOwnsVehicleOneShowsTheBalanceAndLeavesThePriceLabelAlone) {
    open(1234);
    // The test never sets this key; opening the garage writes it, so a new player always has a
    // vehicle to drive.
    EXPECT_EQ(pref("Vehicle1"), 1);
    EXPECT_EQ(label("Balance"), "1234");
    EXPECT_EQ(label("Price"), "Price");
    EXPECT_FALSE(active("Locked"));
    EXPECT_FALSE(active("Buy"));
    garage().RightFun();
    EXPECT_EQ(label("Price"), "500");
    EXPECT_EQ(played("arrow"), 1u);
}

TEST_F(FrontendGarage, ArrowsStopAtBothEndsAndShowOneModelWithItsPlate) {
    open();
    EXPECT_FALSE(active("Left"));
    EXPECT_TRUE(active("Right"));
    // Five steps from position 0 reach position 5, the last of six vehicles.
    for (int i = 0; i < 5; ++i) garage().RightFun();
    frames(1);
    EXPECT_TRUE(active("Left"));
    EXPECT_FALSE(active("Right"));
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(active("Car " + std::to_string(n)), n == 6) << n;
        EXPECT_EQ(active("Name Plate " + std::to_string(n)), n == 6) << n;
    }
    garage().RightFun();  // the buttons hide at the ends; the operation itself wraps
    EXPECT_EQ(garage().activeObjectIdx, 0);
}

TEST_F(FrontendGarage, PurchaseNeedsMoreThanThePriceAndTheLockGoesOnTheNextFrame) {
    struct Case {
        int coins;
        bool offered;
    };
    // Having exactly the price is not enough: 500 is refused, and 501 leaves 1 coin. The store
    // survives launch, so the refused run must leave neither Vehicle nor Vehicle2 behind for the
    // second run.
    for (const Case c : {Case{500, false}, Case{501, true}}) {
        SCOPED_TRACE(c.coins);
        launch();
        open(c.coins);
        garage().RightFun();
        frames(1);
        EXPECT_TRUE(active("Locked"));
        EXPECT_TRUE(garage().isLocked);
        garage().NextBtnFun();
        EXPECT_EQ(active("Unlock Dialog"), c.offered);
        EXPECT_EQ(active("Insufficient Cash"), !c.offered);
        // Vehicle holds the chosen vehicle and is written only when the forward button goes
        // through, so opening a dialog must not create it.
        EXPECT_FALSE(stored("Vehicle"));
        if (!c.offered) {
            garage().CashOKBtnFun();
            EXPECT_FALSE(active("Insufficient Cash"));
            EXPECT_EQ(pref("TotalEarning"), 500);
            EXPECT_EQ(pref("Vehicle2"), 0);
            continue;
        }
        garage().UnlockYesFun();
        EXPECT_EQ(pref("TotalEarning"), 1);
        EXPECT_EQ(pref("Vehicle2"), 1);
        EXPECT_EQ(label("Balance"), "1");  // at once
        EXPECT_FALSE(active("Unlock Dialog"));
        EXPECT_TRUE(active("Locked"));  // until the next frame's refresh
        frames(1);
        EXPECT_FALSE(active("Locked"));
        EXPECT_FALSE(active("Buy"));
        // The vehicle is owned now, so the same button that opened the dialog stores the choice
        // and moves on to the mode screen.
        garage().NextBtnFun();
        EXPECT_EQ(pref("Vehicle"), 2);
        EXPECT_TRUE(active("Mode Select"));
        EXPECT_FALSE(active("Garage"));
        EXPECT_FALSE(active("Car 2"));
    }
}

TEST_F(FrontendGarage, ForwardOnALockedVehicleWritesNothingEvenInTheFrameOfTheArrow) {
    open(100);
    garage().RightFun();
    garage().NextBtnFun();  // same frame: the per-frame lock refresh has not run yet
    EXPECT_FALSE(stored("Vehicle"));
    EXPECT_TRUE(active("Garage"));
    // Vehicle 1 was unlocked a moment ago, so a check of the lock flag left from the last frame
    // would have let vehicle 2 through. Ownership has to be looked up at the press.
    EXPECT_TRUE(active("Insufficient Cash"));
    EXPECT_FALSE(active("Mode Select"));
}

TEST_F(FrontendGarage, AnOwnedVehicleIsNeverChargedAgainAndNegativePricesAreNotSold) {
    setPref("Vehicle2", 1);
    open(1200);
    garage().RightFun();
    garage().RightFun();
    frames(1);
    garage().NextBtnFun();
    ASSERT_TRUE(active("Unlock Dialog"));  // vehicle 3 for 1000
    garage().LeftFun();                    // back to the owned vehicle 2 with the dialog still up
    // The answer applies to the vehicle on show now, not the one the dialog was opened for.
    // Without the ownership check, vehicle 2 would cost 500 again and leave 700.
    garage().UnlockYesFun();
    EXPECT_EQ(pref("TotalEarning"), 1200);

    // A plain comparison would accept this price, as 1200 is more than -300, and subtracting it
    // would raise the balance to 1500.
    garage().Vehicle3Price = -300;
    garage().RightFun();
    frames(1);
    garage().NextBtnFun();
    EXPECT_TRUE(active("Insufficient Cash"));
    EXPECT_TRUE(logged("VehicleSelection on 'Garage': Vehicle3Price is -300; a price below 0 is not sold"));
    // The confirm operation is called directly although its dialog was not offered, so it has to
    // refuse the price by itself.
    garage().UnlockYesFun();
    EXPECT_EQ(pref("TotalEarning"), 1200);
    EXPECT_EQ(pref("Vehicle3"), 0);
}

TEST_F(FrontendGarage, FreeCoinsAndRewardButtonsNeverChangeTheBalance) {
    open(70);
    garage().showAd();
    garage().freecoin();
    EXPECT_TRUE(active("Reward Panel"));
    // The panel is opened twice because it has two ways out, Givereward and rewardBtnFun. Both
    // close it and neither pays.
    garage().Givereward();
    EXPECT_FALSE(active("Reward Panel"));
    garage().freecoin();
    garage().rewardBtnFun();
    EXPECT_FALSE(active("Reward Panel"));
    EXPECT_EQ(pref("TotalEarning"), 70);
    EXPECT_EQ(played("click"), 1u + 5u);  // Play, then each press here
}

TEST_F(FrontendGarage, BackShowsTheMainMenuWithItsViewpointAndTheGarageKeepsItsPosition) {
    open();
    garage().RightFun();
    garage().BackButtonFun();
    EXPECT_TRUE(active("Main Menu"));
    EXPECT_TRUE(active("Main Menu Panel"));
    EXPECT_FALSE(active("Garage"));
    EXPECT_TRUE(active("Car 2"));  // stays visible behind the menu
    EXPECT_EQ(component<game::SmoothCameraFollow>().offset, engine::Vec3(-0.11f, 0.06f, -4.58f));
    EXPECT_EQ(pref("ShowRateDialog"), 3);  // the menu's opening step ran again
    component<game::MainMenu>().Play();
    // Position 1 is vehicle 2, chosen before going back, so reopening does not return to the first
    // vehicle.
    EXPECT_EQ(garage().activeObjectIdx, 1);
}

TEST_F(FrontendGarage, ShortArraysAndAStartOutsideTheListAreReportedAndNeverCrash) {
    start("Main Menu");
    auto& g = garage();  // not created yet: its holder is inactive
    // The lists are cut before Play because the garage checks them when it first becomes active.
    g.vehicles.resize(3);
    g.vehicleprice.resize(2);
    g.activeObjectIdx = 9;
    component<game::MainMenu>().Play();
    EXPECT_TRUE(logged("VehicleSelection on 'Garage': vehicles has 3 entries, fewer than the 6 of vehicleList"));
    EXPECT_TRUE(logged("VehicleSelection on 'Garage': vehicleprice has 2 entries, fewer than the 6 of vehicleList"));
    EXPECT_TRUE(
        logged("VehicleSelection on 'Garage': activeObjectIdx 9 is not a position of vehicleList; starting at 5"));
    EXPECT_TRUE(active("Car 6"));
    // Eight steps from position 5 wrap to 0, run up to 5 again and end at 1. On the way they pass
    // positions beyond the end of both shortened lists.
    for (int i = 0; i < 8; ++i) {
        g.RightFun();
        frames(1);
    }
    EXPECT_EQ(g.activeObjectIdx, 1);
    EXPECT_EQ(label("Price"), "500");
}

}  // namespace
