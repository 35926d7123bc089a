// The bot's campaign on a throw-away store: the same seed plays the same game line for line, and
// from a fresh store it wins the training and every mission in order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_run.h"

namespace {

using commando::autoplay::AutoplayOptions;
using commando::autoplay::runAutoplay;

// A newline at the end of the text adds no empty line, so the last element is the last line
// printed. An empty text gives an empty list.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Played {
    int status;
    std::vector<std::string> lines;
};

// Runs one campaign with both streams kept in memory. Anything written to the error stream marks
// the calling test as failed but still returns the result, so the later checks also report.
Played play(std::uint32_t seed, bool wallTime, double missionTimeCap = 900,
            commando::autoplay::BotStyle style = commando::autoplay::BotStyle::Skilled) {
    AutoplayOptions options;
    options.style = style;
    options.seed = seed;
    options.missionTimeCap = missionTimeCap;
    options.printWallTime = wallTime;
    std::ostringstream out;
    std::ostringstream err;
    const int status = runAutoplay(options, out, err);
    EXPECT_EQ(err.str(), "");
    return {status, linesOf(out.str())};
}

TEST(AutoplayCampaignTest, TheSameSeedPlaysTheSameGameAndTheWallTimeComesLast) {
    const Played first = play(7, true);
    const Played second = play(7, true);
    // Has to be an ASSERT: back() and end() - 1 below need a list that is not empty.
    ASSERT_GE(first.lines.size(), 3u);
    // rfind with a start of 0 can match only at the beginning, so this is a prefix test and the
    // measured time may vary.
    EXPECT_EQ(first.lines.back().rfind("wall time: ", 0), 0u) << first.lines.back();
    EXPECT_EQ(first.status, second.status);
    // Everything but the wall time repeats.
    EXPECT_EQ(std::vector<std::string>(first.lines.begin(), first.lines.end() - 1),
              std::vector<std::string>(second.lines.begin(), second.lines.end() - 1));
}

TEST(AutoplayCampaignTest, AFreshStoreIsWonFromTheTrainingToTheLastMission) {
    const Played run = play(1, false);
    const std::vector<std::string> won = {
        "training: won",
        "mission 1/8 \"Hostage Rescue\": won",
        "mission 2/8 \"Data Theft\": won",
        "mission 3/8 \"Bomb Planting\": won",
        "mission 4/8 \"Hold The Line\": won",
        "mission 5/8 \"Pilot Rescue\": won",
        "mission 6/8 \"Satellite Strike\": won",
        "mission 7/8 \"Train Assault\": won",
        "mission 8/8 \"Watch Tower\": won",
    };
    // Nine wins and the closing campaign line make ten. Stopping here on another count keeps the
    // loop from indexing past a shorter list.
    ASSERT_EQ(run.lines.size(), won.size() + 1) << run.lines.back();
    for (std::size_t i = 0; i < won.size(); ++i) EXPECT_EQ(run.lines[i].rfind(won[i], 0), 0u) << run.lines[i];
    EXPECT_EQ(run.lines.back().rfind("campaign: 8 of 8 missions completed in this run", 0), 0u) << run.lines.back();
    EXPECT_EQ(run.status, 0);
}

TEST(AutoplayCampaignTest, AMissionNotWonWithinTheCapEndsTheCampaignWithALineSayingSo) {
    // A passive player never wins the training: past the cap the bot leaves it and stops there.
    const Played run = play(1, false, 20, commando::autoplay::BotStyle::Passive);
    // The training result, the stop notice and the campaign total: no mission gets a line, because
    // none was started.
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0].rfind("training: not won within the game-time cap (0 deaths), left for the menu", 0), 0u)
        << run.lines[0];
    EXPECT_EQ(run.lines[1], "stopped: training could not be won; the missions after it stay locked");
    EXPECT_EQ(run.lines[2].rfind("campaign: 0 of 8 missions completed in this run", 0), 0u) << run.lines[2];
    // The exit status follows the outcome, 0 for the full win above and 1 here. The stop is
    // reported as ordinary output, since play also expects an empty error stream.
    EXPECT_EQ(run.status, 1);
}

}  // namespace
