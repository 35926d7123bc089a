#pragma once

namespace commando::autoplay {

class Bot;

// The menu scene: closes what pops up over the screens, claims the daily reward when it is offered,
// goes from the main menu to the gun store, and hands the gun store and the mission selection to
// their phases. Back from a mission, it reads the new balance and tells how the mission went.
class MenuPhase {
public:
    void step(Bot& bot);

private:
    bool claimedDaily_ = false;
};

}  // namespace commando::autoplay
