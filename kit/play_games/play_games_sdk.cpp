/*
 * Imitates the play-games service inside the running app. signIn() posts its result to the app's
 * scheduler, and that task sets signedIn_, which the two screen calls check before they count and
 * log a screen. Requests are written to requests_ when they are made, whether or not they succeed.
 */
#include "kit/play_games/play_games_sdk.h"

#include <algorithm>

#include "engine/run/app.h"

namespace kit {

// The posted sign-in holds a bare this, so the lifetime given to the scheduler has to be marked as
// over when the SDK goes.
PlayGamesSdk::~PlayGamesSdk() { lifetime_->alive = false; }

PlayGamesSdk& PlayGamesSdk::current() { return engine::App::current().service<PlayGamesSdk>(); }

PlayGamesIdentifiers PlayGamesSdk::identifiers() {
    const engine::Configuration& configuration = engine::App::current().configuration();
    return PlayGamesIdentifiers{configuration.get("achievement_purchase_a_rifle"),
                                configuration.get("achievement_head_shoot"), configuration.get("leaderboard_brastok")};
}

// Matches the whole recorded text, so a leaderboard request is counted only when its identifier is
// included.
int PlayGamesSdk::requestCount(std::string_view request) const {
    return static_cast<int>(std::count(requests_.begin(), requests_.end(), request));
}

void PlayGamesSdk::signIn(engine::Component& owner, SignInCallback callback) {
    requests_.emplace_back("sign in");
    // The outcome is fixed at the moment of the call; changing the runner's choice afterwards
    // affects later sign-ins, not this one.
    bool success = nextSignInResult_;
    engine::Ref<engine::Component> caller(owner);
    engine::App::current().scheduler().post(lifetime_, [this, success, caller, callback = std::move(callback)] {
        // The state is set before the callback runs, so the callback can already open a screen,
        // and it is set even when the caller is gone.
        signedIn_ = success;
        engine::logInfo(success ? "Play games: signed in" : "Play games: sign-in failed");
        if (engine::Component* alive = caller.get(); alive && !alive->gameObject().destroyRequested() && callback)
            alive->guard("sign-in callback", [&] { callback(success); });
    });
}

void PlayGamesSdk::signOut() {
    requests_.emplace_back("sign out");
    signedIn_ = false;
}

void PlayGamesSdk::showLeaderboard(std::string_view leaderboard) {
    // Recorded ahead of the sign-in check, so a refused request appears in requests() but not in
    // leaderboardsShown().
    requests_.push_back("show leaderboard " + std::string(leaderboard));
    if (!signedIn_) {
        engine::logInfo("Play games: not signed in, leaderboard " + std::string(leaderboard) + " not shown");
        return;
    }
    ++leaderboardsShown_;
    engine::logInfo("Play games: leaderboard " + std::string(leaderboard) + " shown");
}

void PlayGamesSdk::showAchievements() {
    requests_.emplace_back("show achievements");
    if (!signedIn_) {
        engine::logInfo("Play games: not signed in, achievements not shown");
        return;
    }
    ++achievementsShown_;
    engine::logInfo("Play games: achievements shown");
}

}  // namespace kit
