#include "app/prefs_command.h"

#include "engine/core/log.h"
#include "engine/services/stored_settings.h"

#include <gtest/gtest.h>

#include "tests/support/temporary_folder.h"
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class PrefsCommand : public ::testing::Test {
protected:
    struct Result {
        int status;
        std::string out;
        std::string err;
    };
    Result run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runPrefsCommand(args, folder.path() / "data", out, err);
        return {status, out.str(), err.str()};
    }
    // What the game would read from the folder after the command.
    std::unique_ptr<engine::StoredSettings> openStore() { return engine::StoredSettings::open(folder.path() / "data", log); }

    TemporaryFolder folder;
    engine::Log log;
};

TEST_F(PrefsCommand, WritesWhatTheGameReadsAndReadsWhatTheGameWrote) {
    EXPECT_EQ(run({"set", "Coins", "1040"}).status, 0);
    EXPECT_EQ(run({"set", "Level Completed", "-2147483648"}).status, 0);
    EXPECT_EQ(run({"set-text", "Mode", "Jungle"}).status, 0);
    {
        const auto store = openStore();
        EXPECT_EQ(store->getInt("Coins"), 1040);
        EXPECT_EQ(store->getInt("Level Completed"), -2147483648);
        EXPECT_EQ(store->getString("Mode"), "Jungle");
        store->setString("LastRewardTime", "2026-12-23T08:03:15.0000000+00:00");
    }
    const struct {
        const char* key;
        const char* printed;
    } reads[] = {{"Coins", "1040\n"},
                 {"LastRewardTime", "2026-12-23T08:03:15.0000000+00:00\n"},
                 {"coins", "0\n"},  // absent: read as the game reads it
                 {"Mode", "Jungle\n"}};
    for (const auto& read : reads) {
        const Result result = run({"get", read.key});
        EXPECT_EQ(result.status, 0) << read.key;
        EXPECT_EQ(result.out, read.printed) << read.key;
        EXPECT_EQ(result.err, "") << read.key;
    }

    EXPECT_EQ(run({"delete", "Coins"}).status, 0);
    EXPECT_FALSE(openStore()->hasKey("Coins"));
    EXPECT_EQ(run({"reset"}).status, 0);
    EXPECT_TRUE(openStore()->entries().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsCommand, DumpsEveryKeyAsOneJsonObject) {
    EXPECT_EQ(run({"dump"}).out, "{}\n");
    {
        const auto store = openStore();
        store->setInt("Coins", -5);
        store->setString("Mode", "Desert");
        store->setString("say \"hi\"", "back\\slash\ttab\nline\x01 \xc3\xbc");
    }
    const Result result = run({"dump"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "{\"Coins\":-5,\"Mode\":\"Desert\",\"say \\\"hi\\\"\":\"back\\\\slash\\ttab\\nline\\u0001 \xc3\xbc\"}\n");
}

TEST_F(PrefsCommand, ABadCommandLineIsOneLineOnErrAndStatusTwo) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "missing command"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"get"}, "usage: commando prefs get KEY"},
        {{"get", "a", "b"}, "usage: commando prefs get KEY"},
        {{"set", "Coins"}, "usage: commando prefs set KEY VALUE"},
        {{"dump", "extra"}, "usage: commando prefs dump"},
        {{"set", "Coins", "12x"}, "'12x' is not a whole 32-bit number"},
        {{"set", "Coins", ""}, "'' is not a whole 32-bit number"},
        {{"set", "Coins", "2147483648"}, "'2147483648' is not a whole 32-bit number"},
        {{"set", "Coins", "1.5"}, "'1.5' is not a whole 32-bit number"},
    };
    for (const auto& c : cases) {
        const Result result = run(c.args);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_EQ(result.err.rfind("commando prefs: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_FALSE(fs::exists(folder.path() / "data"));  // nothing was opened, nothing changed
}

TEST_F(PrefsCommand, HelpDocumentsTheReadingOfAbsentKeys) {
    const Result result = run({"help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("an absent key prints 0"), std::string::npos) << result.out;
}

TEST_F(PrefsCommand, TellsAboutADamagedFileAndGoesOn) {
    fs::create_directories(folder.path() / "data");
    std::ofstream(folder.path() / "data" / "settings.db") << "not a database";
    const Result result = run({"set", "Coins", "3"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err.rfind("commando prefs: Stored settings: ", 0), 0u) << result.err;
    EXPECT_EQ(openStore()->getInt("Coins"), 3);
}

TEST_F(PrefsCommand, AnUnusableDataFolderIsStatusOne) {
    std::ofstream(folder.path() / "data") << "a file where the folder should be";
    const Result result = run({"set", "Coins", "3"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("commando prefs: ", 0), 0u) << result.err;
}

}  // namespace
