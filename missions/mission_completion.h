#pragma once

// How a mission component uses this: derive from MissionCompletion instead of engine::Component, keep
// the component's row of the completion tables as a constant (a CompletionRow) and return it from
// completionRow(). The panels, HUD objects and reward texts a completion touches are fields of this
// base under the components' own names; a component lists them with listCompletionFields() (and
// levelFailPanel and missionAlertMessage itself, where it has them). Its win rule then calls
// complete() and, where the mission can be lost, fail(); both run the row's steps in their order.
// muteAndPause and hideAlertMessage are the component's own timed sequences.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace commando {

// The steps of a completion or a failure. A row names them with `using enum MissionStep;`:
// .steps = {Pay, CompletePanel, HideCrossHair, Unlock, MuteAndPause}.
enum class MissionStep {
    Pay,             // displayTotal
    CompletePanel,   // activate levelCompletePanel
    HideCrossHair,   // deactivate the scene controller's _crossHair
    Unlock,          // raise "Level Completed" when this was the first mission not yet completed
    RatingRequest,   // ask the scene controller for the rate-us panel
    Ads,             // RemoveTopCenterBanner, ShowTopCenterBanner, ShowAdOnLevelCompleteOrPause
    MuteAndPause,    // start the muteAndPause sequence
    Silence,         // listener volume 0
    StopTime,        // time scale 0
    FailPanel,       // activate levelFailPanel
    HideControls,    // deactivate controlsPanel
    FailureAds,      // RemoveTopCenterBanner, ShowTopCenterBanner, ShowAdOnLevelFail
    PauseFlythrough, // pause the flythrough camera
    HideFader,       // deactivate the screen fader's object
};

// A row's steps in order. A fixed array rather than a vector, so that the rows are constants
// built at compile time (a row never holds more steps than there are kinds).
class MissionSteps {
public:
    static constexpr std::size_t capacity = 16;

    constexpr MissionSteps() = default;
    constexpr MissionSteps(std::initializer_list<MissionStep> steps) {
        if (steps.size() > capacity) throw std::length_error("a completion row holds at most 16 steps");
        for (MissionStep step : steps) steps_[size_++] = step;
    }

    constexpr const MissionStep* begin() const { return steps_.data(); }
    constexpr const MissionStep* end() const { return steps_.data() + size_; }
    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }

private:
    std::array<MissionStep, capacity> steps_{};
    std::size_t size_ = 0;
};

// When the rating request asks: while "rateUs" is 0, or in addition only when "Level Completed"
// reads 8 once the unlock has run (the last mission).
enum class RatingRule { WhileNotRated, WhileNotRatedAfterLastMission };

// The muteAndPause sequence: what runs at its start, the wait in game seconds, what follows.
struct MuteAndPauseRow {
    MissionSteps atStart{};
    float wait = 0;
    MissionSteps afterWait{};
};

// One component's row of the completion tables, written with designated initializers:
//     {.baseReward = 300, .steps = {Pay, CompletePanel, HideCrossHair, Unlock, MuteAndPause},
//      .muteAndPause = {{Ads}, 0.5f, {Silence}}}
struct CompletionRow {
    int baseReward = 0;
    MissionSteps steps{};
    int unlockOffset = 0;
    RatingRule rating = RatingRule::WhileNotRated;
    MuteAndPauseRow muteAndPause{};
    MissionSteps failure{};            // empty: the mission cannot be lost by a rule of its own
    bool logsGrandTotal = false;       // "Grand Total: --->>" in displayTotal
    bool recountBeforeHiding = false;  // hideAlertMessage recounts the enemies before hiding the alert
    bool hasHudCounters = true;        // ammoImage and enemyCount (the ending cut-scene has neither)
};

// Where a mission stands. Once won it is never lost, once lost never won; either happens once.
enum class MissionOutcome { Playing, Won, Lost };

// The shared completion of the mission components.
class MissionCompletion : public engine::Component {
public:
    virtual const CompletionRow& completionRow() const = 0;

    // The scene references a completion touches. A field the component lists but the scene leaves
    // empty is a scene fault: the step using it logs an error line.
    engine::Ref<engine::GameObject> levelCompletePanel;
    engine::Ref<engine::GameObject> levelFailPanel;       // listed by the components that can fail
    engine::Ref<engine::GameObject> missionAlertMessage;  // listed by the components with alerts
    engine::Ref<engine::Text> _missionCompleteTotalTxt;
    engine::Ref<engine::Text> _headShotsTotalTxt;
    engine::Ref<engine::Text> _grandTotalTxt;
    engine::Ref<engine::Text> _enemyDeathCount;
    engine::Ref<engine::GameObject> ammoImage;
    engine::Ref<engine::GameObject> enemyCount;
    engine::Ref<engine::GameObject> controlsPanel;

    // Pays the reward into "Coins" and fills the complete panel's four texts.
    void displayTotal();

    // The reward of this run: base + 20 per head shot + 10 per kill, kept within 32 bits.
    int runReward() const;

    MissionOutcome outcome() const { return outcome_; }

protected:
    // Lists the complete panel, the reward texts, the HUD objects, the controls and displayTotal.
    void listCompletionFields(engine::FieldList& fields);

    // A step of the component's own (the ending cut-scene's flythrough and fader).
    virtual void runOwnStep(MissionStep step);

    // Runs the row's completion steps, once, and ends the fight (kit::ceasefire); nothing once the
    // mission has ended or the player has died. askRating false leaves out the rating request (the
    // watch tower after being spotted).
    void complete(bool askRating = true);
    // Runs the row's failure steps, once, and ends the fight; nothing once the mission has ended.
    void fail();

    // totalEnemy := deathCount + the living enemy characters now active; then the HUD counter.
    static void recountEnemies();
    // Activates missionAlertMessage and starts hideAlertMessage.
    void showAlert();
    // turn + 1; at the threshold: recount, show the alert and start again from 0.
    void countSpawnTowardsAlert(int& turn, int threshold);

    engine::Sequence muteAndPause();
    engine::Sequence hideAlertMessage();

private:
    void runSteps(const MissionSteps& steps, bool askRating);
    void runStep(MissionStep step, bool askRating);
    void unlock();
    void requestRating();

    MissionOutcome outcome_ = MissionOutcome::Playing;
};

// The name of a step in error lines ("displayTotal", "levelCompletePanel", ...).
std::string_view stepName(MissionStep step);

}  // namespace commando
