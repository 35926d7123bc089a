/*
 * Shows one mission card at a time and starts the mission on it. levelIndex is the zero-based card
 * shown and levelsCompleted the highest index that is unlocked; the lock and the browse buttons
 * are worked out from these two. Activation rebuilds both from the stored progress by stepping
 * forward card by card. StartMission writes the choice to the stored settings first and then runs
 * loadMission as a sequence, which feeds the progress bar frame by frame. The number of missions
 * is the length of levelImages, so the other lists should match it.
 */
#include "frontend/mission_selection.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/run/app.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "frontend/coins_text.h"
#include "frontend/pressable.h"
#include "kit/ads/ad_sdk.h"
#include "progress/stored_keys.h"

namespace commando {

using engine::Prefs;

namespace {
// Selection numbers below this play in the jungle scene, the others in the desert scene.
constexpr int jungleMissions = 5;
// With 5 jungle missions, selections 0 to 4 are jungle and 5 to 7 are the desert missions 0 to 2.
constexpr int desertMissions = 3;
// The asynchronous load reports this much progress when the scene is ready: the bar is full there.
constexpr float readyProgress = 0.9f;
}  // namespace

void levelManager1::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, gunselectionCamera);
    COMMANDO_FIELD(fields, lockImage);
    COMMANDO_FIELD(fields, clickSound);
    COMMANDO_FIELD(fields, packagesPanel);
    COMMANDO_FIELD(fields, GunSelectionPanel);
    COMMANDO_FIELD(fields, levelsCompleted);
    COMMANDO_FIELD(fields, startMissionButton);
    COMMANDO_FIELD(fields, coinsTotal);
    COMMANDO_FIELD(fields, missionCount);
    COMMANDO_FIELD(fields, missionNames);
    COMMANDO_FIELD(fields, missionNameTxt);
    COMMANDO_FIELD(fields, levelImage);
    COMMANDO_FIELD(fields, levelImages);
    COMMANDO_FIELD(fields, LevelsHint);
    COMMANDO_FIELD(fields, NextBtn);
    COMMANDO_FIELD(fields, LevelHintTxt);
    COMMANDO_FIELD(fields, IsLevelSelected);
    COMMANDO_FIELD(fields, isback);
    COMMANDO_FIELD(fields, swapingSpeed);
    COMMANDO_FIELD(fields, levelIndex);
    COMMANDO_FIELD(fields, NoInternetPopup);
    COMMANDO_FIELD(fields, Loading);
    COMMANDO_FIELD(fields, forwardbtn);
    COMMANDO_FIELD(fields, backwardbtn);
    COMMANDO_FIELD(fields, sd);
    fields.addOperation("Forward", [this] { Forward(); });
    fields.addOperation("Backward", [this] { Backward(); });
    fields.addOperation("Forward2", [this] { Forward2(); });
    fields.addOperation("StartMission", [this] { StartMission(); });
    fields.addOperation("BackToLevelSelection", [this] { BackToLevelSelection(); });
    fields.addOperation("packagePanel", [this] { packagePanel(); });
    fields.addOperation("crossPackagesPanel", [this] { crossPackagesPanel(); });
    fields.addOperation<int>("levelSetting", [this](int v) { levelSetting(v); });
    fields.addOperation<int>("sceneSetting", [this](int v) { sceneSetting(v); });
    fields.addOperation("Next", [this] { Next(); });
    fields.addOperation("LevelsHintSettings", [this] { LevelsHintSettings(); });
    fields.addOperation("buttonClick", [this] { buttonClick(); });
}

// Starts from card 0 and walks up. With 8 cards and 2 completed, two steps end on index 2, shown
// as "3/8". With 20 completed the count is cut to 8: seven steps reach index 7 and the eighth
// changes nothing.
void levelManager1::onEnabled() {
    levelIndex = 0;
    showCard(0);
    setLocked(false);
    const int completed = Prefs::getInt(stored::Level_Completed);
    // Must be set before the steps below, because Forward2 compares the card index with it to
    // decide the lock.
    levelsCompleted = completed;
    engine::logInfo("Level Completed == " + engine::decimal(completed));
    // Step up to the first mission not yet completed. Past the last card a step only logs, so the
    // steps stop there: a huge stored count must not run billions of them.
    const int steps = std::min(completed, missionTotal());
    for (int i = 0; i < steps; ++i) {
        Forward2();
        engine::logInfo("Forward MethOD cALLED");
    }
    coinsTotal->text = engine::decimal(Prefs::getInt(stored::Coins));
}

void levelManager1::update() {
    followStoredCoins(*coinsTotal);
    // With 2 missions completed the forward button shows on cards 0 and 1 and disappears on card
    // 2, which is the first one still open.
    forwardbtn->setActive(levelIndex < levelsCompleted);
    backwardbtn->setActive(levelIndex != 0);
}

void levelManager1::Forward2() {
    engine::logInfo("Level Index ValueInSide Forward2():" + engine::decimal(levelIndex));
    // The last index is missionTotal() - 1, so a step from there is refused. With no pictures the
    // limit is -1 and index 0 is refused too.
    if (levelIndex < 0 || levelIndex >= missionTotal() - 1) return;
    // The lock follows the card being left.
    setLocked(levelsCompleted < levelIndex);
    levelIndex += 1;
    showCard(levelIndex);
}

// The click sounds even when the card cannot move on. Unlike Forward2, the lock is worked out
// after the step, for the card now shown: with 2 completed, going from index 2 to 3 locks it, as 2
// is less than 3.
void levelManager1::Forward() {
    buttonClick();
    if (levelIndex < 0 || levelIndex >= missionTotal() - 1) return;
    levelIndex += 1;
    setLocked(levelsCompleted < levelIndex);
    showCard(levelIndex);
}

void levelManager1::Backward() {
    buttonClick();
    if (levelIndex < 1 || levelIndex > missionTotal()) return;
    levelIndex -= 1;
    setLocked(levelsCompleted < levelIndex);
    showCard(levelIndex);
}

// Takes a zero-based index and shows it counted from 1. The three lists are checked separately, so
// a list that is too short leaves its own part of the previous card on screen while the others
// still change.
void levelManager1::showCard(int k) {
    missionCount->text = engine::decimal(k + 1) + "/" + engine::decimal(missionTotal());
    if (const std::string* picture = entry(levelImages, k, "levelImages", "showing a card")) {
        if (auto* image = levelImage->getComponent<engine::Image>())
            image->sprite = *picture;
        else
            engine::logError("levelManager1 on " + name() + ": levelImage " + levelImage->name() + " has no Image");
    }
    if (const std::string* hint = entry(LevelsHint, k, "LevelsHint", "showing a card")) LevelHintTxt->text = *hint;
    if (const std::string* title = entry(missionNames, k, "missionNames", "showing a card"))
        missionNameTxt->text = *title;
}

void levelManager1::setLocked(bool locked) {
    setPressable(*startMissionButton, !locked, "levelManager1.startMissionButton");
    lockImage->setActive(locked);
}

void levelManager1::StartMission() {
    // Returns before anything is stored or loaded, so a refused start leaves the earlier mission
    // numbers untouched.
    if (!engine::App::current().application().internetReachable()) {
        NoInternetPopup->setActive(true);
        return;
    }
    kit::AdSdk::current().loadAd();
    Loading->setActive(true);
    Prefs::setInt(stored::LevelNumber, levelIndex);
    // Keeps the number across both scenes, while LevelNumber may be rewritten below. Selection 6
    // leaves 6 here, LevelNumber 1 and Mode "Desert".
    Prefs::setInt(stored::MissionStart, levelIndex);
    std::string sceneName;
    if (levelIndex < jungleMissions) {
        Prefs::setString(stored::Mode, "Jungle");
        sceneName = "hut testing";
    } else {
        // The desert scene numbers its own missions from 0.
        if (levelIndex < jungleMissions + desertMissions) Prefs::setInt(stored::LevelNumber, levelIndex - jungleMissions);
        Prefs::setString(stored::Mode, "Desert");
        sceneName = "desert testing";
    }
    startSequence(loadMission(sceneName));
}

// The name is taken by value because the sequence outlives the local string in StartMission; a
// reference would dangle after the first wait.
engine::Sequence levelManager1::loadMission(std::string sceneName) {
    std::shared_ptr<engine::LoadOperation> operation = engine::loadSceneAsync(sceneName);
    while (!operation->isDone) {
        // Scales the progress to the bar: 0.45 gives 0.5 and 0.9 gives 1.
        sd->setValue(operation->progress / readyProgress);
        // Gives the frame back between readings; without it the loop would hold up the game and
        // the bar could not be redrawn.
        co_await engine::nextFrame();
    }
}

void levelManager1::BackToLevelSelection() {
    buttonClick();
    gunselectionCamera->setActive(true);
    GunSelectionPanel->setActive(true);
    gameObject().setActive(false);
}

void levelManager1::packagePanel() {
    buttonClick();
    packagesPanel->setActive(true);
}

void levelManager1::crossPackagesPanel() {
    buttonClick();
    packagesPanel->setActive(false);
}

// Stores the level and releases the Next button. The scene is chosen separately by sceneSetting,
// which has to run before Next, since Next loads whatever build index is stored.
void levelManager1::levelSetting(int levelNum) {
    buttonClick();
    Prefs::setInt(stored::LevelNumber, levelNum);
    setPressable(NextBtn->gameObject(), true, "levelManager1.NextBtn");
}

void levelManager1::sceneSetting(int scene) { Prefs::setInt(stored::Scene_Number, scene); }

// A stored build index the build does not have is an error line of the scene manager; nothing loads.
void levelManager1::Next() {
    buttonClick();
    engine::loadScene(Prefs::getInt(stored::Scene_Number));
}

void levelManager1::LevelsHintSettings() {
    // "Level Number" is 1-based; absent or 0 it names no hint.
    const int number = Prefs::getInt(stored::Level_Number);
    // Widened before the subtraction, so even the smallest int does not overflow. A stored 3 gives
    // index 2; a stored 0 gives -1, which entry refuses.
    const long long hint = static_cast<long long>(number) - 1;
    if (const std::string* text =
            entry(LevelsHint, hint, "LevelsHint", "LevelsHintSettings (stored \"Level Number\" " + engine::decimal(number) + ")"))
        LevelHintTxt->text = *text;
    IsLevelSelected = false;
}

void levelManager1::buttonClick() { clickSound->play(); }

// The pointer refers into the list itself, so use it before the list is changed. The index is
// signed and wide so that -1 is caught as negative instead of turning into a huge position.
const std::string* levelManager1::entry(const std::vector<std::string>& list, long long index,
                                        std::string_view listName, std::string_view step) const {
    if (index >= 0 && index < static_cast<long long>(list.size())) return &list[static_cast<std::size_t>(index)];
    engine::logError(where() + "." + std::string(listName) + " has no entry " +
                     std::to_string(index) + " (it holds " + std::to_string(list.size()) + "); " + std::string(step) +
                     " leaves it unchanged");
    return nullptr;
}

}  // namespace commando
