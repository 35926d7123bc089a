#pragma once

#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace commando {

// The run counters: class-wide state of the current mission run, kept for the whole app run and not
// reset when a scene loads. The gameplay scene controller publishes them as its own class-wide fields
// (gameManager.deathCount and so on, the names the inspector and the scenes use); the shooter kit's
// answers, the missions and the HUD change them through those names.
struct RunCounters {
    static bool IsHeadshot;                     // the last kill was a head shot (cleared by the kill marker)
    static int deathCount;                      // enemies killed in this run
    static int totalEnemy;                      // the enemy total the HUD counter shows
    static int headSots;                        // kills by head shot in this run
    static engine::Ref<engine::Text> _enemyCountTxt;  // the HUD enemy counter's text
    static bool iskip;                          // the briefing has been dismissed: the mission is in play
};

// Whether a mission is in active play (its briefing has been dismissed). The connection guard asks it.
inline bool missionInPlay() { return RunCounters::iskip; }

}  // namespace commando
