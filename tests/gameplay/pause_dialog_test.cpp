/*
 * Drives the in-game menu controller through the back key and its button methods, then checks the
 * dialog, the HUD, the music, the time scale and the active scene. Every test starts with the HUD
 * on, the pause dialog off and one frame already run. The time scale is the state that ties the
 * cases together: pausing sets it to 0, resuming sets it to 1, and the back key respects a freeze
 * it did not cause. Scene changes are checked one frame after the request.
 */
#include "gameplay/pause_dialog.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/services/stored_settings.h"
#include "gameplay/dialog_boxes.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Prefs;

class GameplayUiControllerTest : public AppTest {
protected:
    GameplayUiControllerTest() {
        // Menu and Retry leave for build indices 0 and 2, so both must be registered; their
        // content does not matter here.
        app.scenes().add("start-up", 0, [](engine::Scene&) {});
        app.scenes().add("hut testing", 2, [](engine::Scene&) {});
        hud = &make("hud");
        pauseDialog = &make("pause dialog");
        // The child is switched off separately, so a test can tell whether opening the dialog also
        // activates its children.
        make("resume button", pauseDialog).setActive(false);
        pauseDialog->setActive(false);
        dialogs = &make("dialogs").addComponent<commando::menuManager1>();
        // The list holds one dialog, at index 0; any other index is out of range.
        dialogs->MenuList = {*pauseDialog};
        dialogs->Hud = *hud;
        music = &withSound(make("music"));
        // The controller is given neither music source through a field. The tag here and the
        // object name "PauseMenu" below are what set the two apart, so keep both strings.
        music->gameObject().setTag("BGS");
        pauseMusic = &withSound(make("PauseMenu"));
        engine::GameObject& o = make("ui");
        withSound(o);
        controller = &o.addComponent<commando::gameplayUIController>();
        controller->dialogManager = *dialogs;
        loading = &make("loading");
        loading->setActive(false);
        controller->loading = *loading;
        runFrames(1);
    }
    // The source stays silent until a test calls play, so isPlaying reflects only what the test
    // and the controller did.
    engine::AudioSource& withSound(engine::GameObject& o) {
        auto& source = o.addComponent<engine::AudioSource>();
        source.clip = engine::AudioClip::create("clip", 100);
        source.playOnAwake = false;
        return source;
    }

    engine::GameObject* hud = nullptr;
    engine::GameObject* pauseDialog = nullptr;
    engine::GameObject* loading = nullptr;
    commando::menuManager1* dialogs = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* pauseMusic = nullptr;
    commando::gameplayUIController* controller = nullptr;
};

TEST_F(GameplayUiControllerTest, TheBackKeyTogglesThePauseOncePerPress) {
    app.input().press(engine::Key::Escape);
    runFrames(3);  // held: one toggle only
    EXPECT_TRUE(pauseDialog->activeSelf());
    EXPECT_TRUE(pauseDialog->child(0)->activeSelf()) << "with all its children";
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::scale(), 0);
    // The key has to be seen up for a frame before another press counts as a new one.
    app.input().release(engine::Key::Escape);
    runFrames(1);
    app.input().tap(engine::Key::Escape);
    runFrames(2);
    EXPECT_FALSE(pauseDialog->activeSelf());
    EXPECT_FALSE(pauseDialog->child(0)->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::scale(), 1);

    // A game frozen by something else (the player's death) is not the back key's to pause or resume.
    engine::Time::setScale(0);
    // The dialog is closed while time stands still, so the key must neither open it nor set the
    // scale back to 1.
    app.input().tap(engine::Key::Escape);
    runFrames(2);
    EXPECT_FALSE(pauseDialog->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::scale(), 0);
}

TEST_F(GameplayUiControllerTest, PauseAndResumeFollowTheSoundSetting) {
    struct Case {
        int sound;
        bool pauseMusicPlays, musicBackOnResume;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, true, true}}) {
        Prefs::setInt("Sound", c.sound);
        // Both sources are started again in each round, because the previous round may have left
        // either one stopped.
        music->play();
        pauseMusic->play();
        controller->Pause();
        EXPECT_FALSE(music->isPlaying());
        EXPECT_EQ(pauseMusic->isPlaying(), c.pauseMusicPlays);
        EXPECT_FLOAT_EQ(engine::Time::scale(), 0);
        EXPECT_TRUE(pauseDialog->activeSelf());
        EXPECT_TRUE(logged("ads"));
        controller->Resume();
        EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
        EXPECT_FALSE(pauseDialog->activeSelf());
        EXPECT_EQ(music->isPlaying(), c.musicBackOnResume);
    }
}

TEST_F(GameplayUiControllerTest, RetryMenuAndNextLeaveByBuildIndexOrShowTheLoadingScreen) {
    // Next raises the stored number from 2 to 3 and shows the loading screen.
    Prefs::setInt("Level Number", 2);
    controller->Next();
    EXPECT_EQ(Prefs::getInt("Level Number"), 3);
    EXPECT_TRUE(loading->activeSelf());

    // Time is frozen first, so the scale of 1 afterwards can only come from Retry itself, ahead of
    // the scene change.
    engine::Time::setScale(0);
    controller->Retry();
    EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
    runFrames(1);
    EXPECT_EQ(app.scenes().active().buildIndex(), 2);
}

TEST_F(GameplayUiControllerTest, MenuLoadsTheStartUpScene) {
    controller->Menu();
    runFrames(1);
    EXPECT_EQ(app.scenes().active().buildIndex(), 0);
}

TEST_F(GameplayUiControllerTest, ADialogOutsideTheListIsAnErrorLine) {
    // Index 3 lies outside the one-entry list: the HUD must stay on and exactly one error be
    // logged.
    dialogs->LoadDialogBox(3);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_EQ(errorLines().size(), 1u);
}

}  // namespace
