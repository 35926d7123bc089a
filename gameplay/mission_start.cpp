/*
 * Prepares the gameplay scene for the stored mission and leads the player from the cut-scene
 * through the briefing into play. onCreated() places and arms the player, onStarted() resets the
 * run and starts the cut-scene, and okGotItInstructions() restores the view and switches the level
 * and HUD on. While the stored tutorial value is 0, both hooks take the training path instead.
 * LevelNumber selects the entry of every per-mission list through forMission(), which returns null
 * for a gap so that the caller can skip that step. The skiped flag tells the waiting cut-scene
 * sequence that the player has already moved on.
 */
#include "gameplay/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "engine/text/html_color.h"
#include "gameplay/night_look.h"
#include "kit/flythrough/flythrough_camera.h"
#include "kit/typewriter/typewriter_text.h"
#include "progress/stored_keys.h"

namespace commando {

using engine::Prefs;

namespace {
// ConfiguringPlayer() takes the weapon in this slot as the one whose zoom the slider controls.
constexpr int sniperSlot = 7;

// The text on the first child of object.
engine::Text* firstChildText(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* child = object->child(0);
    return child ? child->getComponent<engine::Text>() : nullptr;
}
}  // namespace

// An empty reference throws, so the statements after the call in the same method do not run.
// Callers that switch several objects therefore depend on every earlier one being set.
void gameManager::activate(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
    else throw engine::MissingReference("an empty object reference was used", &object);
}

// The strings are the names under which fields and operations are reached, so renaming a member
// means checking whoever uses its name. IsHeadshot, deathCount, totalEnemy, headSots,
// _enemyCountTxt and iskip are references into RunCounters: a write through this list changes the
// shared value, not a copy in this component.
void gameManager::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, tutorialPosition);
    COMMANDO_FIELD(fields, hutEnvironmentLight);
    COMMANDO_FIELD(fields, fireIndicator);
    COMMANDO_FIELD(fields, ironSightIndicator);
    COMMANDO_FIELD(fields, switchWeaponIndicator);
    COMMANDO_FIELD(fields, healthbarIndicator);
    COMMANDO_FIELD(fields, skipTutorialButton);
    COMMANDO_FIELD(fields, tutorialEnvironment);
    COMMANDO_FIELD(fields, moveAround);
    COMMANDO_FIELD(fields, lookAround);
    COMMANDO_FIELD(fields, skipTutorialPanel);
    COMMANDO_FIELD(fields, trainingDetails);
    COMMANDO_FIELD(fields, AmmoNameText);
    COMMANDO_FIELD(fields, IsHeadshot);
    COMMANDO_FIELD(fields, SniperGunBehaviour);
    COMMANDO_FIELD(fields, typeWriterText);
    COMMANDO_FIELD(fields, skull);
    COMMANDO_FIELD(fields, headShotSkullAnimationImage);
    COMMANDO_FIELD(fields, rateUsPanel);
    COMMANDO_FIELD(fields, deathCount);
    COMMANDO_FIELD(fields, totalEnemy);
    COMMANDO_FIELD(fields, headSots);
    COMMANDO_FIELD(fields, npcCount);
    COMMANDO_FIELD(fields, skiped);
    COMMANDO_FIELD(fields, skipBtn);
    COMMANDO_FIELD(fields, instructions);
    COMMANDO_FIELD(fields, instructionsTipMissionFail);
    COMMANDO_FIELD(fields, instructionsTipMissionFailTxt);
    COMMANDO_FIELD(fields, instructionPanel);
    COMMANDO_FIELD(fields, instructionPausePanel);
    COMMANDO_FIELD(fields, _playerPositions);
    COMMANDO_FIELD(fields, _levels);
    COMMANDO_FIELD(fields, _levelProps);
    engine::addMaterialField(fields, "_skyBoxDay", _skyBoxDay);
    COMMANDO_FIELD(fields, _purpleNightLight);
    COMMANDO_FIELD(fields, _dayLight);
    COMMANDO_FIELD(fields, _nightLightAmbientColor);
    COMMANDO_FIELD(fields, _dayLightAmbientColor);
    COMMANDO_FIELD(fields, _dayLightFOG);
    COMMANDO_FIELD(fields, newCol);
    engine::addMaterialField(fields, "_nightPurpleSkyBox", _nightPurpleSkyBox);
    COMMANDO_FIELD(fields, sniperZoomInSlider);
    COMMANDO_FIELD(fields, _pause);
    COMMANDO_FIELD(fields, _pauseButton);
    COMMANDO_FIELD(fields, _health);
    COMMANDO_FIELD(fields, _enemyCount);
    COMMANDO_FIELD(fields, _enemyCountTxt);
    COMMANDO_FIELD(fields, _ammo);
    COMMANDO_FIELD(fields, _crossHair);
    COMMANDO_FIELD(fields, _hitMark);
    COMMANDO_FIELD(fields, _grenadeAmmo);
    COMMANDO_FIELD(fields, _grenadeButton);
    COMMANDO_FIELD(fields, _fpsHealthkit);
    COMMANDO_FIELD(fields, _fpsHealthkitText);
    COMMANDO_FIELD(fields, _healingFX);
    COMMANDO_FIELD(fields, _miniMap);
    COMMANDO_FIELD(fields, _cutScene);
    COMMANDO_FIELD(fields, _eachLevelCutSceneTimeSpan);
    COMMANDO_FIELD(fields, _controlsCanvas);
    COMMANDO_FIELD(fields, _fpsmain);
    COMMANDO_FIELD(fields, _weaponList);
    COMMANDO_FIELD(fields, _fpsCamera);
    COMMANDO_FIELD(fields, _fpsEffects);
    COMMANDO_FIELD(fields, _fpsCharacter);
    COMMANDO_FIELD(fields, _fpsWeapons);
    COMMANDO_FIELD(fields, _fpsWeaponCamera);
    COMMANDO_FIELD(fields, LevelNumber);
    COMMANDO_FIELD(fields, levelWiseBulletsCount);
    // Exposed as a word and read-only, since the handle itself is not a value to be edited.
    fields.addReadOnly("sequenceHandle", [this] { return std::string(sequenceHandle ? "running" : "none"); });
    COMMANDO_FIELD(fields, FakeLoading);
    COMMANDO_FIELD(fields, iskip);
    fields.addOperation("skipCutscene", [this] { skipCutscene(); });
    fields.addOperation("okGotItInstructions", [this] { okGotItInstructions(); });
    fields.addOperation("HideActivePlayer", [this] { HideActivePlayer(); });
    fields.addOperation("DayMission", [this] { DayMission(); });
    fields.addOperation("NightMission", [this] { NightMission(); });
    fields.addOperation("ConfiguringPlayer", [this] { ConfiguringPlayer(); });
    fields.addOperation("Pause", [this] { Pause(); });
    fields.addOperation("Resume", [this] { Resume(); });
    fields.addOperation("Retry", [this] { Retry(); });
    fields.addOperation("Menu", [this] { Menu(); });
    fields.addOperation("Next", [this] { Next(); });
    fields.addOperation("ConfigureTutorialPlayer", [this] { ConfigureTutorialPlayer(); });
    fields.addOperation("skipTutorial", [this] { skipTutorial(); });
    fields.addOperation("buttonClick", [this] { buttonClick(); });
    fields.addOperation("OnDeath", &OnDeath);
    fields.addOperation("animateSkull", [this] { animateSkull(); });
    fields.addOperation("useHealthKit", [this] { useHealthKit(); });
    fields.addOperation("rateUsYesButton", [this] { rateUsYesButton(); });
    fields.addOperation("rateUsNoButton", [this] { rateUsNoButton(); });
    fields.addOperation("showRateUsPanel", [this] { showRateUsPanel(); });
    fields.addOperation("ValueChangeCheck", [this] { ValueChangeCheck(); });
    fields.addOperation("startKillMarker", [this] { startKillMarker(); });
}

template <class T>
T* gameManager::forMission(std::vector<T>& list, const char* field) {
    // The lower bound is checked before the cast, as a negative number would become a huge index.
    // With five entries, LevelNumber 4 returns the last one, while 5 logs an error and returns
    // null. The pointer aims into the list itself, so it must not be kept across a change of the
    // list's size.
    if (LevelNumber >= 0 && LevelNumber < static_cast<int>(list.size())) return &list[static_cast<std::size_t>(LevelNumber)];
    engine::logError(where() + "." + std::string(field) + " has no entry for LevelNumber " +
                     engine::decimal(LevelNumber) + " (" + engine::decimal(static_cast<int>(list.size())) + " entries)");
    return nullptr;
}

void gameManager::onCreated() {
    // Both subscriptions come before the tutorial test, so kills and hit points are followed in
    // training as well as in a mission.
    answerKit();
    followPlayerHitPoints();
    engine::logInfo("gameManager created");
    if (Prefs::getInt(stored::tutorial) == 0) {
        if (!moveAround->activeSelf()) activate(moveAround, true);
        if (!lookAround->activeSelf()) activate(lookAround, true);
        activate(skipTutorialButton, true);
        ConfigureTutorialPlayer();
        // Returning here keeps the mission's props, position and ammunition out of the training.
        return;
    }
    ConfiguringPlayer();
}

void gameManager::ConfiguringPlayer() {
    // Every forMission() call below depends on this read. Each lookup stands alone: a list without
    // an entry logs an error and the remaining steps still run.
    LevelNumber = Prefs::getInt(stored::LevelNumber);
    if (std::string* briefing = forMission(instructions, "instructions")) {
        // The typewriter on the briefing's text types it out; a plain text just shows it.
        if (auto* typewriter = typeWriterText->getComponent<kit::TypewriterText>()) typewriter->setSourceText(*briefing);
        else typeWriterText->text = *briefing;
    }
    engine::logInfo("Level Number is : " + engine::decimal(LevelNumber));
    if (auto* props = forMission(_levelProps, "_levelProps")) activate(*props, true);
    // The marker supplies both position and rotation, so the player also starts out facing the way
    // the marker does.
    if (auto* marker = forMission(_playerPositions, "_playerPositions")) {
        _fpsmain->transform().setPosition((*marker)->transform().position());
        _fpsmain->transform().setRotation((*marker)->transform().rotation());
    }
    const int slot = Prefs::getInt(stored::EquipeItem);
    if (int* bullets = forMission(levelWiseBulletsCount, "levelWiseBulletsCount")) {
        // The stored slot comes from the settings and may not fit the weapon list, so it is
        // validated before it is used. Only a slot that holds a weapon becomes the starting slot;
        // with the default list, mission 1 then gives that weapon 35 rounds.
        if (kit::Weapon* weapon = _weaponList->validSlot(slot) ? _weaponList->weapon(slot) : nullptr) {
            _weaponList->startingSlot = slot;
            weapon->owned = true;
            weapon->selectableInCycle = true;
            weapon->setAmmunition(*bullets);
        } else {
            engine::logError("gameManager: stored EquipeItem " + engine::decimal(slot) + " is no weapon slot");
        }
    }
    // Left empty when the list has no such slot; ValueChangeCheck() tests for that and ignores the
    // slider.
    SniperGunBehaviour = _weaponList->validSlot(sniperSlot) ? _weaponList->weapon(sniperSlot) : nullptr;
    engine::logInfo("Equiped Gun Item Index---->>: " + engine::decimal(slot));
}

void gameManager::onStarted() {
    if (Prefs::getInt(stored::tutorial) == 0) {
        startTraining();
        engine::logInfo("Tutorial Start");
        return;
    }
    // Reached only outside training, so a training run leaves this stored value alone.
    Prefs::setInt(stored::AfterLevelComplete, 0);
    // The listener belongs to this controller: once it is gone the slider calls nothing.
    engine::Ref<gameManager> self(*this);
    sniperZoomInSlider->onValueChanged.addListener("gameManager.ValueChangeCheck", [self](float) {
        if (self) self->ValueChangeCheck();
    });
    // These counters outlive the scene, so without the reset a retry would start with the kills of
    // the run before.
    deathCount = 0;
    headSots = 0;
    activate(_miniMap, false);
    // A far plane of 0.1 leaves the player's cameras almost nothing to draw during the cut-scene
    // and briefing. okGotItInstructions() sets the playing distances again.
    setFarClip(_fpsCamera, 0.1f);
    setFarClip(_fpsWeaponCamera, 0.1f);
    // Has to be set before delay() or OnDeath() writes the kill text through it.
    _enemyCountTxt = firstChildText(_enemyCount);
    LevelNumber = Prefs::getInt(stored::LevelNumber);
    if (std::string* tip = forMission(instructionsTipMissionFail, "instructionsTipMissionFail"))
        instructionsTipMissionFailTxt->text = *tip;
    if (std::string* briefing = forMission(instructions, "instructions")) {
        if (engine::Text* text = briefingText()) text->text = *briefing;
        instructionPausePanel->text = *briefing;
    }
    if (Prefs::getInt(stored::skip) != 0) activate(skipBtn, true);
    // Started last, so that the texts, counters and cameras are ready before the sequence switches
    // the cut-scene on.
    startSequence(startCutScene());
}

// Depends on the panel's child order: first child, then that one's second child. Null means the
// layout or the text component is missing, and callers then leave the text unset.
engine::Text* gameManager::briefingText() const {
    engine::GameObject* frame = instructionPanel->child(0);
    engine::GameObject* holder = frame ? frame->child(1) : nullptr;
    return holder ? holder->getComponent<engine::Text>() : nullptr;
}

void gameManager::setFarClip(const engine::Ref<engine::GameObject>& holder, float distance) {
    if (engine::Camera* camera = holder->getComponent<engine::Camera>()) camera->farClipPlane = distance;
    else engine::logError("gameManager: no camera on " + holder->name());
}

engine::Sequence gameManager::startCutScene() {
    iskip = false;
    // Only the scene with build index 2 gets its look here: mission 0 by day, missions 1 and 2 by
    // night. Other missions keep the look the scene already has.
    if (engine::activeScene().buildIndex() == 2) {
        if (LevelNumber == 0) DayMission();
        else if (LevelNumber == 1 || LevelNumber == 2) NightMission();
    }
    auto* cutScene = forMission(_cutScene, "_cutScene");
    if (cutScene) activate(*cutScene, true);
    const float* span = forMission(_eachLevelCutSceneTimeSpan, "_eachLevelCutSceneTimeSpan");
    // A mission without a time span waits zero seconds, so the briefing still opens and the player
    // is not left stuck in the cut-scene.
    co_await engine::seconds(span ? *span : 0.0f);
    // skipCutscene() does not stop this sequence, it only sets the flag. Without this test the
    // briefing could open again after the player had already dismissed it.
    if (skiped) co_return;
    if (std::string* briefing = forMission(instructions, "instructions")) {
        if (engine::Text* text = briefingText()) text->text = *briefing;
        instructionPausePanel->text = *briefing;
    }
    activate(instructionPanel, true);
    activate(skipBtn, false);
}

void gameManager::skipCutscene() {
    // The flag is set first, so the sequence still waiting in startCutScene() ends without
    // touching the panel.
    skiped = true;
    if (auto* cutScene = forMission(_cutScene, "_cutScene")) {
        // The flythrough camera on the first child stops where it is.
        engine::GameObject* holder = (*cutScene)->child(0);
        if (kit::FlythroughCamera* flythrough = holder ? holder->getComponent<kit::FlythroughCamera>() : nullptr)
            flythrough->stop();
    }
    activate(instructionPanel, true);
    activate(skipBtn, false);
}

// Ends the briefing. The cut-scene is switched off before the cameras get their playing distances,
// 100 for the main one and 15 for the weapon one, and iskip goes up only after the HUD and level
// are on.
void gameManager::okGotItInstructions() {
    activate(instructionPanel, false);
    if (auto* cutScene = forMission(_cutScene, "_cutScene")) activate(*cutScene, false);
    setFarClip(_fpsCamera, 100);
    setFarClip(_fpsWeaponCamera, 15);
    HideActivePlayer();
    iskip = true;
}

// Despite its name this switches things on: the controls, the mission's level and the HUD. A
// mission without a level entry still gets its HUD.
void gameManager::HideActivePlayer() {
    activate(_controlsCanvas, true);
    if (auto* level = forMission(_levels, "_levels")) activate(*level, true);
    // The list holds addresses so that activate() receives the member references themselves, not
    // copies. The first empty one throws, and the enemy count started at the end would then not
    // begin.
    for (auto* o : {&_miniMap, &_crossHair, &_hitMark, &_grenadeAmmo, &_health, &_ammo, &_pauseButton, &_enemyCount})
        activate(*o, true);
    // The kit and grenade buttons join the HUD here, not over the opening cut-scene and the briefing.
    if (Prefs::getInt(stored::Health) > 0) {
        activate(_fpsHealthkit, true);
        engine::logInfo("FPS HEALTH KIT..");
    }
    if (Prefs::getInt(stored::GernadeAmmo) > 0) activate(_grenadeButton, true);
    // Written even when no kit is left, so the text reads "0" rather than whatever the scene was
    // saved with.
    _fpsHealthkitText->text = engine::decimal(Prefs::getInt(stored::Health));
    startSequence(delay());
}

// The total is read 0.1 s after HideActivePlayer() switched the level on, not in the same step.
// Kills made during the wait are already in deathCount, so the text is right from its first
// display: one kill among twelve enemies reads "1/12".
engine::Sequence gameManager::delay() {
    co_await engine::seconds(0.1f);
    totalEnemy = npcCount->characterCount();
    _enemyCountTxt->text = engine::decimal(deathCount) + "/" + engine::decimal(totalEnemy);
}

void gameManager::DayMission() {
    engine::RenderSettings& look = engine::RenderSettings::current();
    // The fog colour changes only if the text parses; otherwise the scene keeps its present one.
    if (engine::parseHtmlColor("#5E7A65FF", newCol)) look.fogColor = newCol;
    // The same colour as D7B485, each channel divided by 255: 215 / 255 = 0.8431373.
    look.ambientSkyColor = engine::Color{0.8431373f, 0.7058824f, 0.5215687f, 1};
    activate(_dayLight, true);
    activate(_purpleNightLight, false);
    look.fogDensity = 0.013f;
    look.skybox = _skyBoxDay;
}

// The day light and night light are both handed over, along with newCol, the same scratch colour
// that DayMission() parses into.
void gameManager::NightMission() { applyNightLook(newCol, _nightPurpleSkyBox, _dayLight, _purpleNightLight); }

void gameManager::ValueChangeCheck() {
    // The slider's value is used directly as the field of view, so the slider's range sets the
    // limits of the zoom.
    if (SniperGunBehaviour) SniperGunBehaviour->zoomFieldOfView = sniperZoomInSlider->value();
}

}  // namespace commando
