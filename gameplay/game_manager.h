#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"
#include "progress/run_counters.h"

namespace commando {

// The gameplay scene's controller, on the object tagged "levelManager": configures the player for the
// chosen mission (or the training), plays the opening cut-scene and the briefing, switches the mission
// on, and runs pause, retry and exit, healing, the kill marker and the rate-us panel. Its class-wide
// fields are the run counters of progress/, which outlive the scene. Its sources go by job:
// mission_start.cpp, pause_and_exit.cpp, training.cpp and death_and_healing.cpp.
class gameManager : public engine::Component {
    ENGINE_COMPONENT(gameManager)
public:
    engine::Ref<engine::GameObject> tutorialPosition;
    engine::Ref<engine::GameObject> hutEnvironmentLight;
    engine::Ref<engine::GameObject> fireIndicator;
    engine::Ref<engine::GameObject> ironSightIndicator;
    engine::Ref<engine::GameObject> switchWeaponIndicator;
    engine::Ref<engine::GameObject> healthbarIndicator;
    engine::Ref<engine::GameObject> skipTutorialButton;
    engine::Ref<engine::GameObject> tutorialEnvironment;
    engine::Ref<engine::GameObject> moveAround;
    engine::Ref<engine::GameObject> lookAround;
    engine::Ref<engine::GameObject> skipTutorialPanel;
    engine::Ref<engine::GameObject> trainingDetails;
    engine::Ref<engine::Text> AmmoNameText;
    static inline bool& IsHeadshot = RunCounters::IsHeadshot;
    // The briefing's text; the typewriter effect that types it out sits on the same object.
    engine::Ref<engine::Text> typeWriterText;
    engine::Ref<engine::GameObject> skull;
    engine::Ref<engine::GameObject> headShotSkullAnimationImage;
    engine::Ref<engine::GameObject> rateUsPanel;
    static inline int& deathCount = RunCounters::deathCount;
    static inline int& totalEnemy = RunCounters::totalEnemy;
    static inline int& headSots = RunCounters::headSots;
    engine::Ref<kit::EnemyRegistry> npcCount;
    bool skiped = false;
    engine::Ref<engine::GameObject> skipBtn;
    std::vector<std::string> instructions{
        "Saving Hostage from Enemies compound, within time limit, kill enemy soldiers to reach the target Dont let "
        "Kill the hostage..\n\n Good luck",
        "Enter inside enemy Military compound and kill enemy targets steal information from computers.",
        "Enter inside enemy Military compound, kill enemy targets, sabotage enemy nuclear weapons and allocate time "
        "bombs at target places inside the military compound.",
        "Kill approaching enemies. Keep resistance until a chopper arrives to save you.",
        "It is a rescue search operation, our military helicopter crashed into enemy territory, we need to search and "
        "rescue the helicopter pilot."};
    std::vector<std::string> instructionsTipMissionFail;
    engine::Ref<engine::Text> instructionsTipMissionFailTxt;
    engine::Ref<engine::GameObject> instructionPanel;
    engine::Ref<engine::Text> instructionPausePanel;
    std::vector<engine::Ref<engine::GameObject>> _playerPositions;
    std::vector<engine::Ref<engine::GameObject>> _levels;
    std::vector<engine::Ref<engine::GameObject>> _levelProps;
    std::shared_ptr<engine::Material> _skyBoxDay;
    engine::Ref<engine::GameObject> _purpleNightLight;
    engine::Ref<engine::GameObject> _dayLight;
    std::string _nightLightAmbientColor;
    std::string _dayLightAmbientColor = "D7B485";
    std::string _dayLightFOG = "5E7A65FF";
    engine::Color newCol;
    std::shared_ptr<engine::Material> _nightPurpleSkyBox;
    engine::Ref<engine::Slider> sniperZoomInSlider;
    engine::Ref<engine::GameObject> _pause;
    engine::Ref<engine::GameObject> _pauseButton;
    engine::Ref<engine::GameObject> _health;
    engine::Ref<engine::GameObject> _enemyCount;
    static inline engine::Ref<engine::Text>& _enemyCountTxt = RunCounters::_enemyCountTxt;
    engine::Ref<engine::GameObject> _ammo;
    engine::Ref<engine::GameObject> _crossHair;
    engine::Ref<engine::GameObject> _hitMark;
    engine::Ref<engine::GameObject> _grenadeAmmo;
    engine::Ref<engine::GameObject> _grenadeButton;
    engine::Ref<engine::GameObject> _fpsHealthkit;
    engine::Ref<engine::Text> _fpsHealthkitText;
    engine::Ref<engine::GameObject> _healingFX;
    engine::Ref<engine::GameObject> _miniMap;
    std::vector<engine::Ref<engine::GameObject>> _cutScene;
    std::vector<float> _eachLevelCutSceneTimeSpan;
    engine::Ref<engine::GameObject> _controlsCanvas;
    engine::Ref<engine::GameObject> _fpsmain;
    engine::Ref<kit::WeaponList> _weaponList;
    engine::Ref<engine::GameObject> _fpsCamera;
    engine::Ref<engine::GameObject> _fpsEffects;
    engine::Ref<engine::GameObject> _fpsCharacter;
    engine::Ref<engine::GameObject> _fpsWeapons;
    engine::Ref<engine::GameObject> _fpsWeaponCamera;
    int LevelNumber = 0;
    std::vector<int> levelWiseBulletsCount{40, 35, 30, 40, 30};
    engine::Ref<engine::GameObject> FakeLoading;
    static inline bool& iskip = RunCounters::iskip;

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void onStarted() override;
    void update() override;

    // Mission start.
    void skipCutscene();
    void okGotItInstructions();
    void HideActivePlayer();
    void DayMission();
    void NightMission();
    void ConfiguringPlayer();
    // Pause and exit.
    void Pause();
    void Resume();
    void Retry();
    void Menu();
    void Next();
    // Training.
    void ConfigureTutorialPlayer();
    void skipTutorial();
    void buttonClick();
    // Death, healing and rate-us.
    static void OnDeath();
    void animateSkull();
    void useHealthKit();
    void rateUsYesButton();
    void rateUsNoButton();
    void showRateUsPanel();
    void ValueChangeCheck();

    // Starts the kill-marker sequence (the kill-marker animation's event reaches it here).
    void startKillMarker();

private:
    engine::Sequence startCutScene();
    engine::Sequence delay();
    engine::Sequence pausewait();
    engine::Sequence J();
    engine::Sequence K();
    engine::Sequence wait();
    engine::Sequence hideHealingFX();
    engine::Sequence skipLoadingWait();

    // The entry of a per-mission array for LevelNumber, or none with an error line.
    template <class T>
    T* forMission(std::vector<T>& list, const char* field);
    void startTraining();
    // The text of the briefing panel: the second child of its first child.
    engine::Text* briefingText() const;
    void requestLeaveAd();
    void setFarClip(const engine::Ref<engine::GameObject>& holder, float distance);
    void answerKit();
    void followPlayerHitPoints();
    void showHitPoints(const kit::PlayerHealth& player);

    // Sets an object's active flag; an empty reference is a missing-reference error.
    static void activate(const engine::Ref<engine::GameObject>& object, bool active);

    engine::Ref<kit::Weapon> SniperGunBehaviour;
    engine::SequenceHandle sequenceHandle;
    engine::SequenceHandle pauseWait_;
};

}  // namespace commando
