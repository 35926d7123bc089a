#include "app/autoplay/menu_phase.h"

#include "app/autoplay/bot.h"

namespace commando::autoplay {

namespace {

// The coin balances the menu screens show.
constexpr const char* balances[] = {"Store Coins", "Missions Coins", "Menu Coins"};

std::optional<int> shownBalance(const Bot& bot) {
    for (const char* name : balances)
        if (std::optional<std::string> text = bot.screen.textOf(name))
            if (std::optional<int> coins = numberIn(*text)) return coins;
    return std::nullopt;
}

}  // namespace

void MenuPhase::step(Bot& bot) {
    if (std::optional<int> coins = shownBalance(bot)) {
        bot.lastCoinsSeen = *coins;
        // Back from a mission: the balance now against the one before it.
        if (bot.mission && bot.mission->finished) {
            MissionUnderWay done = *bot.mission;
            done.outcome.coins = *coins - done.coinsBefore;
            bot.report.mission(done.outcome);
            bot.mission.reset();
            if (!done.outcome.won) {
                bot.report.stopped(done.outcome.name + " could not be won; the missions after it stay locked");
                bot.campaignDone = true;
                return;
            }
            if (done.lastCard) {
                bot.campaignDone = true;
                bot.campaignComplete = true;
                return;
            }
        }
    }

    // The daily reward first: it is offered over the other screens.
    if (bot.screen.showsText("DAILY REWARD")) {
        if (!claimedDaily_ && bot.tapFirst({"CLAIM"})) {
            claimedDaily_ = true;
            bot.progressed();
            return;
        }
        if (bot.tapFirst({"OK", "CLOSE", "X"})) {
            bot.progressed();
            return;
        }
    }
    // Whatever popped up over a screen: a reward to claim, a message, a question.
    if (bot.tapFirst({"CLAIM", "OK", "NOT NOW", "NO", "LATER", "CLOSE", "X"})) {
        bot.progressed();
        return;
    }
    if (bot.screen.showsText("GUN STORE")) {
        bot.store.step(bot);
        return;
    }
    if (bot.screen.button("START")) {
        bot.selection.step(bot);
        return;
    }
    if (bot.tapFirst({"PLAY"})) {
        bot.progressed();
        return;
    }
    bot.hand.wait(6);
}

}  // namespace commando::autoplay
