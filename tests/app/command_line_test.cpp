#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/temporary_folder.h"

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = commando::runCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLine, HelpListsTheCommands) {
    for (auto args : {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("usage: commando"), std::string::npos);
        EXPECT_NE(r.out.find("prefs dump"), std::string::npos);
    }
}

TEST(CommandLine, BadCommandLinesAreAMessageAndStatusTwo) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "commando: no command given"},
        {{"fly"}, "commando: unknown command fly"},
        {{"--verbose", "demo"}, "commando: unknown option --verbose"},
        {{"--data-dir"}, "commando: --data-dir needs a folder"},
        {{"--data-dir="}, "commando: --data-dir needs a folder"},
        {{"demo", "extra"}, "commando: demo takes no arguments"},
        {{"--config"}, "commando: --config needs a file"},
        {{"--remote", "Sniper"}, "commando: --remote needs NAME=VALUE with a 32-bit integer value"},
        {{"--remote", "Sniper=99999999999", "demo"}, "commando: --remote needs NAME=VALUE with a 32-bit integer value"},
    };
    for (const auto& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CommandLine, TheDataDirectoryReachesThePrefsCommand) {
    TemporaryFolder folder;
    EXPECT_EQ(run({"--data-dir", folder.path().string(), "prefs", "set", "Coins", "250"}).status, 0);
    Outcome r = run({"--data-dir=" + folder.path().string(), "prefs", "get", "Coins"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "250\n");
}

TEST(Demo, FillsTheBarOverTwentySecondsThenReachesBuildIndexTwo) {
    TemporaryFolder folder;
    Outcome r = run({"--data-dir", folder.path().string(), "demo"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("log: Scene loading demo loaded (build index 0)\n"), std::string::npos);
    EXPECT_NE(r.out.find("1 s: 2 of 40 segments lit, highlight at 100%, top banner shown\n"), std::string::npos);
    EXPECT_NE(r.out.find("20 s: 40 of 40 segments lit"), std::string::npos);
    EXPECT_NE(r.out.find("log: Scene hut testing loaded (build index 2)\n"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("Scene hut testing (build index 2) loaded after 20.02 s of game time\n")) << r.out;
    EXPECT_EQ(r.out.find("error:"), std::string::npos);
}

}  // namespace
