#pragma once

#include "engine/core/component.h"

namespace commando {

// The game's side of the play-games service: after the training mission it opens the daily-reward
// screen when the scene starts, and a sign-in's result shows or hides the achievements button.
class MyGooglePlayServices : public engine::Component {
    ENGINE_COMPONENT(MyGooglePlayServices)
public:
    engine::Ref<engine::GameObject> achievement;  // shown only after a successful sign-in
    engine::Ref<engine::GameObject> dailyRewardCanvas;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;

    // Signs in through the play-games SDK; its result comes to SignInCallback in a later frame.
    void SignIn();
    void ShowLeaderBoard();
    void ShowAchievements();
    void SignInCallback(bool success);
};

}  // namespace commando
