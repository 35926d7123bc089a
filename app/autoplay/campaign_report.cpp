/*
 * Writes the bot's results as plain text lines on the stream it was given. Each finished mission
 * becomes one line and also raises the counts of missions told and won. The other methods write
 * single lines from their arguments alone, and small helpers keep number formats and plurals
 * alike.
 */
#include "app/autoplay/campaign_report.h"

#include <cmath>
#include <cstdio>

#include "engine/text/format.h"

namespace commando::autoplay {

std::string seconds(double value) {
    char text[64];
    // Rounding first sends exact halves away from zero: 0.25 becomes 2.5, then 3, and prints as
    // "0.3", where printf by itself commonly gives "0.2".
    std::snprintf(text, sizeof text, "%.1f", std::round(value * 10) / 10);
    return text;
}

namespace {

std::string count(int n, const char* one, const char* many) {
    return engine::decimal(n) + " " + (n == 1 ? one : many);
}

// The sign is written separately and the amount is passed on without it, so a loss of 50 gives
// "-50 coins" and no change gives "+0 coins".
std::string signedCoins(int coins) {
    return (coins >= 0 ? "+" : "-") + engine::groupedThousands(coins >= 0 ? coins : -coins) + " coins";
}

}  // namespace

void CampaignReport::mission(const MissionOutcome& o) {
    ++told_;
    if (o.won) ++won_;
    std::string result;
    // The first flag that is set decides, so a win outranks the other two. Two deaths before a win
    // read "won after 2 retries"; with no flag set the line says just "lost".
    if (o.won)
        result = o.deaths == 0 ? "won" : "won after " + count(o.deaths, "retry", "retries");
    else if (o.lost)
        result = "lost" + (o.lostBecause.empty() ? std::string() : " (" + o.lostBecause + ")") + " after " +
                 count(o.deaths, "attempt", "attempts") + ", left for the menu";
    else if (o.gaveUp)
        result = "not won within the game-time cap (" + count(o.deaths, "death", "deaths") + "), left for the menu";
    else
        result = "lost";
    out_ << o.name << ": " << result << ", " << seconds(o.gameSeconds) << " s game time, " << signedCoins(o.coins)
         << ", " << count(o.kills, "kill", "kills") << ", " << count(o.headShots, "head shot", "head shots") << ", "
         << engine::decimal(static_cast<int>(std::lround(o.damageTaken))) << " damage taken, " << count(o.deaths, "death", "deaths")
         << ", " << count(o.retries, "retry", "retries") << ", " << count(o.shotsFired, "shot fired", "shots fired") << ", "
         << count(o.hits, "hit", "hits") << "\n";
}

void CampaignReport::stopped(const std::string& why) { out_ << "stopped: " << why << "\n"; }

void CampaignReport::summary(int completed, int total, int coins, double simulatedSeconds) {
    out_ << "campaign: " << completed << " of " << total << " missions completed in this run, " << engine::groupedThousands(coins)
         << " coins, " << seconds(simulatedSeconds) << " s of game time simulated\n";
}

// Milliseconds are kept here, unlike the one decimal used for game time.
void CampaignReport::wallTime(double wall) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", wall);
    out_ << "wall time: " << text << " s\n";
}

}  // namespace commando::autoplay
