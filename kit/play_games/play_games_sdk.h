#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class Component;
}

namespace kit {

// The identifiers the play-games service issued for this game, from the configuration, under the
// names the game uses for them.
struct PlayGamesIdentifiers {
    std::string achievement_purchase_a_rifle;
    std::string achievement_head_shoot;
    std::string leaderboard_brastok;
};

// Stand-in for the play-games services SDK: sign-in (its result chosen by the runner), the signed-in
// state, and the leaderboard and achievements screens. Every request is recorded, in order, and the
// screens shown are logged.
class PlayGamesSdk {
public:
    using SignInCallback = std::function<void(bool success)>;

    PlayGamesSdk() = default;
    ~PlayGamesSdk();
    PlayGamesSdk(const PlayGamesSdk&) = delete;
    PlayGamesSdk& operator=(const PlayGamesSdk&) = delete;

    // Starts a sign-in; in a later frame the player is signed in or not, as the runner chose, and the
    // callback runs once with the result. The call belongs to owner: once owner is destroyed (or being
    // destroyed) it is dropped (the sign-in still completes).
    void signIn(engine::Component& owner, SignInCallback callback);
    bool signedIn() const { return signedIn_; }
    void signOut();

    // The service's screens; only a signed-in player sees them (otherwise a line says so).
    void showLeaderboard(std::string_view leaderboard);
    void showAchievements();
    int leaderboardsShown() const { return leaderboardsShown_; }
    int achievementsShown() const { return achievementsShown_; }

    // Runner control: the outcome of the next sign-ins (success until told otherwise).
    void setNextSignInResult(bool success) { nextSignInResult_ = success; }

    // From the running app's configuration.
    static PlayGamesIdentifiers identifiers();

    const std::vector<std::string>& requests() const { return requests_; }
    int requestCount(std::string_view request) const;

    // The SDK of the running app.
    static PlayGamesSdk& current();

private:
    bool signedIn_ = false;
    bool nextSignInResult_ = true;
    int leaderboardsShown_ = 0;
    int achievementsShown_ = 0;
    std::vector<std::string> requests_;
    // Ends with the SDK, so a sign-in still under way when the run ends is dropped.
    std::shared_ptr<engine::Lifetime> lifetime_ = std::make_shared<engine::Lifetime>();
};

}  // namespace kit
