/*
 * Keeps the list of days, the claim button and the countdown in step with the DailyRewards
 * component on the same object. onStarted builds the entries, and UpdateUI has DailyRewards
 * recompute its answer and repaints them from it. In each frame update moves the clock on; while
 * no prize is ready it also rewrites the countdown, and at zero it calls UpdateUI. A press on the
 * claim button goes to DailyRewards::ClaimPrize, whose event comes back to OnClaimPrize, where the
 * coins are added and the reward panel opens.
 */
#include "services/daily_reward_screen.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/stored_settings.h"
#include "engine/text/date_time.h"
#include "engine/text/format.h"
#include "progress/stored_keys.h"

namespace commando {

using engine::Prefs;

namespace {
// The wait as "HH:MM:SS". A clock set back can put the next claim more than a day away: the hours
// then go on past 23 instead of starting again at 0, so the countdown ends when the claim opens.
std::string countdownText(engine::TimeSpan wait) {
    // A wait of 30 hours and 5 minutes shows as "30:05:00"; hours() alone would give 6. The limit
    // itself, 24 hours, already takes the second path.
    if (wait.totalHours() < 24) return DailyRewards::GetFormattedTime(wait);
    return engine::clockText(static_cast<int>(wait.totalHours()), wait.minutes(), wait.seconds());
}
}  // namespace

void DailyRewardsInterface::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, TotalCoinsMainMenu);
    COMMANDO_FIELD(fields, TotalCoinsGunSelectionPanel);
    COMMANDO_FIELD(fields, TotalCoinsSelectionPanel);
    COMMANDO_FIELD(fields, canvas);
    COMMANDO_FIELD(fields, dailyRewardEntryTemplate);
    COMMANDO_FIELD(fields, isDebug);
    COMMANDO_FIELD(fields, panelDebug);
    COMMANDO_FIELD(fields, buttonAdvanceDay);
    COMMANDO_FIELD(fields, buttonAdvanceHour);
    COMMANDO_FIELD(fields, buttonReset);
    COMMANDO_FIELD(fields, buttonReloadScene);
    COMMANDO_FIELD(fields, panelReward);
    COMMANDO_FIELD(fields, textReward);
    COMMANDO_FIELD(fields, buttonCloseReward);
    COMMANDO_FIELD(fields, imageReward);
    COMMANDO_FIELD(fields, buttonClaim);
    COMMANDO_FIELD(fields, buttonClose);
    COMMANDO_FIELD(fields, buttonCloseWindow);
    COMMANDO_FIELD(fields, textTimeDue);
    COMMANDO_FIELD(fields, dailyRewardsGroup);
    COMMANDO_FIELD(fields, scrollRect);
    fields.addOperation("UpdateUI", [this] { UpdateUI(); });
    fields.addOperation("SnapToReward", [this] { SnapToReward(); });
    fields.addOperation("CheckTimeDifference", [this] { CheckTimeDifference(); });
    fields.addOperation<int>("OnClaimPrize", [this](int day) { OnClaimPrize(day); });
}

void DailyRewardsInterface::onCreated() {
    // Hidden until OnInitialize knows whether there is something to show.
    canvas->setActive(false);
    // Looked up here because onEnabled subscribes through this reference.
    dailyRewards = getComponent<DailyRewards>();
}

void DailyRewardsInterface::onEnabled() {
    if (!dailyRewards) return;
    // The coins are added in OnClaimPrize, so a claim pays out only while this subscription
    // stands. onDisabled ends both subscriptions.
    dailyRewards->onClaimPrize.subscribe(*this, "DailyRewardsInterface.OnClaimPrize",
                                         [this](int day) { OnClaimPrize(day); });
    dailyRewards->onInitialize.subscribe(*this, "DailyRewardsInterface.OnInitialize",
                                         [this](bool error, std::string message) { OnInitialize(error, message); });
}

void DailyRewardsInterface::onDisabled() {
    if (!dailyRewards) return;
    dailyRewards->onClaimPrize.unsubscribe(*this);
    dailyRewards->onInitialize.unsubscribe(*this);
}

void DailyRewardsInterface::onStarted() {
    for (int day = 1; day <= static_cast<int>(dailyRewards->rewards.size()); ++day) {
        engine::GameObject* copy = engine::instantiate(dailyRewardEntryTemplate);
        if (!copy) return;
        DailyRewardUI* entry = copy->getComponent<DailyRewardUI>();
        if (!entry) {
            engine::logError("DailyRewardsInterface on " + name() + ": the template dailyRewardEntryTemplate \"" +
                             dailyRewardEntryTemplate.name + "\" carries no DailyRewardUI; the list stays short");
            // Without its DailyRewardUI the copy is of no use and would otherwise stay in the
            // scene.
            engine::destroy(*copy);
            return;
        }
        // Keeping the world placement can change the local scale, so the scale is set after the
        // parent.
        copy->setParentKeepingWorld(&dailyRewardsGroup->gameObject());
        copy->transform().setLocalScale({1, 1, 0});
        // Initialize reads day and reward, so both come first. Days count from 1, which puts day n
        // at index n - 1 of dailyRewardsUI.
        entry->day = day;
        entry->reward = *dailyRewards->GetReward(day);
        entry->Initialize();
        dailyRewardsUI.push_back(*entry);
    }
    if (panelDebug) panelDebug->setActive(isDebug);
    buttonClose->gameObject().setActive(false);
    bindButtons();
    UpdateUI();
}

void DailyRewardsInterface::bindButtons() {
    // The buttons live on other objects: each call checks that this screen is still there.
    const engine::Ref<DailyRewardsInterface> self(*this);
    // Gives a button a labelled listener that runs the action on this screen. The listener copies
    // self because it outlives this call; a press after the screen is gone does nothing.
    auto bind = [&self](engine::Ref<engine::Button>& button, std::string label, auto action) {
        button->onClick.addListener(std::move(label), [self, action] {
            if (DailyRewardsInterface* screen = self.get()) action(*screen);
        });
    };
    bind(buttonClaim, "DailyRewardsInterface.ClaimPrize", [](DailyRewardsInterface& s) {
        // ClaimPrize ends with a fresh check, so UpdateUI already finds no prize open and swaps
        // the claim button for the close button. With readyToClaim false the countdown runs again.
        s.dailyRewards->ClaimPrize();
        s.readyToClaim = false;
        s.UpdateUI();
    });
    bind(buttonCloseReward, "DailyRewardsInterface.CloseReward",
         [](DailyRewardsInterface& s) { s.panelReward->setActive(false); });
    bind(buttonClose, "DailyRewardsInterface.Close", [](DailyRewardsInterface& s) { s.canvas->setActive(false); });
    bind(buttonCloseWindow, "DailyRewardsInterface.CloseWindow",
         [](DailyRewardsInterface& s) { s.canvas->setActive(false); });
    if (buttonAdvanceDay) {
        bind(buttonAdvanceDay, "DailyRewardsInterface.AdvanceDay", [](DailyRewardsInterface& s) {
            // debugTime is added to the clock wherever DailyRewards compares times, so this moves
            // the calendar on by a day and leaves the device clock alone.
            s.dailyRewards->debugTime = s.dailyRewards->debugTime + engine::TimeSpan::fromDays(1);
            s.UpdateUI();
        });
    }
    if (buttonAdvanceHour) {
        bind(buttonAdvanceHour, "DailyRewardsInterface.AdvanceHour", [](DailyRewardsInterface& s) {
            s.dailyRewards->debugTime = s.dailyRewards->debugTime + engine::TimeSpan::fromHours(1);
            s.UpdateUI();
        });
    }
    if (buttonReset) {
        bind(buttonReset, "DailyRewardsInterface.Reset", [](DailyRewardsInterface& s) {
            // Reset clears the stored values, the next lines those in memory. With lastRewardTime
            // at the minimum the wait is far below zero, and with readyToClaim false the next
            // CheckTimeDifference sees that and calls UpdateUI, which finds no stored claim and
            // offers day 1.
            s.dailyRewards->Reset();
            s.dailyRewards->debugTime = engine::TimeSpan{};
            s.dailyRewards->lastRewardTime = engine::DateTime::minValue();
            s.readyToClaim = false;
        });
    }
    if (buttonReloadScene) {
        bind(buttonReloadScene, "DailyRewardsInterface.ReloadScene",
             [](DailyRewardsInterface&) { engine::loadScene(engine::activeScene().name()); });
    }
}

void DailyRewardsInterface::UpdateUI() {
    // Comes first because it recomputes availableReward and lastReward, which the loop reads.
    dailyRewards->CheckRewards();
    bool available = false;
    // Walks a copy, so a change to the list during the loop cannot invalidate it; entries whose
    // object is gone are skipped.
    const std::vector<engine::Ref<DailyRewardUI>> shown = dailyRewardsUI;
    for (const engine::Ref<DailyRewardUI>& ref : shown) {
        DailyRewardUI* entry = ref.get();
        if (!entry) continue;
        // This test must precede the next, since the available day is also past lastReward. With
        // lastReward 2 and availableReward 3, days 1 and 2 are claimed, 3 is available and 4
        // onward are not. An availableReward of 0 matches no entry, as days start at 1.
        if (entry->day == dailyRewards->availableReward) {
            entry->state = DailyRewardState::UNCLAIMED_AVAILABLE;
            available = true;
        } else if (entry->day > dailyRewards->lastReward) {
            entry->state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
        } else {
            entry->state = DailyRewardState::CLAIMED;
        }
        entry->Refresh();
    }
    // Exactly one of the two buttons shows: a waiting prize hides buttonClose, while
    // buttonCloseWindow is left alone.
    buttonClaim->gameObject().setActive(available);
    buttonClose->gameObject().setActive(!available);
    if (available) {
        SnapToReward();
        textTimeDue->text = "";
        engine::logInfo("Reward Ready hai");
        // Goes by child order, so whatever sits first under this object is switched on when a
        // prize is ready.
        if (engine::GameObject* first = gameObject().child(0)) first->setActive(true);
    }
    // While true, this stops the countdown in CheckTimeDifference.
    readyToClaim = available;
}

void DailyRewardsInterface::SnapToReward() {
    dailyRewardsGroup->arrange();
    if (dailyRewardsUI.empty()) return;
    const int last = static_cast<int>(dailyRewardsUI.size()) - 1;
    // lastReward doubles as the index of the next day, because entries start at day 1: after day
    // 2, index 2 is day 3. With all 7 days claimed the index is held at 6, the last entry.
    const int index = dailyRewards->lastReward < 0 ? 0 : std::min(dailyRewards->lastReward, last);
    DailyRewardUI* entry = dailyRewardsUI[static_cast<std::size_t>(index)].get();
    if (!entry || !entry->gameObject().parent()) return;
    const engine::GameObject& object = entry->gameObject();
    scrollRect->setVerticalNormalizedPosition(static_cast<float>(object.siblingIndex()) /
                                              static_cast<float>(object.parent()->childCount()));
}

void DailyRewardsInterface::update() {
    // The clock moves first, so the countdown below uses this frame's time.
    dailyRewards->TickTime();
    CheckTimeDifference();
}

void DailyRewardsInterface::CheckTimeDifference() {
    if (readyToClaim) return;
    const engine::TimeSpan difference = dailyRewards->GetTimeDifference();
    // The wait has run out. UpdateUI then replaces readyToClaim with what CheckRewards finds, so
    // the stored claim has the final word.
    if (difference.totalSeconds() <= 0) {
        readyToClaim = true;
        UpdateUI();
        SnapToReward();
    } else {
        // With the last claim at 08:00 and the clock at 10:30 the same day, this reads "Come Back
        // After 21:30:00".
        textTimeDue->text = "Come Back After " + countdownText(difference);
    }
}

void DailyRewardsInterface::OnInitialize(bool error, std::string message) {
    (void)message;
    // On an error the canvas stays as it is, hidden since onCreated unless something else has
    // shown it.
    if (error) return;
    UpdateUI();
    // keepOpen shows the screen even with nothing to claim; otherwise a claimable day is needed,
    // and without one the canvas is hidden.
    canvas->setActive(dailyRewards->keepOpen || dailyRewards->availableReward >= 1);
    SnapToReward();
    CheckTimeDifference();
}

// Runs inside DailyRewards::ClaimPrize, before the claim is stored.
void DailyRewardsInterface::OnClaimPrize(int day) {
    panelReward->setActive(true);
    const Reward* reward = dailyRewards->GetReward(day);
    if (!reward) return;
    imageReward->sprite = reward->sprite;
    // An amount of 1 or more is added to the coins whatever the unit says; a smaller one only
    // names the prize and leaves the coins alone.
    if (reward->reward >= 1) {
        textReward->text = "Got " + engine::decimal(reward->reward) + " " + reward->unit;
        Prefs::addInt(stored::Coins, reward->reward);
        // Reads the total back after adding, so the three labels show what is stored: 200 coins
        // plus a prize of 50 give "250".
        TotalCoinsMainMenu->text = engine::decimal(Prefs::getInt(stored::Coins));
        TotalCoinsGunSelectionPanel->text = TotalCoinsMainMenu->text;
        TotalCoinsSelectionPanel->text = TotalCoinsMainMenu->text;
    } else {
        textReward->text = "You got " + reward->unit + "!";
    }
}

}  // namespace commando
