/*
 * Drives the choice of mode and level and starts the play scene. Both modes load the same scene,
 * so the stored "modeSelect" is what tells them apart. A level choice passes through
 * nextButtonFunction(), which compares levelNum with unlockLevelNum and either raises the lock
 * dialog or starts the timed load. unlockLevelNum is a working copy of the preference, so code
 * that changes "UnlockedLevel" has to refresh it as unlocklevelbutton() does.
 */
#include "game/frontend/Levelselection.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/Engine.h"
#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/frontend/MenuSupport.h"

namespace game {

namespace {

constexpr int kLevelMode = 1;
constexpr int kFreeDriveMode = 2;
constexpr double kLevelLoadingWait = 2.0;
constexpr double kFreeDriveLoadingWait = 3.0;

// A level button's text as a level number: a decimal integer, spaces around it allowed.
std::optional<int> levelNumberOf(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
    if (b < e && text[b] == '+') ++b;
    int value = 0;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole text has to be used up: " 7 " gives 7, while "7a" stops early, "" has no digits
    // and "99999999999" does not fit an int, so these three give no number.
    if (first == last || ec != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace

void Levelselection::awake() {
    menu::setActive(levelSelectionPanel, false);
    menu::setActive(modeSelect, true);
    menu::setActive(loading, false);
    if (buttons.size() < 2)
        log().write(menu::where(*this) + ": buttons has " + std::to_string(buttons.size()) +
                    " entries; the page buttons need two");
}

void Levelselection::onEnable() {
    // 0 is neither mode; it stands until levelSelect() stores 1 or freemode() stores 2.
    prefs().setInt(keys::kModeSelect, 0);
    // Below 1 means not set up (0 on a fresh installation): level 1 is always playable.
    if (prefs().getInt(keys::kUnlockedLevel) < 1) prefs().setInt(keys::kUnlockedLevel, 1);
    pageNo = 1;
    levelNum = 1;
    unlockLevelNum = prefs().getInt(keys::kUnlockedLevel);
    unlockLevels(unlockLevelNum);
}

void Levelselection::unlockLevels(int num) {
    const std::size_t n = num < 0 ? 0 : static_cast<std::size_t>(num);
    // Opens the first num entries: with num 3, the locks of entries 0 to 2 (levels 1 to 3) are
    // hidden. Locks are only ever hidden here, never shown again, and a number beyond the array
    // stops at its end.
    for (std::size_t i = 0; i < n && i < levelButton.size(); ++i) {
        engine::Button* b = levelButton[i].get();
        if (!b) continue;
        if (engine::Object* lock = b->object().child(0))
            lock->setActive(false);
        else
            log().write(menu::where(*this) + ": levelButton entry " + std::to_string(i) + " ('" + b->object().name() +
                        "') has no child for its lock image");
    }
}

void Levelselection::levelSelect() {
    playClickSound();
    prefs().setInt(keys::kModeSelect, kLevelMode);
    menu::setActive(levelSelectionPanel, true);
    menu::setActive(modeSelect, false);
}

void Levelselection::freemode() {
    playClickSound();
    prefs().setInt(keys::kModeSelect, kFreeDriveMode);  // no "Level": the play scene keeps the last one
    menu::setActive(loading, true);
    // The routine waits without blocking, so the loading panel can be drawn before the scene
    // change begins.
    startRoutine(free());
}

engine::Routine Levelselection::free() {
    co_await engine::WaitSeconds{kFreeDriveLoadingWait};
    menu::setActive(levelSelectionPanel, false);
    menu::setActive(modeSelect, false);
    scenes().load(scenes::kGamePlay, engine::LoadMode::Async);
}

void Levelselection::LoadLevel(std::string levelName) {
    playlvlclickSound();
    const auto number = levelNumberOf(levelName);
    // Zero and negative numbers parse but are turned away here, before levelNum, the stored level
    // or the lock dialog is touched.
    if (!number || *number < 1) {
        log().write(menu::where(*this) + ": LoadLevel: \"" + levelName + "\" is not a level number");
        return;
    }
    levelNum = *number;
    prefs().setInt(keys::kLevel, levelNum);  // stored even when locked
    menu::setActive(lockDialog, unlockLevelNum < levelNum);
    nextButtonFunction();
}

void Levelselection::selectlevel() {
    prefs().setInt(keys::kLevel, levelNum);
    menu::setActive(lockDialog, unlockLevelNum < levelNum);
    nextButtonFunction();
}

void Levelselection::nextButtonFunction() {
    playlvlclickSound();
    // The check that actually holds back a locked level: with unlockLevelNum 3, level 3 goes on
    // and level 4 ends at the dialog. It is repeated here because a button can call this method
    // directly, without LoadLevel() or selectlevel().
    if (unlockLevelNum < levelNum) {
        menu::setActive(lockDialog, true);
        return;
    }
    menu::setActive(loading, true);
    startRoutine(Wait());
}

engine::Routine Levelselection::Wait() {
    co_await engine::WaitSeconds{kLevelLoadingWait};
    scenes().load(scenes::kGamePlay, engine::LoadMode::Async);
}

void Levelselection::OkButtonClick() {
    playClickSound();
    menu::setActive(lockDialog, false);
}

void Levelselection::no() {
    playClickSound();
    menu::setActive(levelSelectionPanel, true);
    menu::setActive(lockDialog, false);
}

void Levelselection::unlocklevelbutton() {
    playClickSound();
    const std::int32_t unlocked = prefs().getInt(keys::kUnlockedLevel);
    // No upper bound, but never past the top of the range: a wrap would lock every level.
    if (unlocked < std::numeric_limits<std::int32_t>::max()) prefs().setInt(keys::kUnlockedLevel, unlocked + 1);
    // Read back so that the lock check sees the new limit at once, without the screen being
    // reopened. The lock dialog is not closed here; that is left to OkButtonClick() and no().
    unlockLevelNum = prefs().getInt(keys::kUnlockedLevel);
    unlockLevels(unlockLevelNum);
}

void Levelselection::Next() { showPage(true); }
void Levelselection::Previous() { showPage(false); }

void Levelselection::showPage(bool second) {
    menu::setActive(second ? NextLevels : PreviousLevels, true);
    menu::setActive(second ? PreviousLevels : NextLevels, false);
    if (buttons.size() < 2) return;  // reported when the screen was created
    // The two page buttons swap: going to the second page hides entry 0 and shows entry 1, and
    // going back does the reverse.
    menu::setActive(buttons[second ? 0 : 1], false);
    menu::setActive(buttons[second ? 1 : 0], true);
}

void Levelselection::Backtomode() {
    playClickSound();
    menu::setActive(modeSelect, true);
    menu::setActive(levelSelectionPanel, false);
}

void Levelselection::BackButton() {
    playClickSound();
    // The reverse of MainMenu::Play() one screen further on: this screen's objects go off, then
    // the garage's panel, script, camera and cars come on.
    menu::setActive(levelSelectionScript, false);
    menu::setActive(levelSelectionPanel, false);
    menu::setActive(modeSelect, false);
    menu::setActive(VSPanel, true);
    menu::setActive(VSSScript, true);
    menu::setActive(vcam, true);
    menu::setActive(vcars, true);
}

void Levelselection::playClickSound() { menu::playOneShot(*this, click); }
void Levelselection::playlvlclickSound() { menu::playOneShot(*this, lvlclick); }

}  // namespace game
