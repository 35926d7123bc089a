#include "app/autoplay/startup_phase.h"

#include "app/autoplay/bot.h"

namespace commando::autoplay {

void StartupPhase::step(Bot& bot) {
    if (bot.tapFirst({"ACCEPT", "OK"})) {
        bot.progressed();
        return;
    }
    // Reading the panel, or the gate handing over to the menu.
    bot.hand.wait(6);
}

}  // namespace commando::autoplay
