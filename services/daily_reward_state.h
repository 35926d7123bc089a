#pragma once

namespace commando {

// Where a day of the daily-reward calendar stands.
enum class DailyRewardState {
    UNCLAIMED_AVAILABLE = 0,    // can be claimed now
    UNCLAIMED_UNAVAILABLE = 1,  // a later day
    CLAIMED = 2,
};

}  // namespace commando
