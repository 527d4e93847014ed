#pragma once
// The results screen: before its first frame it credits the run's coins, shows
// the earnings and time labels and the outcome panel with its sound, unlocks the
// next level after completing the highest unlocked one and may ask for a
// rating. Its buttons replay, go on to the next level, go back to the menu,
// rate, or open the maker's store page.

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"

namespace game {

class FinalGameOver : public engine::Component {
public:
    engine::Ref<engine::Object> crash;
    engine::Ref<engine::Object> timeUp;
    engine::Ref<engine::Object> levelComplete;
    engine::Ref<engine::Object> loading;
    engine::Ref<engine::Object> earningTxt;
    engine::Ref<engine::Object> totalEarningTxt;
    engine::Ref<engine::Object> timeTxt;
    engine::Ref<engine::Object> dialog;
    engine::AudioClipRef levelCompleteClip;
    engine::AudioClipRef CrashClip;
    engine::AudioClipRef click;
    engine::Ref<engine::Object> next;
    int totalEarning = 0;

    void awake() override;
    void start() override;

    void Restart();
    void Next();
    void mainMenu();
    void rateusnow();
    void rateuslater();
    void ad_complete();
    void ad_fail();

    void playCrashSound();
    void playCompleteSound();
    void playclickSound();
    engine::Routine Wait();
    engine::Routine Wait1();
    engine::Routine Wait2();

private:
    void play(const engine::AudioClipRef& clip);
    void setLabel(const engine::Ref<engine::Object>& holder, const char* field, const std::string& text);
    void openStorePage(const char* id);
    // Once one button has started a scene change, the others only click: a
    // second Next would otherwise raise "Level" twice and skip a level.
    bool beginLeaving();
    bool leaving_ = false;
};

}  // namespace game
