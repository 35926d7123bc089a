/*
 * Copies the mission card's texts into a fresh mission record, then presses START.
 */
#include "app/autoplay/selection_phase.h"

#include "app/autoplay/bot.h"
#include "engine/run/app.h"

namespace commando::autoplay {

void SelectionPhase::step(Bot& bot) {
    std::optional<SeenButton> start = bot.screen.button("START");
    if (!start) return bot.hand.wait();
    MissionUnderWay next;
    const std::string card = bot.screen.textOf("Mission Count").value_or("");
    const std::string name = bot.screen.textOf("Mission Name").value_or("a mission");
    next.outcome.name = "mission " + card + " \"" + name + "\"";
    // With a total of 12, only a card reading exactly "12/12" counts as the last.
    next.lastCard = card == std::to_string(Bot::missionTotal) + "/" + std::to_string(Bot::missionTotal);
    // Without digits on screen, the last balance seen stands in.
    next.coinsBefore = numberIn(bot.screen.textOf("Missions Coins").value_or("")).value_or(bot.lastCoinsSeen);
    next.gameTimeAtStart = bot.app.clock().gameTime;
    bot.mission = next;
    bot.hand.tap(start->middle);
    bot.progressed();
}

}  // namespace commando::autoplay
