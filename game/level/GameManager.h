#pragma once
// The run of one level in a game scene: sets up the chosen level and car, runs the countdown after the
// intro, serves the in-level buttons and holds the run's outcome flags.
//
// Timeline (game time; a time scale of 0 holds every step): created -> 0.1 s -> SetCarsAndLevels;
// first frame: music, ad report, help popup on level 1 (time frozen until it is closed). When the intro
// ends at T: CountDown texts 3, 2, 1, "GO" at T + 1.1, 2.2, 3.3, 4.4; the panel comes in at T + 1.2;
// EnableControlls at T + 5.4; the panel is hidden at T + 6.4.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/state/SceneVisits.h"

namespace engine::ui {
class Text;
}
namespace engine::vehicle {
class FollowCamera;
}

namespace game {

class GameManager : public engine::Component {
public:
    GameManager();

    static inline engine::Ref<GameManager> Instance;
    // The scene's controller, or nullptr outside a game scene.
    static GameManager* _instance() { return Instance.Get(); }

    engine::Ref<engine::GameObject> GameUi;
    int countDown = 4;                            // decremented before it is shown: 3, 2, 1, then "GO"
    engine::Ref<engine::ui::Text> countDownText;  // its parent object is the countdown panel
    engine::Ref<engine::GameObject> controlls;
    engine::Ref<engine::GameObject> levelCompletePage, levelFailpage;
    engine::Ref<engine::GameObject> pausePage;
    engine::Ref<engine::GameObject> loadingPage;  // carries the LoadingAnimation
    engine::Ref<engine::GameObject> getDownVehicleUI;
    engine::Vec3 camInitPos{0};
    engine::Vec3 camInitRotation{0};  // local Euler degrees
    bool isTesting = false;
    int myCurrentLevelNumber = 1, myCurrentCarNumber = 1;  // the test set-up's, both from 1
    engine::Ref<engine::GameObject> myCar;
    static inline bool& cameFromStarting = SceneVisits::menu;  // the menu scene was loaded in this run
    bool isLevelComplete = false, isLevelFail = false;
    std::vector<int> levelScore;                               // coin reward of level n at n-1
    static inline bool& cameFromInGame = SceneVisits::inGame;  // a game scene was loaded in this run
    engine::Ref<engine::GameObject> retryPage;
    engine::Ref<engine::GameObject> helpPopup;
    engine::Ref<engine::vehicle::FollowCamera> rccCam;
    int type = 0;  // camera view: 0 default, 1 top
    // Game seconds since the scene started at "GO" and at the finish or the fail; -1 until then.
    double goTime = -1, endTime = -1;

    // The run's time from "GO": still at the end once the level is complete or failed.
    float RunSeconds() const;
    // The finish or the fail: stops the run's clock (once).
    void EndRun();
    // The ended run's time as its recording counts it, in whole physics steps from "GO": the best time
    // and the ghost are measured so, and the game clock can fall a step either side of it, which shows
    // as a tenth at a boundary. The HUD and the result page then show the time that counts.
    void KeepRecordedTime(double seconds);

    void SetCarsAndLevels();
    // One countdown step; started as the sequence "CountDown" (StartCountDown does that).
    engine::Sequence CountDown();
    void StartCountDown() { StartSequence("CountDown", CountDown()); }
    void EnableCountDownObjs();
    void EnableControlls();
    void DisableCountDownText();
    void DisableControlls();
    void ShowHelpPopup();
    void HideHelpPopup();
    void TimeScale(float timevalue);
    void ChangeCamera();
    void DefaultView();
    void TopView();
    void StopCar();
    void CarReset();
    // Lets go of a pedal latched by toggled pedals (ControlSettings::pedalToggle).
    void ReleasePedals() const;
    void PauseClicked();
    void ResumeClicked();
    void RetryClicked();
    void HomeClicked();
    void MoreGamesClicked();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::GameObject* CountDownPanel() const;
    void SetCarControllable(bool on) const;
    void SetLoadingNextScene(const std::string& name) const;
};

}  // namespace game
