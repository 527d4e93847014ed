/*
 * Runs the main menu: each enabling unpauses the audio, counts the showing and decides on the rate
 * dialog, while the buttons open the garage, store pages or the exit dialog's choices. The showing
 * counter and the rated flag live in the preferences, so the rhythm of the rate dialog does not
 * restart with each visit.
 */
#include "game/frontend/MainMenu.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/os/OsServices.h"
#include "game/core/Keys.h"
#include "game/core/Links.h"
#include "game/frontend/MenuSupport.h"

namespace game {

namespace {
const engine::Vec3 kGarageViewpoint{-0.08f, 1.24f, -3.13f};
constexpr int kRateEvery = 3;
}  // namespace

void MainMenu::awake() {
    maincamera = engine::Camera::main(world());
    engine::Screen::of(engine()).setSleepTimeout(engine::Screen::kNeverSleep);
}

void MainMenu::onEnable() {
    engine::AudioSystem::of(engine()).setPaused(false);  // a play scene may have left it on
    // The default of 1 makes the very first showing number 1, so the dialog is due at 3, 6 and 9.
    // With a default of 0 it would appear at once, as 0 % 3 is 0.
    const std::int32_t showing = prefs().getInt(keys::kShowRateDialog, 1);
    const std::int32_t rated = prefs().getInt(keys::kAlreadyRated);
    if (rated == 1)
        menu::setActive(RateUsDialog, false);
    else if (rated == 0 && showing % kRateEvery == 0)
        ShowRateDialog();
    // Wraps at the top of the range instead of overflowing; the cycle of three goes on.
    prefs().setInt(keys::kShowRateDialog, static_cast<std::int32_t>(std::int64_t{showing} + 1));
}

void MainMenu::update() {
    // Held, not pressed: the dialog comes back on every frame the key is down.
    if (input().keyHeld(engine::Key::Escape)) menu::setActive(exitdialoge, true);
}

void MainMenu::ShowRateDialog() { menu::setActive(RateUsDialog, true); }

void MainMenu::Play() {
    // Moves the follow camera's offset to the garage view before the garage objects are switched
    // on.
    if (lerp) lerp->offset = kGarageViewpoint;
    playClickSound();
    menu::setActive(VehicleSelction, true);
    menu::setActive(vehicleselectionscript, true);
    menu::setActive(cars, true);
    menu::setActive(mainmenuscript, false);
    menu::setActive(MainMenupanel, false);
}

void MainMenu::RateUsButton() {
    // Recorded on the press itself; whether the player really rates is not checked, and the dialog
    // stops coming up from then on.
    prefs().setInt(keys::kAlreadyRated, 1);
    playClickSound();
    openRateLink();
    menu::setActive(RateUsDialog, false);
}

// Counts as rated just like RateUsButton(), but leaves the rate dialog as it is.
void MainMenu::RateUsLink() {
    prefs().setInt(keys::kAlreadyRated, 1);
    playClickSound();
    openRateLink();
}

void MainMenu::laterDialogButton() {
    playClickSound();
    menu::setActive(RateUsDialog, false);
}

void MainMenu::MoreAppsButton() {
    playClickSound();
    engine::OsServices::of(engine()).openWebLink(links::kStoreSite, links::kStorePath,
                                                 {{links::kStoreQueryKey, links::kDeveloperId}});
}

void MainMenu::ExitDialogYesButton() {
    playClickSound();
    engine::OsServices::of(engine()).quit();
}

void MainMenu::ExitDialogNoButton() {
    playClickSound();
    menu::setActive(exitdialoge, false);
}

void MainMenu::playClickSound() { menu::playOneShot(*this, click); }

void MainMenu::openRateLink() {
    engine::OsServices::of(engine()).openWebLink(links::kStoreSite, links::kStorePath,
                                                 {{links::kStoreQueryKey, links::kPackageId}});
}

}  // namespace game
