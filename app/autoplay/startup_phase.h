#pragma once

namespace commando::autoplay {

class Bot;

// The start-up gate: accepts the privacy policy and goes on with OK; otherwise waits for the menu.
class StartupPhase {
public:
    void step(Bot& bot);
};

}  // namespace commando::autoplay
