#pragma once

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>

#include "app/autoplay/bot_hand.h"
#include "app/autoplay/bot_style.h"
#include "app/autoplay/campaign_report.h"
#include "app/autoplay/combat.h"
#include "app/autoplay/menu_phase.h"
#include "app/autoplay/mission_phase.h"
#include "app/autoplay/mission_tally.h"
#include "app/autoplay/rush_combat.h"
#include "app/autoplay/screen_reader.h"
#include "app/autoplay/selection_phase.h"
#include "app/autoplay/startup_phase.h"
#include "app/autoplay/store_phase.h"
#include "engine/core/random.h"

namespace engine {
class App;
}

namespace commando::autoplay {

// How the bot plays.
struct BotSettings {
    std::uint32_t seed = 1;
    // Scaled game seconds the bot spends on one mission (all its attempts) before it leaves for the
    // menu and stops the campaign there.
    double missionTimeCap = 900;
    BotStyle style = BotStyle::Skilled;
    // Attempts the bot gives a mission before it leaves it for the menu; 0: as many as the cap allows.
    int attempts = 0;
    // Simulated seconds the bot may go on without reaching a new screen or mission before it stops.
    double stuckCap = 300;
};

// The mission being played from its start in the mission selection to the balance after it.
struct MissionUnderWay {
    MissionOutcome outcome;
    bool training = false;
    bool lastCard = false;      // the mission selection showed the last card ("8/8")
    int coinsBefore = 0;
    double gameTimeAtStart = 0;
    bool finished = false;      // won, or given up; waits for the balance back in the menu
};

// The bot: what it sees, its hands, its own random draws, and the phases of play, one per screen
// the game can show. It plays the campaign through to its last mission or until it cannot go on.
class Bot {
public:
    static constexpr int missionTotal = 8;

    Bot(engine::App& app, BotSettings settings, std::ostream& out);

    // Plays until the last mission is won, the bot gives up on one, or it is stuck.
    void playCampaign();

    engine::App& app;
    BotSettings settings;
    BotHand hand;
    ScreenReader screen;
    engine::Random draws;  // the bot's own choices, apart from the game's generator
    CampaignReport report;

    // The campaign as the bot knows it.
    std::optional<MissionUnderWay> mission;
    int lastCoinsSeen = 0;
    int missionsCompleted = 0;  // missions won in this run (the training apart)
    bool campaignDone = false;
    bool campaignComplete = false;  // the last mission was won
    // Something new happened (a screen, a load, a mission step): the stuck clock starts again.
    void progressed();
    // Taps the first shown button of these captions (or object names); whether it found one.
    bool tapFirst(std::initializer_list<const char*> captions);

    StartupPhase startup;
    MenuPhase menu;
    StorePhase store;
    SelectionPhase selection;
    MissionPhase missionPhase;
    Combat combat;      // the skilled style's
    RushCombat rush;    // the rush style's
    MissionTally tally; // what the mission under way cost and what the bot did in it

private:
    double lastProgress_ = 0;
};

}  // namespace commando::autoplay
