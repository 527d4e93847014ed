#pragma once
// The level and mode selection, third screen of "Main Menu": free-drive mode,
// or one of the levels on two pages with a lock image (each button's first
// child) on every level not yet unlocked, the lock dialog and its unlock
// button. Writes "modeSelect" and "Level" for the play scene and loads it
// after the loading panel's wait.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Raycast.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"

namespace game {

class Levelselection : public engine::Component {
public:
    engine::AudioClipRef click;
    engine::AudioClipRef lvlclick;
    std::vector<engine::Ref<engine::Button>> levelButton;  // entry i is level i + 1
    engine::Ref<engine::Object> backButton;
    engine::Ref<engine::Object> loading;
    int pageNo = 0;
    int levelNum = 1;
    engine::Ref<engine::Object> lockDialog;
    engine::Ref<engine::Object> lockDialogOkButton;
    engine::Ref<engine::Object> levelSelectionPanel;
    engine::Ref<engine::Object> modeSelect;
    engine::Ref<engine::Object> VSSScript;
    engine::Ref<engine::Object> VSPanel;
    engine::Ref<engine::Object> vcam;
    engine::Ref<engine::Object> vcars;
    engine::Ref<engine::Object> levelSelectionScript;
    engine::Ref<engine::Object> PreviousLevels;
    engine::Ref<engine::Object> NextLevels;
    std::vector<engine::Ref<engine::Object>> buttons;  // the page buttons: first page, second page

    // Copy of "UnlockedLevel", taken at each opening and after each unlock.
    int unlockLevelNum = 0;

    void awake() override;
    void onEnable() override;

    void levelSelect();
    void freemode();
    void LoadLevel(std::string levelName);
    void selectlevel();
    void nextButtonFunction();
    void Next();
    void Previous();
    void Backtomode();
    void BackButton();
    void OkButtonClick();
    void no();
    void unlocklevelbutton();

private:
    void unlockLevels(int num);
    void showPage(bool second);
    void playClickSound();
    void playlvlclickSound();
    engine::Routine Wait();
    engine::Routine free();

    engine::RaycastHit hit;
    engine::Ray myRay;
};

}  // namespace game
