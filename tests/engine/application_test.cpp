/*
 * Checks which addresses the application agrees to open, what it logs and records for them, and
 * its quit, package and reachability values. The fixture makes its own log the current one, so the
 * application's lines can be read back after each call.
 */
#include "engine/services/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The system opener stays off here: nothing is launched.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { setCurrentLog(&log_); }
    // The log is a member of the fixture and is destroyed after this, so the current log must stop
    // pointing at it first.
    void TearDown() override { setCurrentLog(nullptr); }

    Log log_;
    Application application_;
};

}  // namespace

TEST_F(ApplicationTest, RecordsAndLogsEveryAddressInOrder) {
    ASSERT_FALSE(application_.systemOpener());
    struct Case {
        const char* address;
        bool accepted;
    };
    // The scheme is matched in lower case only and needs something after it. A blank inside an
    // address is accepted, a line break is not.
    const std::vector<Case> cases{{"https://commando-game.example/privacy", true},
                                  {"market://details?id=com.commando.game", true},
                                  {"http://store.example/a b", true},
                                  {"file:///etc/passwd", false},
                                  {"javascript:alert(1)", false},
                                  {"HTTPS://upper.example", false},
                                  {"https://", false},
                                  {"https://x.example/\nsecond line", false},
                                  {"", false}};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        log_.clear();
        EXPECT_EQ(application_.openAddress(c.address), c.accepted) << c.address;
        expected.emplace_back(c.address);

        ASSERT_FALSE(log_.lines().empty());
        EXPECT_EQ(log_.lines()[0].text, "Opening address: " + std::string(c.address));
        EXPECT_EQ(log_.lines()[0].level, Log::Level::Info);
        bool refused = log_.lines().size() == 2 && log_.lines()[1].level == Log::Level::Error &&
                       log_.lines()[1].text.find("Refused") == 0;
        EXPECT_EQ(refused, !c.accepted) << c.address;
        EXPECT_EQ(log_.lines().size(), c.accepted ? 1u : 2u) << c.address;
    }
    EXPECT_EQ(application_.openedAddresses(), expected);
}

TEST_F(ApplicationTest, QuitPackageAndReachability) {
    EXPECT_FALSE(application_.quitRequested());
    application_.quit();
    EXPECT_TRUE(application_.quitRequested());

    EXPECT_EQ(application_.packageIdentifier(), "com.commando.game");
    Configuration configuration = Configuration::defaults();
    configuration.set("packageIdentifier", "com.commando.other");
    // An application built without a configuration gave the default above; one built with a
    // configuration takes the name from it.
    EXPECT_EQ(Application(configuration).packageIdentifier(), "com.commando.other");

    EXPECT_TRUE(application_.internetReachable());
    application_.setInternetReachable(false);
    EXPECT_FALSE(application_.internetReachable());
}
