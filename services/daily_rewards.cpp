/*
 * Works out which day of the calendar can be claimed from the stored last claim and the running
 * clock. onStarted sets the clock, loads the debug offset, checks the rewards and then raises
 * onInitialize. CheckRewards leaves its answer in availableReward, where 0 means nothing yet, and
 * in lastReward; ClaimPrize acts on that answer, so a check has to come first. The stored settings
 * are the record between runs, and the check reads them anew each time.
 */
#include "services/daily_rewards.h"

#include <cmath>

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"

namespace commando {

using engine::Prefs;
using engine::TimeSpan;

// Instantiates the whole core for DailyRewards in this file, including the static instance
// registered just below.
template class DailyRewardsCore<DailyRewards>;
namespace {
const bool dailyRewardsStateRegistered = engine::registerClassState(DailyRewardsCore<DailyRewards>::instance);
}  // namespace

void DailyRewards::listFields(engine::FieldList& fields) {
    listCoreFields(fields);
    COMMANDO_FIELD(fields, rewards);
    addDateTime(fields, "lastRewardTime", lastRewardTime);
    COMMANDO_FIELD(fields, availableReward);
    COMMANDO_FIELD(fields, lastReward);
    COMMANDO_FIELD(fields, keepOpen);
    fields.addReadOnly("onClaimPrize",
                       [this] { return engine::decimal(onClaimPrize.subscriberCount()) + " subscribers"; });
    fields.addReadOnly("debugTime", [this] { return engine::shortestFloat(static_cast<float>(debugTime.totalHours())) + " h"; });
    listCoreOperations(fields);
    fields.addOperation("InitializeTimer", [this] { InitializeTimer(); });
    fields.addOperation("CheckRewards", [this] { CheckRewards(); });
    fields.addOperation("ClaimPrize", [this] { ClaimPrize(); });
    fields.addOperation("Reset", [this] { Reset(); });
}

void DailyRewards::listClassFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, instance); }

void DailyRewards::onStarted() {
    if (!registered()) return;  // a second instance, on its way out
    InitializeTimer();
}

void DailyRewards::onApplicationPause(bool paused) {
    // The base refreshes the clock on return to the app, so it has to run before the check that
    // measures with it.
    DailyRewardsCore::onApplicationPause(paused);
    CheckRewards();
}

void DailyRewards::InitializeTimer() {
    InitializeDate();
    if (isErrorConnect) {
        onInitialize.raise(true, errorMessage);
        return;
    }
    // The offset is part of the elapsed time, so it is loaded before the check. The event comes
    // last, so subscribers find the answer ready.
    debugTime = TimeSpan::fromHours(Prefs::getInt(GetDebugTimeKey(), 0));
    CheckRewards();
    onInitialize.raise(false, "");
}

void DailyRewards::CheckRewards() {
    const std::string claimed = Prefs::getString(GetLastRewardTimeKey());
    lastReward = Prefs::getInt(GetLastRewardKey());
    // No claim time is stored before the first claim or after Reset, so day 1 is open at once.
    if (claimed.empty()) {
        availableReward = 1;
        return;
    }
    const std::optional<engine::DateTime> parsed = engine::DateTime::parseRoundTrip(claimed);
    if (!parsed) {
        reportBadData("DailyRewards on " + name() + ": the stored \"" + GetLastRewardTimeKey() + "\" reads \"" +
                      claimed + "\", not a round-trip date-time; the calendar starts again at day 1");
        restartCalendar();
        return;
    }
    // 0 is accepted as no day claimed. If 12 is stored and the calendar now has 7 days, it starts
    // again.
    if (lastReward < 0 || lastReward > dayCount()) {
        reportBadData("DailyRewards on " + name() + ": the stored \"" + GetLastRewardKey() + "\" is " +
                      engine::decimal(lastReward) + ", no day of the " + engine::decimal(dayCount()) +
                      "-day calendar; the calendar starts again at day 1");
        restartCalendar();
        return;
    }
    // Good data clears the last report, so the same fault is logged again if it comes back.
    reportedBadData_.clear();
    lastRewardTime = *parsed;
    const TimeSpan elapsed = (now + debugTime) - lastRewardTime;
    const double hours = elapsed.totalHours();
    engine::logInfo(" Last claim was " + engine::decimal(static_cast<int>(hours)) + " hours ago.");
    // Counts whole days of 24 hours, not calendar dates: 23.9 hours give 0, 24 to just under 48
    // give 1, and 48 give 2. The sign is dropped, so -30 hours also give 1.
    const double days = std::floor(std::fabs(hours) / 24);
    if (days < 1) {
        // Too early. lastReward keeps its stored value, so the claimed days still show as claimed.
        availableReward = 0;
    } else if (days < 2) {
        // After the last day the calendar wraps: in a 7-day calendar day 7 leads to day 1, and
        // lastReward 0 makes the list show no day as claimed.
        if (lastReward == dayCount()) {
            availableReward = 1;
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
            engine::logInfo(" Player can claim prize " + engine::decimal(availableReward));
        }
    } else {
        // Two full days or more without a claim break the run, and it starts over at day 1.
        availableReward = 1;
        lastReward = 0;
        engine::logInfo(" Prize reset ");
    }
    // Comes after the decision, because the note reports availableReward and lastReward.
    if (hours < 0) noteClockBehind(-hours);
}

void DailyRewards::noteClockBehind(double hours) {
    // A clock set back counts like one set forward; the line says what that gave, once per outcome.
    std::string decision;
    if (availableReward == 0) decision = "no reward yet";
    else if (lastReward == 0) decision = "the calendar starts again at day 1";
    else decision = "day " + engine::decimal(availableReward) + " can be claimed";
    const std::string shown = engine::decimal(static_cast<int>(std::lround(hours)));
    const std::string note = " The clock reads " + shown + " hours before the last claim: counted as " + shown +
                             " hours since it, " + decision + ".";
    // The text holds both the rounded hours and the outcome, so a change in either logs a new
    // line.
    if (note == clockNote_) return;
    clockNote_ = note;
    engine::logInfo(note);
}

void DailyRewards::reportBadData(const std::string& line) {
    // CheckRewards runs at every refresh of the screen: one line per cause is enough.
    if (line == reportedBadData_) return;
    reportedBadData_ = line;
    engine::logError(line);
}

// Changes memory only. The stored values stay until the next claim overwrites them, so until then
// each check ends here again.
void DailyRewards::restartCalendar() {
    availableReward = 1;
    lastReward = 0;
}

void DailyRewards::ClaimPrize() {
    if (availableReward >= 1) {
        // Listeners run before anything is stored, while availableReward still names the claimed
        // day.
        onClaimPrize.raise(availableReward);
        engine::logInfo("Reward of day " + engine::decimal(availableReward) + " claimed");
        Prefs::setInt(GetLastRewardKey(), availableReward);
        // Stored with the debug offset included, as CheckRewards adds it too; right after a claim
        // the elapsed time is therefore zero.
        Prefs::setString(GetLastRewardTimeKey(), (now + debugTime).roundTripText());
        Prefs::setInt(GetDebugTimeKey(), static_cast<int>(debugTime.totalHours()));
    } else if (availableReward == 0) {
        engine::logError("Error! The player is trying to claim the same reward twice.");
    }
    // Reads back what was just stored and sets availableReward to 0, so a second press lands in
    // the error branch above and raises no event.
    CheckRewards();
}

TimeSpan DailyRewards::GetTimeDifference() const {
    // The time left until 24 hours after the last claim, zero or less once it is due. With a claim
    // at 08:00, the clock at 10:30 and a 1-hour offset: -2.5 - 1 + 24 = 20.5 hours.
    return ((lastRewardTime - now) - debugTime) + TimeSpan::fromHours(24);
}

const Reward* DailyRewards::GetReward(int day) const {
    // Days count from 1, so day 1 is rewards[0]. The pointer leads into the vector and holds only
    // while rewards is not resized; a day out of range is logged and gives null.
    if (day >= 1 && day <= dayCount()) return &rewards[static_cast<std::size_t>(day - 1)];
    engine::logError(where() + ".rewards has no reward for day " + engine::decimal(day) + " of the " +
                     engine::decimal(dayCount()) + "-day calendar");
    return nullptr;
}

// Clears the stored record only. The members keep their values until the next check, and debugTime
// is left for the caller to clear.
void DailyRewards::Reset() {
    Prefs::deleteKey(GetLastRewardKey());
    Prefs::deleteKey(GetLastRewardTimeKey());
    Prefs::deleteKey(GetDebugTimeKey());
}

}  // namespace commando
