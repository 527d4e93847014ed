/*
 * Shows how the last run ended and credits its coins, working only from the prefs that the play
 * scene stored before loading this one. start() adds the earnings to the saved total, fills the
 * labels, then picks a panel by the outcome string; a completed level may also unlock the next one
 * and bring up the rating dialog. The leave buttons share one latch, beginLeaving(), so a single
 * scene change is started, after a two-second wait with the loading object shown.
 */
#include "game/results/FinalGameOver.h"

#include <limits>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/os/OsServices.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "game/core/Numbering.h"
#include "game/core/Scenes.h"
#include "game/core/Links.h"

namespace game {

namespace {

constexpr double kLeaveWait = 2.0;
constexpr int kRatePromptEvery = 3;

void setActive(const engine::Ref<engine::Object>& o, bool active) {
    if (o) o->setActive(active);
}

}  // namespace

// Hides the next button on the last level; Next() checks the level again for itself.
void FinalGameOver::awake() {
    if (prefs().getInt(keys::kLevel) == kLevelCount) setActive(next, false);
}

void FinalGameOver::start() {
    // The play scene may have left the audio paused.
    engine::AudioSystem::of(engine()).setPaused(false);

    const int total = prefs().getInt(keys::kTotalEarning);
    int earning = prefs().getInt(keys::kEarning);
    if (earning < 0) {
        // A run never earns less than nothing; a stored negative must not take coins away.
        log().warn("FinalGameOver on '" + object().name() + "': \"" + keys::kEarning + "\" is " +
                   std::to_string(earning) + ", crediting 0");
        // With earning at 0 or above, the subtraction in the saturation check below cannot
        // overflow.
        earning = 0;
    }
    // Saturates instead of wrapping round to a negative balance.
    totalEarning = total > std::numeric_limits<int>::max() - earning ? std::numeric_limits<int>::max() : total + earning;
    prefs().setInt(keys::kTotalEarning, totalEarning);

    setLabel(timeTxt, "timeTxt", " " + std::to_string(prefs().getInt(keys::kTime)) + " Sec");
    setLabel(earningTxt, "earningTxt", std::to_string(earning));

    // The outcome strings are matched exactly, and text that fits none of them leaves the result
    // panels as the scene set them.
    const std::string outcome = prefs().getString(keys::kGameOver);
    if (outcome == outcome::kTimeUp) {
        playCrashSound();
        setActive(timeUp, true);
    }
    if (outcome == outcome::kCrash) {
        playCrashSound();
        setActive(crash, true);
    }
    if (outcome == outcome::kLevelComplete) {
        playCompleteSound();
        const int level = prefs().getInt(keys::kLevel);
        const int unlocked = prefs().getInt(keys::kUnlockedLevel);
        // Only finishing the newest unlocked level opens another: with 4 unlocked, completing
        // level 4 stores 5, while replaying level 2 changes nothing.
        if (unlocked == level && unlocked < std::numeric_limits<int>::max())
            prefs().setInt(keys::kUnlockedLevel, unlocked + 1);
        // Asks after levels 3, 6, 9 and so on until rateusnow() stores kRateUs. rateuslater()
        // stores nothing, so the question returns at the next multiple of three.
        if (level % kRatePromptEvery == 0 && prefs().getInt(keys::kRateUs) == 0) {
            setActive(dialog, true);
            prefs().setInt(keys::kRateUsShown, 1);
        }
        setActive(levelComplete, true);
    }
}

// The click sounds before the latch is tested, so a repeated press is still heard but starts no
// second load. kLevel stays as it is, which makes the play scene run the same level again.
void FinalGameOver::Restart() {
    playclickSound();
    if (!beginLeaving()) return;
    setActive(loading, true);
    startRoutine(Wait());
}

void FinalGameOver::Next() {
    playclickSound();
    // Tested before the latch is taken, so a refused press leaves Restart and the main menu
    // usable.
    if (prefs().getInt(keys::kLevel) >= kLevelCount) return;  // no level after the last
    if (!beginLeaving()) return;
    setActive(loading, true);
    // Stored before the wait begins, so the play scene finds the new level number when it loads.
    prefs().setInt(keys::kLevel, prefs().getInt(keys::kLevel) + 1);
    startRoutine(Wait2());
}

void FinalGameOver::mainMenu() {
    playclickSound();
    if (!beginLeaving()) return;
    setActive(loading, true);
    startRoutine(Wait1());
}

// The answer is stored as soon as the page is requested; whether a rating was given is not known
// here.
void FinalGameOver::rateusnow() {
    playclickSound();
    openStorePage(links::kPackageId);
    prefs().setInt(keys::kRateUs, 1);
    setActive(dialog, false);
}

void FinalGameOver::rateuslater() {
    playclickSound();
    setActive(dialog, false);
}

void FinalGameOver::ad_complete() { openStorePage(links::kDeveloperId); }

void FinalGameOver::ad_fail() { openStorePage(links::kDeveloperId); }

void FinalGameOver::playCrashSound() { play(CrashClip); }
void FinalGameOver::playCompleteSound() { play(levelCompleteClip); }
void FinalGameOver::playclickSound() { play(click); }

engine::Routine FinalGameOver::Wait() {
    co_await engine::WaitSeconds{kLeaveWait};
    scenes().load(scenes::kGamePlay, engine::LoadMode::Sync);
}

engine::Routine FinalGameOver::Wait1() {
    co_await engine::WaitSeconds{kLeaveWait};
    scenes().load(scenes::kMainMenu, engine::LoadMode::Async);
}

engine::Routine FinalGameOver::Wait2() {
    co_await engine::WaitSeconds{kLeaveWait};
    scenes().load(scenes::kGamePlay, engine::LoadMode::Async);
}

// Needs an AudioSource on this same object. The test of `clip` serves only the log text, so that
// an empty reference is not read for its name.
void FinalGameOver::play(const engine::AudioClipRef& clip) {
    if (auto* source = object().getComponent<engine::AudioSource>()) {
        source->playOneShot(clip);
        return;
    }
    log().warn("FinalGameOver on '" + object().name() + "': no AudioSource to play " +
               (clip ? "'" + clip->name + "'" : std::string("a sound")) + " on");
}

// An empty holder is passed over silently, but one without a Text component is logged together
// with the text it would have shown.
void FinalGameOver::setLabel(const engine::Ref<engine::Object>& holder, const char* field, const std::string& text) {
    if (!holder) return;
    if (auto* label = holder->getComponent<engine::Text>()) {
        label->setText(text);
        return;
    }
    log().warn("FinalGameOver on '" + object().name() + "': " + field + " '" + holder->name() +
               "' has no Text to show \"" + text + "\"");
}

void FinalGameOver::openStorePage(const char* id) {
    engine::OsServices::of(engine()).openWebLink(links::kStoreSite, links::kStorePath, {{links::kStoreQueryKey, id}});
}

// True for the first caller and false for later ones. A caller must go on to start its load after
// true, as the latch is not released here.
bool FinalGameOver::beginLeaving() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

}  // namespace game
