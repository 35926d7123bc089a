/*
 * Checks how the Play Games component reacts to its saved tutorial value, to sign-in results and
 * to requests for the leaderboard and achievements screens. Each test calls the fixture's build
 * for a wired component, then reads the outcome from panel visibility, the log or the SDK's
 * counters. The SDK is shared through current(), so a test picks the next sign-in result there
 * before it signs in.
 */
#include "services/play_games_services.h"

#include <string>

#include "kit/play_games/play_games_sdk.h"
#include "services/play_games_ids.h"
#include "tests/support/app_fixture.h"

using commando::GPGSIds;
using commando::MyGooglePlayServices;
using engine::GameObject;
using engine::Prefs;

namespace {

class PlayGamesTest : public AppTest {
protected:
    // The root stays inactive while the fields are set, so the component first wakes with both
    // panels in place; the frame after activation lets its start-up run.
    void build(bool canvasOpen = false) {
        GameObject& root = make("PlayGames");
        root.setActive(false);
        services = &root.addComponent<MyGooglePlayServices>();
        services->achievement = make("Achievements");
        services->achievement->setActive(false);
        services->dailyRewardCanvas = make("DailyReward");
        services->dailyRewardCanvas->setActive(canvasOpen);
        root.setActive(true);
        runFrames(1);
    }
    MyGooglePlayServices* services = nullptr;
};

TEST_F(PlayGamesTest, TheDailyRewardOpensAtTheSceneStartOnlyAfterTheTraining) {
    const struct {
        // With 0 the canvas keeps its earlier state, even if open; 1 and 5 both open it, so the
        // rule is not equality with 1.
        int tutorial;
        bool openBefore;
        bool open;
    } cases[] = {{0, false, false}, {1, false, true}, {1, true, true}, {0, true, true}, {5, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("tutorial " + std::to_string(c.tutorial));
        Prefs::setInt("tutorial", c.tutorial);
        build(c.openBefore);
        EXPECT_EQ(services->dailyRewardCanvas->activeSelf(), c.open);
    }
}

TEST_F(PlayGamesTest, TheSignInResultShowsOrHidesTheAchievementsButton) {
    build();
    kit::PlayGamesSdk& sdk = kit::PlayGamesSdk::current();
    services->SignIn();
    runFrames(2);
    EXPECT_TRUE(services->achievement->activeSelf());
    EXPECT_TRUE(logged("Sign in to play games succeeded"));
    // Failure comes second, while the button is showing, so hiding it is a visible change.
    sdk.setNextSignInResult(false);
    services->SignIn();
    runFrames(2);
    EXPECT_FALSE(services->achievement->activeSelf());
    EXPECT_TRUE(logged("Sign in to play games failed"));
}

TEST_F(PlayGamesTest, TheScreensGoThroughTheSdkWithTheConfiguredLeaderboard) {
    build();
    services->SignIn();
    runFrames(2);
    services->ShowLeaderBoard();
    services->ShowAchievements();
    kit::PlayGamesSdk& sdk = kit::PlayGamesSdk::current();
    EXPECT_EQ(sdk.leaderboardsShown(), 1);
    EXPECT_EQ(sdk.achievementsShown(), 1);
    EXPECT_EQ(GPGSIds::leaderboard_brastok(), app.configuration().get("leaderboard_brastok"));
    EXPECT_EQ(GPGSIds::achievement_head_shoot(), app.configuration().get("achievement_head_shoot"));
    EXPECT_EQ(GPGSIds::achievement_purchase_a_rifle(), app.configuration().get("achievement_purchase_a_rifle"));
    // The comparisons above would also pass if both sides were empty.
    EXPECT_FALSE(GPGSIds::leaderboard_brastok().empty());
}

}  // namespace
