// The bot's three styles through the command line: the style option, the statistics every mission
// line ends with, and a passive player losing a mission it is dropped into.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/temporary_folder.h"

namespace {

std::vector<std::string> missionLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("mission ", 0) == 0 || line.rfind("training: ", 0) == 0) lines.push_back(line);
    return lines;
}

// A data folder whose progress stands just before the mission of this card (1 to 8): the training
// done, the missions before it won, an M4 owned.
std::string progressBefore(const TemporaryFolder& folder, int card) {
    const std::string data = (folder.path() / "data").string();
    for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
             {"privacypolicy", 1}, {"First", 1}, {"tutorial", 1}, {"Level Completed", card - 1}, {"Gun2", 1}}) {
        const CommandOutcome set = runCommando({"--data-dir", data, "prefs", "set", key, std::to_string(value)});
        EXPECT_EQ(set.status, 0) << set.err;
    }
    return data;
}

TEST(AutoplayStyles, TheStyleOptionTakesThreeNamesAndRefusesOthers) {
    const CommandOutcome bad = runCommando({"autoplay", "--fresh", "--style", "careful"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "commando autoplay: --style: STYLE must be skilled, passive or rush (see 'commando autoplay --help')\n");
    const CommandOutcome help = runCommando({"autoplay", "--help"});
    EXPECT_NE(help.out.find("--style STYLE"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--attempts N"), std::string::npos) << help.out;
}

TEST(AutoplayStyles, EveryMissionLineEndsWithWhatTheMissionCostAndWhatTheBotShot) {
    // Damage, deaths, retries, rounds fired and the ones that hit, after the parts the line had.
    const std::regex line(
        R"((training|mission \d/8 "[^"]+"): [^,]+(, [^,]+)*, [0-9.]+ s game time, [+-][0-9,]+ coins, \d+ kills?, \d+ head shots?, )"
        R"((\d+) damage taken, (\d+) deaths?, (\d+) retr(y|ies), (\d+) shots? fired, (\d+) hits?)");
    for (const char* style : {"skilled", "rush"}) {
        const CommandOutcome r = runCommando({"autoplay", "--fresh", "--style", style, "--mission-cap", "300"});
        const std::vector<std::string> lines = missionLines(r.out);
        ASSERT_FALSE(lines.empty()) << r.out;
        int fired = 0;
        for (const std::string& text : lines) {
            std::smatch parts;
            ASSERT_TRUE(std::regex_match(text, parts, line)) << style << ": " << text;
            const int shots = std::stoi(parts[7]);
            EXPECT_LE(std::stoi(parts[8]), shots) << text;
            fired += shots;
        }
        EXPECT_GT(fired, 0) << style;
    }
}

TEST(AutoplayStyles, APassivePlayerLosesTheMissionItIsDroppedInto) {
    TemporaryFolder folder;
    const std::string data = progressBefore(folder, 1);
    const CommandOutcome r = runCommando({"--data-dir", data, "autoplay", "--style", "passive", "--attempts", "1"});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = missionLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0].rfind("mission 1/8 \"Hostage Rescue\": lost", 0), 0u) << lines[0];
    // Nothing fired in play (a round the game lets a tap on the cut-scene fire is not the bot's shot).
    EXPECT_NE(lines[0].find(", 0 kills, "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(", 0 shots fired, 0 hits"), std::string::npos) << lines[0];
    EXPECT_NE(r.out.find("stopped: mission 1/8 \"Hostage Rescue\" could not be won"), std::string::npos) << r.out;
}

}  // namespace
