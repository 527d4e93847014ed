/*
 * Keeps one garage position, activeObjectIdx, and makes the models, arrows, lock, price and
 * purchase follow it. awake forces it into the range of vehicleList, the arrow handlers move it
 * with wrap-around, and update redraws balance, arrows and lock from it every frame. Positions
 * count from 0, while the stored vehicle number and the ownership keys count from 1. A purchase
 * runs from NextBtnFun through showDialogs to UnlockYesFun, with coins and ownership kept in
 * prefs.
 */
#include "game/frontend/VehicleSelection.h"

#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/Keys.h"
#include "game/core/Numbering.h"
#include "game/frontend/MenuSupport.h"

namespace game {

engine::Ref<VehicleSelection> VehicleSelection::insatance;

namespace {
const engine::Vec3 kMainMenuViewpoint{-0.11f, 0.06f, -4.58f};

// Signed on purpose: for an empty list count - 1 gives -1, where the unsigned size would wrap to a
// huge value.
int count(const std::vector<engine::Ref<engine::Object>>& list) { return static_cast<int>(list.size()); }
}  // namespace

void VehicleSelection::awake() {
    // HudCameraScript::Menu leaves a paused run without lifting the audio pause, so it is lifted
    // here.
    engine::AudioSystem::of(engine()).setPaused(false);
    insatance = this;
    mainCamera = engine::Camera::main(world());
    menu::setActive(cars, true);

    // The code shows and prices each position of vehicleList; say at once where the scene falls short.
    const std::size_t models = vehicleList.size();
    if (vehicles.size() < models)
        log().write(menu::where(*this) + ": vehicles has " + std::to_string(vehicles.size()) +
                    " entries, fewer than the " + std::to_string(models) + " of vehicleList");
    if (vehicleprice.size() < models)
        log().write(menu::where(*this) + ": vehicleprice has " + std::to_string(vehicleprice.size()) +
                    " entries, fewer than the " + std::to_string(models) + " of vehicleList");
    // The nearest valid position is taken: with 6 models, 9 becomes 5 and -3 becomes 0. An empty
    // list is left alone, as it has no valid position.
    if (models > 0 && (activeObjectIdx < 0 || activeObjectIdx >= count(vehicleList))) {
        const int fixed = activeObjectIdx < 0 ? 0 : count(vehicleList) - 1;
        log().write(menu::where(*this) + ": activeObjectIdx " + std::to_string(activeObjectIdx) +
                    " is not a position of vehicleList; starting at " + std::to_string(fixed));
        activeObjectIdx = fixed;
    }
}

void VehicleSelection::onEnable() {
    menu::setActive(menu::entry(vehicleList, activeObjectIdx), true);  // the forward button hid it
    showBalance();
    isLocked = false;
    // Vehicle number 1, garage position 0, is owned from the start; chargedPrice has no price for
    // it.
    prefs().setInt(vehicleOwnedKey(1), 1);
}

void VehicleSelection::update() {
    showBalance();
    setLeftRightButtons(activeObjectIdx, 0, count(vehicleList) - 1);
    setLocks();
}

// Shows the arrows that lead somewhere inside min..max. For positions 0 to 5, position 0 shows the
// right arrow, 5 the left one, and 2 both.
void VehicleSelection::setLeftRightButtons(int number, int min, int max) {
    if (number != min && number != max) {
        menu::setActive(rightButton, true);
        menu::setActive(leftButton, true);
    }
    if (number == min) {
        menu::setActive(leftButton, false);
        menu::setActive(rightButton, true);
    }
    if (number == max) {  // with one model both ends apply, and the left arrow stays
        menu::setActive(rightButton, false);
        menu::setActive(leftButton, true);
    }
}

// Starts from the unlocked look and adds the lock only for a position below kVehicleCount that is
// not owned. Models past that count therefore show no lock, and NextBtnFun lets them through.
void VehicleSelection::setLocks() {
    menu::setActive(buyBtn, false);
    menu::setActive(lockedImage, false);
    isLocked = false;
    if (activeObjectIdx >= 0 && activeObjectIdx < kVehicleCount && !owned(activeObjectIdx)) {
        menu::setActive(buyBtn, true);
        menu::setActive(lockedImage, true);
        isLocked = true;
    }
}

bool VehicleSelection::owned(int position) const {
    return prefs().getInt(vehicleOwnedKey(position + 1)) != 0;
}

// Walks the length of list and hides the entry of vehicles at the same position too, so the two
// lists must keep the same order.
void VehicleSelection::hideAll(const std::vector<engine::Ref<engine::Object>>& list) {
    for (int i = 0; i < count(list); ++i) {
        menu::setActive(list[static_cast<std::size_t>(i)], false);
        menu::setActive(menu::entry(vehicles, i), false);
    }
}

void VehicleSelection::showOne(const std::vector<engine::Ref<engine::Object>>& list, int position) {
    menu::setActive(menu::entry(list, position), true);
    menu::setActive(menu::entry(vehicles, position), true);
}

void VehicleSelection::LeftFun() {
    SettingsClickSound();
    // Checked before the index moves, since with no models the wrap would leave activeObjectIdx at
    // -1.
    if (vehicleList.empty()) return;
    // From position 0 the step gives -1 and wraps to the last model, 5 of 6.
    if (--activeObjectIdx < 0) activeObjectIdx = count(vehicleList) - 1;
    hideAll(vehicleList);
    showOne(vehicleList, activeObjectIdx);
    showPrice();
}

void VehicleSelection::RightFun() {
    SettingsClickSound();
    if (vehicleList.empty()) return;
    if (++activeObjectIdx >= count(vehicleList)) activeObjectIdx = 0;
    hideAll(vehicleList);
    showOne(vehicleList, activeObjectIdx);
    showPrice();
}

// The label reads vehicleprice, while the charge comes from chargedPrice and the Vehicle2Price to
// Vehicle6Price fields. A price change has to be made in both. For a position without an entry the
// label keeps its old text.
void VehicleSelection::showPrice() {
    if (!vehiclepricetxt) return;
    if (activeObjectIdx < 0 || static_cast<std::size_t>(activeObjectIdx) >= vehicleprice.size()) return;
    vehiclepricetxt->setText(std::to_string(vehicleprice[static_cast<std::size_t>(activeObjectIdx)]));
}

void VehicleSelection::showBalance() {
    if (totalEarningTxt) totalEarningTxt->setText(std::to_string(prefs().getInt(keys::kTotalEarning)));
}

void VehicleSelection::NextBtnFun() {
    playClickSound();
    // The lock state as it is now: an arrow tapped in the same frame has not been seen by update yet.
    setLocks();
    if (isLocked) {
        showDialogs();
        return;
    }
    menu::setActive(menu::entry(vehicleList, activeObjectIdx), false);
    // Stored counting from 1: position 2 is saved as 3, which HudCameraScript::chosenCar turns
    // back into an index of Cars.
    prefs().setInt(keys::kVehicle, activeObjectIdx + 1);
    menu::setActive(vehicleSelectionScript, false);
    menu::setActive(cars, false);
    menu::setActive(LevelSelectionScript, true);
    menu::setActive(vehcicleselectionPanel, false);
    menu::setActive(modeSelect, true);
}

std::optional<int> VehicleSelection::chargedPrice(int position) {
    static constexpr const char* kNames[] = {"Vehicle2Price", "Vehicle3Price", "Vehicle4Price", "Vehicle5Price",
                                             "Vehicle6Price"};
    const int prices[] = {Vehicle2Price, Vehicle3Price, Vehicle4Price, Vehicle5Price, Vehicle6Price};
    if (position < 1 || position >= kVehicleCount) return std::nullopt;
    // The table begins with the second vehicle, hence the shift: position 1 reads prices[0],
    // Vehicle2Price, and position 5 reads prices[4], Vehicle6Price. The range check above keeps
    // the index within 0 to 4.
    const int price = prices[position - 1];
    if (price < 0) {
        log().write(menu::where(*this) + ": " + kNames[position - 1] + " is " + std::to_string(price) +
                    "; a price below 0 is not sold");
        return std::nullopt;
    }
    return price;
}

void VehicleSelection::showDialogs() {
    const int p = activeObjectIdx;
    const auto price = chargedPrice(p);
    if (price && prefs().getInt(keys::kTotalEarning) > *price && !owned(p))
        menu::setActive(unlockDialog, true);
    else
        menu::setActive(insuficientCash, true);
}

// Checks price, balance and ownership again rather than relying on the dialog that led here. With
// 500 coins and a price of 300 it stores 200 and marks the vehicle owned; in the refused cases it
// changes nothing.
void VehicleSelection::unlockFunction() {
    const int p = activeObjectIdx;
    const auto price = chargedPrice(p);
    if (!price) return;
    const std::int32_t balance = prefs().getInt(keys::kTotalEarning);
    // An owned vehicle is never charged again, whatever dialog was left open.
    if (balance < *price || owned(p)) return;
    prefs().setInt(keys::kTotalEarning, balance - *price);
    prefs().setInt(vehicleOwnedKey(p + 1), 1);
}

// The dialog closes whether or not the purchase went through. The balance is redrawn at once; the
// lock and buy button go at the next update, through setLocks.
void VehicleSelection::UnlockYesFun() {
    playClickSound();
    unlockFunction();
    showBalance();
    menu::setActive(unlockDialog, false);
}

void VehicleSelection::UnlockNoBtn() {
    playClickSound();
    menu::setActive(unlockDialog, false);
}

void VehicleSelection::CashOKBtnFun() {
    playClickSound();
    menu::setActive(insuficientCash, false);
}

void VehicleSelection::BackButtonFun() {
    playClickSound();
    menu::setActive(mainMenuScript, true);
    menu::setActive(vehicleSelectionScript, false);
    menu::setActive(vehcicleselectionPanel, false);
    // NextBtnFun hides cars on its way forward; going back they stay on, and the camera offset is
    // set to the main menu's view of them.
    menu::setActive(cars, true);
    menu::setActive(mainMenuPanel, true);
    if (lerp) lerp->offset = kMainMenuViewpoint;
}

void VehicleSelection::showAd() { playClickSound(); }

void VehicleSelection::freecoin() {
    playClickSound();
    menu::setActive(rewardsucceded, true);
}

void VehicleSelection::Givereward() {
    playClickSound();
    menu::setActive(rewardsucceded, false);
}

void VehicleSelection::rewardBtnFun() {
    playClickSound();
    menu::setActive(rewardsucceded, false);
}

void VehicleSelection::playClickSound() { menu::playOneShot(*this, click); }
void VehicleSelection::SettingsClickSound() { menu::playOneShot(*this, SettingsClick); }

}  // namespace game
