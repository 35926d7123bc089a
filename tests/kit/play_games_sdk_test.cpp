/*
 * Exercises sign-in, the leaderboard and achievement screens, and the configured identifiers of a
 * Play Games wrapper. A sign-in takes a calling component and a callback; its result, which a test
 * can choose beforehand, arrives in a later frame and sets the signed-in state. That state decides
 * whether a screen is shown, while the request is recorded either way.
 */
#include "kit/play_games/play_games_sdk.h"

#include "engine/core/world.h"
#include "tests/support/app_fixture.h"

using kit::PlayGamesSdk;

namespace {

// Carries no behaviour: it gives a callback an owner whose lifetime a test can end.
struct Caller : engine::Component {
    ENGINE_COMPONENT(Caller)
};

class PlayGamesSdkTest : public AppTest {
protected:
    PlayGamesSdk& sdk = PlayGamesSdk::current();
    Caller& caller = make("services").addComponent<Caller>();
    std::vector<bool> results;
    PlayGamesSdk::SignInCallback record() {
        return [this](bool success) { results.push_back(success); };
    }
};

TEST_F(PlayGamesSdkTest, SignInGivesTheRunnersResultOnceInALaterFrame) {
    // The order matters: the false pass follows a success and shows that a failed sign-in also
    // clears the signed-in state.
    for (bool outcome : {true, false, true}) {
        results.clear();
        sdk.setNextSignInResult(outcome);
        sdk.signIn(caller, record());
        EXPECT_TRUE(results.empty());
        runFrames(1);
        EXPECT_EQ(results, std::vector<bool>{outcome});
        EXPECT_EQ(sdk.signedIn(), outcome);
        runFrames(2);
        EXPECT_EQ(results.size(), 1u);
    }
    EXPECT_EQ(sdk.requestCount("sign in"), 3);
}

TEST_F(PlayGamesSdkTest, TheCallbackOfADestroyedCallerIsDropped) {
    // No result is chosen here, and the sign-in then succeeds, as the last check relies on.
    sdk.signIn(caller, record());
    engine::destroy(caller.gameObject());
    runFrames(2);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(sdk.signedIn());  // the sign-in itself still went through
}

TEST_F(PlayGamesSdkTest, ScreensShowOnlyToASignedInPlayerAndAreLogged) {
    sdk.showLeaderboard("board-1");
    sdk.showAchievements();
    EXPECT_EQ(sdk.leaderboardsShown(), 0);
    EXPECT_EQ(sdk.achievementsShown(), 0);
    EXPECT_TRUE(logged("Play games: not signed in, leaderboard board-1 not shown"));

    // A null callback is accepted: the signed-in state changes without anyone being told.
    sdk.signIn(caller, nullptr);
    runFrames(1);
    sdk.showLeaderboard("board-1");
    sdk.showAchievements();
    EXPECT_EQ(sdk.leaderboardsShown(), 1);
    EXPECT_EQ(sdk.achievementsShown(), 1);
    EXPECT_TRUE(logged("Play games: leaderboard board-1 shown"));
    EXPECT_TRUE(logged("Play games: achievements shown"));
    // The first two entries are the requests refused before the sign-in, so this list tells what
    // was asked for and not what was shown.
    EXPECT_EQ(sdk.requests(), (std::vector<std::string>{"show leaderboard board-1", "show achievements", "sign in",
                                                         "show leaderboard board-1", "show achievements"}));
}

TEST(PlayGamesIdentifiers, ComeFromTheConfiguration) {
    engine::AppOptions options;
    // The values must be in place before the options are moved into the app. identifiers() takes
    // no app argument, so the app has to exist before it is called.
    options.configuration.set("achievement_purchase_a_rifle", "rifle-id");
    options.configuration.set("achievement_head_shoot", "head-id");
    options.configuration.set("leaderboard_brastok", "board-id");
    engine::App app(std::move(options));
    kit::PlayGamesIdentifiers ids = PlayGamesSdk::identifiers();
    EXPECT_EQ(ids.achievement_purchase_a_rifle, "rifle-id");
    EXPECT_EQ(ids.achievement_head_shoot, "head-id");
    EXPECT_EQ(ids.leaderboard_brastok, "board-id");
}

}  // namespace
