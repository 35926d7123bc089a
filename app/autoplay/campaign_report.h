#pragma once

#include <ostream>
#include <string>

namespace commando::autoplay {

// How one mission went for the bot, over all its attempts.
struct MissionOutcome {
    std::string name;           // as the mission card (or the training) calls it
    bool won = false;
    bool gaveUp = false;        // the game-time cap ran out before a win
    int deaths = 0;             // attempts lost (each followed by a retry unless the bot gave up)
    double gameSeconds = 0;     // scaled game time in the mission, all attempts
    int coins = 0;              // the balance after the mission minus the balance before it
    int kills = 0;
    int headShots = 0;
    int retries = 0;            // times the bot tapped RETRY on the failed panel
    float damageTaken = 0;      // hit points the health bar lost, all attempts (healing not subtracted)
    int shotsFired = 0;         // rounds that left the guns (and grenades thrown)
    int hits = 0;               // shots whose ray met an enemy, a training target or the sentry
    std::string lostBecause;    // the failed panel's reason for the last attempt lost, when it gave one
    bool lost = false;          // the bot left after its attempts ran out (not the game-time cap)
};

// The bot's lines: one per mission as it ends, the summary at the end, and the wall time on a line
// of its own (the only line that differs between two runs of the same seed).
class CampaignReport {
public:
    explicit CampaignReport(std::ostream& out) : out_(out) {}

    void mission(const MissionOutcome& outcome);
    // A line about where the bot stopped when it could not go on.
    void stopped(const std::string& why);
    // Missions won in this run: a run on saved progress starts at the first mission not yet won.
    void summary(int missionsCompleted, int missionTotal, int coins, double simulatedSeconds);
    void wallTime(double seconds);

    int missionsWon() const { return won_; }
    int missionsTold() const { return told_; }

private:
    std::ostream& out_;
    int won_ = 0;
    int told_ = 0;
};

// Seconds with one decimal ("62.5", "7.0").
std::string seconds(double value);

}  // namespace commando::autoplay
