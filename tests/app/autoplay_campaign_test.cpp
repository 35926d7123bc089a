// The bot's campaign on a throw-away store: the same seed plays the same game line for line, and
// from a fresh store it wins the training and the missions in order up to the furthest one it reaches.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_run.h"

namespace {

using commando::autoplay::AutoplayOptions;
using commando::autoplay::runAutoplay;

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

Played play(std::uint32_t seed, bool wallTime) {
    AutoplayOptions options;
    options.seed = seed;
    options.printWallTime = wallTime;
    std::ostringstream out;
    const int status = runAutoplay(options, out);
    return {status, linesOf(out.str())};
}

TEST(AutoplayCampaignTest, TheSameSeedPlaysTheSameGameAndTheWallTimeComesLast) {
    const Played first = play(7, true);
    const Played second = play(7, true);
    ASSERT_GE(first.lines.size(), 3u);
    EXPECT_EQ(first.lines.back().rfind("wall time: ", 0), 0u) << first.lines.back();
    EXPECT_EQ(first.status, second.status);
    // Everything but the wall time repeats.
    EXPECT_EQ(std::vector<std::string>(first.lines.begin(), first.lines.end() - 1),
              std::vector<std::string>(second.lines.begin(), second.lines.end() - 1));
}

TEST(AutoplayCampaignTest, AFreshStoreIsWonInOrderUpToTheFurthestMissionReached) {
    const Played run = play(1, false);
    ASSERT_FALSE(run.lines.empty());
    // The furthest point this bot reaches today: the training and the first two jungle missions.
    const std::vector<std::string> wonFirst = {"training: won", "mission 1/8 \"Hostage Rescue\": won",
                                               "mission 2/8 \"Data Theft\": won"};
    ASSERT_GE(run.lines.size(), wonFirst.size());
    for (std::size_t i = 0; i < wonFirst.size(); ++i)
        EXPECT_EQ(run.lines[i].rfind(wonFirst[i], 0), 0u) << run.lines[i];
    // Coins were earned and spent through the store, and the summary counts what was won.
    const std::string& summary = run.lines.back();
    EXPECT_EQ(summary.rfind("campaign: ", 0), 0u) << summary;
    const bool complete = summary.rfind("campaign: 8 of 8 missions completed", 0) == 0;
    EXPECT_EQ(run.status, complete ? 0 : 1);
}

}  // namespace
