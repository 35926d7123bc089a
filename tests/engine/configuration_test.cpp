/*
 * Checks how a configuration is built from defaults, a text file and calls in code, and how remote
 * settings are parsed. The file tests write a text to a path of their own, load it, and compare
 * both the resulting values and the exact log lines, which start with the path and line number.
 * Loading is handed the log directly, while set and get take none, so the fixture also makes its
 * log the current one.
 */
#include "engine/services/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/remote_settings.h"

using namespace engine;

namespace {

// A configuration file of its own for each test, removed afterwards.
class ConfigurationFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test processes that run at the same time from
        // sharing a file.
        path_ = std::filesystem::temp_directory_path() /
                ("commando_configuration_" + std::to_string(getpid()) + "_" + test->name() + ".txt");
        setCurrentLog(&log_);
    }
    void TearDown() override {
        setCurrentLog(nullptr);
        // With an error code the removal does not throw, and a test that made no file still ends
        // quietly.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // The stream is a temporary, so the file is flushed and closed before a test goes on to load
    // it. Binary mode keeps line ends and odd bytes as given.
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string where(int line) const { return path_.string() + ":" + std::to_string(line) + ": "; }

    std::filesystem::path path_;
    Log log_;
};

}  // namespace

TEST(Configuration, DefaultsCoverEveryName) {
    Configuration configuration = Configuration::defaults();
    for (std::string_view name : Configuration::names()) {
        EXPECT_FALSE(configuration.get(name).empty()) << name;
    }
    EXPECT_EQ(configuration.get("packageIdentifier"), "com.commando.game");
    // The base address has to end where the package identifier can be appended directly, here
    // after "id=".
    EXPECT_EQ(configuration.get("storePageBaseAddress") + configuration.get("packageIdentifier"),
              "https://store.example/details?id=com.commando.game");
    EXPECT_EQ(configuration.get("privacyPolicyAddress").rfind("https://", 0), 0u);
}

TEST_F(ConfigurationFile, OverridesDefaultsAndReportsBadLines) {
    // Blank lines and comments count towards the line numbers, so the three bad lines are 6, 7 and
    // 8. The byte order mark must not keep the first line from being taken as a comment.
    write("\xEF\xBB\xBF# addresses for the test build\n"
          "privacyPolicyAddress = https://test.example/privacy?a=1#top\n"
          "\n"
          "   # indented comment\n"
          "rateUsAddress=market://details?id=x\r\n"
          "noEqualsSign\n"
          "unknownName = 5\n"
          " = value without a name\n"
          "adPlacementBanner =\n"
          "packageIdentifier = com.first\n"
          "packageIdentifier = com.commando.test\n");
    Configuration configuration = Configuration::load(path_, log_);

    // Only the first equals sign separates name and value, and a # inside a value does not begin a
    // comment.
    EXPECT_EQ(configuration.get("privacyPolicyAddress"), "https://test.example/privacy?a=1#top");
    EXPECT_EQ(configuration.get("rateUsAddress"), "market://details?id=x");
    // An empty value is a real override and not an error, so the default does not show through.
    EXPECT_EQ(configuration.get("adPlacementBanner"), "");
    // The later of two lines with the same name wins, and the repetition is not reported.
    EXPECT_EQ(configuration.get("packageIdentifier"), "com.commando.test");
    EXPECT_EQ(configuration.get("crossPromotionAddress"), Configuration::defaults().get("crossPromotionAddress"));

    ASSERT_EQ(log_.lines().size(), 3u);
    EXPECT_EQ(log_.lines()[0].text, where(6) + "expected a line \"name = value\", ignored");
    EXPECT_EQ(log_.lines()[1].text, where(7) + "unknown configuration name \"unknownName\", ignored");
    EXPECT_EQ(log_.lines()[2].text, where(8) + "expected a line \"name = value\", ignored");
    for (const Log::Line& line : log_.lines()) EXPECT_EQ(line.level, Log::Level::Error);
}

TEST_F(ConfigurationFile, RemoteLinesGiveRemoteSettings) {
    write("remote.Shotgun = 1\n"
          "remote.Sniper=0\n"
          "remote.M4 = many\n"
          "remote. = 3\n");
    Configuration configuration = Configuration::load(path_, log_);
    EXPECT_EQ(configuration.remoteSettings().getInt("Shotgun"), 1);
    EXPECT_TRUE(configuration.remoteSettings().has("Sniper"));
    EXPECT_FALSE(configuration.remoteSettings().has("M4"));
    // The text "many" and the missing name each give a line. A refused setting is left unset,
    // which has() can tell apart from Sniper's stored 0.
    ASSERT_EQ(log_.lines().size(), 2u);
    EXPECT_EQ(log_.lines()[0].text, where(3) + "a remote setting needs a name and a whole 32-bit number, ignored");
}

TEST_F(ConfigurationFile, MissingFileGivesTheDefaultsSilently) {
    Configuration configuration = Configuration::load(path_, log_);
    for (std::string_view name : Configuration::names()) {
        EXPECT_EQ(configuration.get(name), Configuration::defaults().get(name)) << name;
    }
    EXPECT_TRUE(log_.lines().empty());
}

// Something else than a file where the file should be gives the defaults and a line, at once: a
// pipe is not waited on.
TEST_F(ConfigurationFile, APipeOrAFolderGivesTheDefaultsAndALine) {
    const struct {
        const char* kind;
        // Lambdas that capture nothing convert to plain function pointers, so each kind can carry
        // the call that creates it.
        int (*make)(const char*);
        const char* reason;
    } kinds[] = {
        {"pipe", [](const char* path) { return mkfifo(path, 0600); }, "it is a FIFO"},
        {"folder", [](const char* path) { return mkdir(path, 0700); }, "it is a folder"},
    };
    for (const auto& kind : kinds) {
        log_.clear();
        ASSERT_EQ(kind.make(path_.c_str()), 0) << kind.kind;
        Configuration configuration = Configuration::load(path_, log_);
        EXPECT_EQ(configuration.get("packageIdentifier"), "com.commando.game");
        ASSERT_EQ(log_.lines().size(), 1u) << kind.kind;
        EXPECT_EQ(log_.lines()[0].text, "Configuration file " + path_.string() + " cannot be read (" + kind.reason +
                                            "); using the defaults");
        // The path must be free again, since mkdir fails on a name that is already taken.
        std::filesystem::remove(path_);
    }
}

// A binary file's bytes never reach the terminal raw: names are quoted with control characters
// escaped and bytes that are not UTF-8 replaced.
TEST_F(ConfigurationFile, NamesInErrorLinesAreEscaped) {
    // The last piece is given a length because a string made from a bare literal would stop at its
    // zero byte.
    write(std::string("bell\x07\x1b[31m \xff\xfe name\xc3 = 1\n\"quoted\\name\" = 2\n") + std::string("nul\0x = 3\n", 8));
    Configuration::load(path_, log_);
    ASSERT_EQ(log_.lines().size(), 3u);
    // Bytes ff and fe can never occur in UTF-8, and c3 opens a sequence that the blank after it
    // does not continue, so each of the three becomes one replacement character.
    EXPECT_EQ(log_.lines()[0].text, where(1) + "unknown configuration name \"bell\\u0007\\u001b[31m \xef\xbf\xbd\xef\xbf\xbd name\xef\xbf\xbd\", ignored");
    EXPECT_EQ(log_.lines()[1].text, where(2) + "unknown configuration name \"\\\"quoted\\\\name\\\"\", ignored");
    EXPECT_EQ(log_.lines()[2].text, where(3) + "unknown configuration name \"nul\\u0000x\", ignored");
}

TEST_F(ConfigurationFile, UnknownNamesAreErrorsInCode) {
    Configuration configuration = Configuration::defaults();
    EXPECT_TRUE(configuration.set("leaderboard_brastok", "board-7"));
    EXPECT_EQ(configuration.get("leaderboard_brastok"), "board-7");
    EXPECT_TRUE(log_.lines().empty());

    EXPECT_FALSE(configuration.set("privacyPolicyAdress", "https://typo.example"));
    EXPECT_EQ(configuration.get("privacyPolicyAdress"), "");
    // The refused set and the get of the same unknown name leave two lines between them, where the
    // accepted name above left none.
    ASSERT_EQ(log_.lines().size(), 2u);
    EXPECT_EQ(log_.lines()[1].text, "Unknown configuration name \"privacyPolicyAdress\"");
    EXPECT_EQ(log_.lines()[1].level, Log::Level::Error);
}

TEST(RemoteSettings, ReadsAssignmentsAndDefaultsToZero) {
    RemoteSettings settings;
    EXPECT_EQ(settings.getInt("Sniper"), 0);
    EXPECT_FALSE(settings.has("Sniper"));

    struct Case {
        const char* text;
        bool accepted;
    };
    // The settings carry over from case to case: the second Sniper replaces the first, and blanks
    // around name and value are dropped. 2147483648 is one more than a 32-bit int holds and is
    // refused, not wrapped.
    for (Case c : {Case{"Sniper=1", true}, {" M4 = -3 ", true}, {"Shotgun=2147483647", true}, {"Sniper=2", true},
                   {"Shotgun=2147483648", false}, {"Shotgun", false}, {"=4", false}, {"Sniper=", false},
                   {"Sniper=1x", false}, {"Sniper==1", false}}) {
        EXPECT_EQ(settings.parseAssignment(c.text), c.accepted) << c.text;
    }
    // The refused texts that came after, such as "Sniper=1x", have not disturbed the stored
    // values.
    EXPECT_EQ(settings.getInt("Sniper"), 2);
    EXPECT_EQ(settings.getInt("M4"), -3);
    EXPECT_EQ(settings.getInt("Shotgun"), 2147483647);

    settings.set("M4", 5);
    EXPECT_EQ(settings.getInt("M4"), 5);
    EXPECT_TRUE(settings.has("M4"));
}
