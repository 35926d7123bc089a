#pragma once

namespace commando::autoplay {

class Bot;

// The mission selection: it opens on the first mission not yet completed; the bot notes the card's
// name, number and the balance, and starts it.
class SelectionPhase {
public:
    void step(Bot& bot);
};

}  // namespace commando::autoplay
