#include "app/autoplay/startup_phase.h"

#include "app/autoplay/bot.h"

namespace commando::autoplay {

void StartupPhase::step(Bot& bot) {
    for (const char* caption : {"ACCEPT", "OK"}) {
        if (std::optional<SeenButton> button = bot.screen.button(caption)) {
            bot.hand.tap(button->middle);
            bot.progressed();
            return;
        }
    }
    // Reading the panel, or the gate handing over to the menu.
    bot.hand.wait(6);
}

}  // namespace commando::autoplay
