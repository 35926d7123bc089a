/*
 * Registers sign-in, leaderboard and achievements as named operations and forwards each one to the
 * play-games SDK. SignIn hands the SDK a callback that ends in SignInCallback, which switches the
 * achievement object.
 */
#include "services/play_games_services.h"

#include "engine/core/log.h"
#include "engine/services/stored_settings.h"
#include "kit/play_games/play_games_sdk.h"
#include "progress/stored_keys.h"
#include "services/play_games_ids.h"

namespace commando {

void MyGooglePlayServices::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, achievement);
    COMMANDO_FIELD(fields, dailyRewardCanvas);
    fields.addOperation("SignIn", [this] { SignIn(); });
    fields.addOperation("ShowLeaderBoard", [this] { ShowLeaderBoard(); });
    fields.addOperation("ShowAchievements", [this] { ShowAchievements(); });
}

void MyGooglePlayServices::onStarted() {
    // While the tutorial value is 0 the canvas is left as the scene has it; it is not hidden here.
    if (engine::Prefs::getInt(stored::tutorial) == 0) return;
    if (!dailyRewardCanvas->activeSelf()) dailyRewardCanvas->setActive(true);
}

void MyGooglePlayServices::SignIn() {
    kit::PlayGamesSdk::current().signIn(*this, [this](bool success) {
        guard("SignInCallback", [this, success] { SignInCallback(success); });
    });
}

void MyGooglePlayServices::ShowLeaderBoard() { kit::PlayGamesSdk::current().showLeaderboard(GPGSIds::leaderboard_brastok()); }

void MyGooglePlayServices::ShowAchievements() { kit::PlayGamesSdk::current().showAchievements(); }

void MyGooglePlayServices::SignInCallback(bool success) {
    engine::logInfo(success ? "Sign in to play games succeeded" : "Sign in to play games failed");
    // A failed sign-in also hides the object when an earlier success had shown it.
    achievement->setActive(success);
}

}  // namespace commando
