#include "frontend/connection_guard.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/services/stored_settings.h"
#include "gameplay/game_manager.h"
#include "kit/ads/ad_sdk.h"
#include "progress/run_counters.h"
#include "tests/support/app_fixture.h"

using commando::nointernet;
using engine::Prefs;
using engine::Time;

namespace {

// A mission scene's guard with its popup; the tests set the run's "mission in active play" flag.
class NoInternetTest : public AppTest {
protected:
    NoInternetTest() {
        app.scenes().add("Store", 1, [](engine::Scene& scene) { scene.createObject("Menu"); });
        engine::GameObject& popup = make("No Internet Popup");
        popup.setActive(false);
        guard.popup = popup;
    }

    void setOnline(bool online) { app.application().setInternetReachable(online); }
    bool frozen() { return Time::scale() == 0; }
    bool popupShown() { return guard.popup->activeSelf(); }
    int adLoads() { return kit::AdSdk::current().requestCount("load ad"); }

    // The run counter the guard asks about; every test starts a fresh run, so it starts false.
    bool& iskip = commando::RunCounters::iskip;
    nointernet& guard = make("Guard").addComponent<nointernet>();
};

TEST_F(NoInternetTest, TheFirstCheckComesTwoSecondsAfterTheStart) {
    iskip = true;
    setOnline(false);
    runSeconds(1.9f);
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(popupShown());
    runSeconds(0.2f);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(popupShown());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(NoInternetTest, OfflineBeforeTheBriefingIsDismissedNothingHappensUntilTheNextCheck) {
    // Checks at 2.02 s, 4.02 s, ... of game time.
    setOnline(false);
    runSeconds(2.1f);  // the cut-scene and the briefing: checked once
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(popupShown());

    iskip = true;  // the briefing is dismissed
    runSeconds(1.5f);
    EXPECT_FALSE(frozen()) << "no check before 2 s have passed";
    EXPECT_FALSE(popupShown());
    runSeconds(0.5f);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(popupShown());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(NoInternetTest, OnlineDuringPlayNothingHappens) {
    iskip = true;
    runSeconds(9.0f);
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(popupShown());
}

TEST_F(NoInternetTest, RetryWaitsForTheNetworkThenUnfreezesAndWatchesAgain) {
    iskip = true;
    setOnline(false);
    runSeconds(2.5f);
    ASSERT_TRUE(frozen());

    // Frozen game time holds the checks; Retry while still offline changes nothing.
    guard.Retry();
    runSeconds(5.0f);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(adLoads(), 0);

    setOnline(true);
    guard.Retry();
    EXPECT_FALSE(frozen());
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(adLoads(), 1);

    // Still watching: the next drop freezes the game again within one check.
    setOnline(false);
    runSeconds(2.1f);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(popupShown());
}

TEST_F(NoInternetTest, ExitLeavesForTheMenuSceneSilencedAndOpeningOnTheGunStore) {
    iskip = true;
    setOnline(false);
    Prefs::setInt("skip", 1);
    runSeconds(2.5f);
    ASSERT_TRUE(frozen());

    guard.Exit();
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(Prefs::getInt("skip"), 0);
    EXPECT_TRUE(Prefs::hasKey("skip"));
    EXPECT_EQ(Prefs::getInt("AfterLevelComplete"), 1);
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    runFrames(1);  // a direct load takes effect at the end of the frame
    EXPECT_EQ(app.scenes().active().name(), "Store");
    EXPECT_EQ(adLoads(), 0);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(NoInternetTest, ChecksEndWithTheGuard) {
    iskip = true;
    runSeconds(1.0f);
    engine::destroy(guard.gameObject());
    runFrames(1);
    setOnline(false);
    runSeconds(4.0f);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(errorLines().empty());
}

// In the game the guard watches the flag the gameplay controller sets as gameManager.iskip.
TEST(NoInternetLink, TheGuardWatchesTheMissionInPlayFlagOfTheGameplayController) {
    EXPECT_EQ(&commando::gameManager::iskip, &commando::RunCounters::iskip);
    commando::gameManager::iskip = true;
    EXPECT_TRUE(commando::missionInPlay());
    commando::gameManager::iskip = false;
    EXPECT_FALSE(commando::missionInPlay());
}

}  // namespace
