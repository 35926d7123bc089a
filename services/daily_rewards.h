#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/text/date_time.h"
#include "progress/stored_keys.h"
#include "services/daily_reward_clock.h"
#include "services/daily_reward_prize.h"

namespace commando {

// The daily-reward calendar: day 1 at the first claim, the next day when a claim comes 24 to 48 hours
// after the last, day 1 again after a longer gap or after the last day. The state lives in "LastReward",
// "LastRewardTime" (the claim moment in the round-trip date-time text) and "DebugTime" (a test offset
// of the clock in whole hours).
class DailyRewards : public DailyRewardsCore<DailyRewards> {
    ENGINE_COMPONENT(DailyRewards)
public:
    std::vector<Reward> rewards;  // entry i is the reward of day i + 1
    engine::DateTime lastRewardTime;
    int availableReward = 0;  // the day that can be claimed now, 0 when none
    int lastReward = 0;       // the day claimed last, 0 when none or restarted
    bool keepOpen = true;     // show the screen even when no reward is available
    engine::Event<int> onClaimPrize;  // (day), before the claim is stored
    engine::TimeSpan debugTime;

    void listFields(engine::FieldList& fields) override;
    static void listClassFields(engine::FieldList& fields);
    void onStarted() override;
    void onApplicationPause(bool paused) override;

    void InitializeTimer();
    void CheckRewards();
    void ClaimPrize();
    // Until the next reward opens: zero or negative once it is open.
    engine::TimeSpan GetTimeDifference() const;
    // The row of that day (1 to the number of days); null, after an error line, for any other day.
    const Reward* GetReward(int day) const;
    // Forgets every claim (test panel).
    void Reset();

    static std::string GetLastRewardTimeKey() { return std::string(stored::LastRewardTime); }
    static std::string GetLastRewardKey() { return std::string(stored::LastReward); }
    static std::string GetDebugTimeKey() { return std::string(stored::DebugTime); }

private:
    int dayCount() const { return static_cast<int>(rewards.size()); }
    // Day 1 is available and the last claim is forgotten until the next one is stored.
    void restartCalendar();
    // An error line about the stored state, unless it is the one reported last.
    void reportBadData(const std::string& line);
    // Says what a clock reading the given hours before the last claim decided.
    void noteClockBehind(double hours);

    std::string reportedBadData_;
    std::string clockNote_;
};

}  // namespace commando
