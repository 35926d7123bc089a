#pragma once

#include "app/autoplay/campaign_report.h"

namespace commando::autoplay {

class ScreenReader;

// Counts what a mission cost and what the bot did in it, from what the screen shows: the health
// bar's losses, the rounds gone from the guns, and the shots that met something to shoot. Looked at
// every frame the bot plays; a new player (a retry) or a new gun in hand starts its own count.
class MissionTally {
public:
    // inPlay: the touch controls are up. Counting starts afresh as play starts (what the cut-scene
    // and the briefing set up is no shot), and goes on past its end (the shot that won counts).
    void look(const ScreenReader& screen, bool inPlay);
    // Adds this mission's counts to the outcome.
    void addTo(MissionOutcome& outcome) const;
    void reset() { *this = MissionTally(); }
    // A new attempt: a new player and new guns, counted from their own start.
    void newAttempt() {
        player_ = nullptr;
        gun_ = nullptr;
        played_ = false;
    }

private:
    float damage_ = 0;
    int shots_ = 0;
    int hits_ = 0;
    const void* player_ = nullptr;
    float hitPoints_ = 0;
    const void* gun_ = nullptr;
    int ammo_ = 0;
    bool inPlay_ = false;
    bool played_ = false;  // this attempt has been in play
};

}  // namespace commando::autoplay
