#pragma once
// The level controller of the play scene: one visit of "GamePlay". In level mode
// it shows the chosen level's course, puts the chosen vehicle at the level's start
// pose, counts the time limit down, keeps the score and ends the run by writing
// the outcome and loading the results scene. In free-drive mode it only wakes the
// chosen vehicle where the scene put it. Both modes run the countdown, whose waits
// are real seconds so that it runs on through a pause.
//
// The checkpoint route and the vehicle trigger handler reach it through `instance`.

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Text.h"
#include "game/play/LevelInfo.h"

namespace game {

class HudCameraScript : public engine::Component {
public:
    // The controller of the loaded play scene; a new load replaces it.
    static engine::Ref<HudCameraScript> instance;

    engine::Ref<engine::Object> pauseMenu;
    engine::Ref<engine::Transform> target;  // the active vehicle; this object follows it
    engine::Ref<engine::Object> OutSideCamera;
    engine::Ref<engine::Object> CameraTarget;
    bool isPause = false;
    bool gameOver = false;
    int cameraPosition = 0;
    bool startPosition = false;
    bool endPosition = false;
    float mytime = 0.f;  // seconds left in the run
    float timeBarValue = 0.f;
    float totalTime = 0.f;
    int earning = 0;
    engine::Ref<engine::Text> timeRemaning;
    engine::Ref<engine::Text> scoreshow;
    engine::AudioClipRef click;
    engine::Ref<engine::Object> Loading;
    std::vector<engine::Ref<engine::Object>> Spawnpoints;
    engine::Ref<engine::Object> loaderspawnobj;  // its children are the levels' spawn points
    engine::Ref<engine::Object> Loader;
    std::vector<engine::Ref<engine::Object>> Cars;  // vehicle n at n - 1
    int levelpref = 0;
    bool istart = false;
    std::vector<LevelInfo> levels;  // level n at n - 1
    engine::Ref<engine::Object> controls;
    engine::Ref<engine::Object> CurrentEndPoint;
    engine::Ref<engine::Object> levelfailedimage;
    engine::Ref<engine::Object> counter;
    engine::Ref<engine::Text> GoText;
    engine::Ref<engine::Object> timebg;
    engine::Ref<engine::Object> coinbg;

    // The controller's own state.
    int gscore = 0;
    bool isLevelSeven = false;

    void awake() override;
    void update() override;

    void scoreadd();
    void LevelComplete();
    void LevelFailed();
    void TimeCalcultion();

    void pauseFunction();
    void resumeFunction();
    void restart();
    void Menu();
    void ResetCar1();
    void OnclickInfo();

    // Claims the end of the run for its caller: false once a run end has been
    // taken, so that a second end in the same frame cannot rewrite the outcome.
    bool endRun();
    // `number` when this scene has that level (in `levels` and under
    // `loaderspawnobj`); otherwise level 1, with a log line naming "Level".
    int checkedLevel(int number);
    // The record of level `number`, if `levels` has one.
    const LevelInfo* level(int number) const;

    // The remaining-time label: "45Sec" below a minute, "2:05" from one on.
    static std::string timeLabel(float seconds);

private:
    void LStart();
    void TimeOver();
    void playClickSound();
    engine::Routine two();
    engine::Routine three();
    engine::Routine Go();
    engine::Routine HideShow();
    engine::Routine Wait();
    engine::Routine menuWait();

    engine::Object* chosenCar();
    void setVehicleControl(bool on);
    std::string place() const;

    bool runEnded_ = false;
};

}  // namespace game
