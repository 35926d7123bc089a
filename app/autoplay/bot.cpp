/*
 * Runs the bot's main loop, handing each turn to the phase that fits the scene on show. The phases
 * get the bot itself and work through its shared hand, screen reader and campaign state. The loop
 * ends when campaignDone is set or when too much simulated time passes without progress, and the
 * summary is written either way.
 */
#include "app/autoplay/bot.h"

#include "engine/run/app.h"

namespace commando::autoplay {

namespace {
// Keeps the bot's draws apart from the game's generator, which the same seed also starts.
constexpr std::uint32_t botStream = 0x9E3779B9u;
}  // namespace

Bot::Bot(engine::App& app, BotSettings settings, std::ostream& out)
    : app(app), settings(settings), hand(app), screen(app), draws(settings.seed ^ botStream), report(out) {}

void Bot::progressed() { lastProgress_ = app.clock().realTime; }

// The order of the captions is their priority. True means a button was found and tapped, not that
// the tap had an effect.
bool Bot::tapFirst(std::initializer_list<const char*> captions) {
    for (const char* caption : captions) {
        if (std::optional<SeenButton> button = screen.button(caption)) {
            hand.tap(button->middle);
            return true;
        }
    }
    return false;
}

void Bot::playCampaign() {
    progressed();
    std::size_t scenesLoaded = app.scenes().history().size();
    while (!campaignDone) {
        if (app.scenes().history().size() != scenesLoaded) {
            scenesLoaded = app.scenes().history().size();
            progressed();
        }
        // Measured on the game's clock, not the wall clock: with the default cap of 300 and the
        // last progress at 100 s, the bot stops once the clock is past 400 s.
        if (app.clock().realTime - lastProgress_ > settings.stuckCap) {
            report.stopped("nothing moved on for " + seconds(settings.stuckCap) + " s in the scene \"" +
                           screen.sceneName() + "\"");
            break;
        }
        const std::string& scene = screen.sceneName();
        // Remembered so that a step which ran no frame can be given one below; otherwise the clock
        // would stand still and the stuck cap could never end the loop.
        const int frameBefore = app.clock().frame;
        if (scene == "hut testing" || scene == "desert testing")
            missionPhase.step(*this);
        else if (scene == "Store")
            menu.step(*this);
        else
            startup.step(*this);
        // A step that found nothing to do still lets the game go on.
        if (app.clock().frame == frameBefore) hand.wait();
    }
    report.summary(missionsCompleted, missionTotal, lastCoinsSeen, app.clock().realTime);
}

}  // namespace commando::autoplay
