#pragma once

#include <cstddef>

namespace commando::autoplay {

class Bot;

// A mission scene, from the cut-scene to the last panel: watches or skips the cut-scene, reads and
// dismisses the briefing, leaves the fighting to the bot's style, retries after a death (while it has
// attempts left), takes the reward
// and goes back to the menu. Past the game-time cap it pauses and leaves for the menu.
class MissionPhase {
public:
    // Frames between two looks at the panels while fighting.
    static constexpr int lookEvery = 20;

    void step(Bot& bot);

private:
    // Reacts to a panel or button that is up; whether the step is used.
    bool handleScreens(Bot& bot);
    void leave(Bot& bot);
    // The attempts so far took more game time than the cap allows.
    bool pastCap(const Bot& bot) const;
    // Ends the mission under way, won, lost (its attempts used up) or given up (the cap), and lets
    // go of the controls.
    void finish(Bot& bot, bool won, bool lost = false);
    void newAttempt(Bot& bot);

    std::size_t scenesLoaded_ = 0;
    int nextLook_ = 0;
    bool failedShown_ = false;
    // The cut-scene and the briefing of this attempt.
    int skipDecided_ = -1;  // -1 not yet, 0 watch, 1 skip
    int cutSceneSeenAt_ = -1;
    int briefingSeenAt_ = -1;
    int readingFrames_ = 0;
    int lastLeaveTry_ = -1000;
};

}  // namespace commando::autoplay
