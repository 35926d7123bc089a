/*
 * Checks the mission's central manager in a full mission scene: set-up from stored settings,
 * cut-scene, briefing, play, pause, leaving, first-aid kits and training. The manager reads its
 * settings when the scene starts, so they are stored before open(). startMission() goes as far as
 * the first frame of the cut-scene, and intoPlay() continues through the briefing until the HUD
 * and the enemy counter are on. Kill counters are static members of gameManager, which is why
 * tests can set them before a scene exists. Delays are checked by stopping shortly before and
 * shortly after the moment.
 */
#include "gameplay/game_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "engine/services/stored_settings.h"
#include "kit/ads/ad_sdk.h"
#include "kit/flythrough/flythrough_camera.h"
#include "kit/shooter/hit_location.h"
#include "tests/gameplay/mission_fixture.h"

namespace {

using commando::gameManager;
using engine::Prefs;

class GameManagerTest : public MissionTest {
protected:
    // A mission start: training done, the given mission and gun chosen.
    void startMission(int levelNumber, int equipeItem = 0, const std::string& scene = "hut testing") {
        // Without this key the scene starts in the training instead of a mission.
        Prefs::setInt("tutorial", 1);
        Prefs::setInt("LevelNumber", levelNumber);
        Prefs::setInt("EquipeItem", equipeItem);
        open(scene);
        runFrames(1);
    }
    // Through the cut-scene and the briefing into play.
    void intoPlay() {
        // The extra 0.1 s passes the end of the cut-scene, so the briefing is up when it is
        // dismissed. The 0.2 s afterwards covers the 0.1 s after which the enemy counter is
        // filled.
        runSeconds(cutSceneSeconds + 0.1f);
        manager().okGotItInstructions();
        runSeconds(0.2f);
    }
    std::vector<kit::EnemyCharacter*> enemies() { return manager().npcCount->characters(); }
};

TEST_F(GameManagerTest, ConfiguresThePlayerForTheStoredMissionAndGun) {
    // Mission 3 with gun 6: both differ from the default 0, so values left unread would show.
    startMission(3, 6);
    gameManager& m = manager();
    EXPECT_EQ(m.LevelNumber, 3);
    const engine::Vector3 at = object("player").transform().position();
    EXPECT_FLOAT_EQ(at.x, 30);
    EXPECT_NEAR(object("player").transform().eulerAngles().y, 90, 0.01f);
    kit::Weapon& gun = weapon(6);
    EXPECT_TRUE(gun.owned);
    EXPECT_TRUE(gun.selectableInCycle);
    EXPECT_EQ(gun.ammo, 40);
    EXPECT_EQ(gun.maxAmmo, 40);
    EXPECT_EQ(object("weapons").getComponent<kit::WeaponList>()->currentSlot(), 6);
    EXPECT_EQ(text("typewriter"), "Kill approaching enemies. Keep resistance until a chopper arrives to save you.");
    // The props of the chosen mission are on and those of its neighbour are off.
    EXPECT_TRUE(active("props 3"));
    EXPECT_FALSE(active("props 2"));
    EXPECT_TRUE(logged("Level Number is : 3"));
    EXPECT_TRUE(logged("Equiped Gun Item Index---->>: 6"));
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(GameManagerTest, RunsCutSceneThenBriefingThenPlayWithTheCamerasFarClip) {
    // Leftovers of an earlier run, set to non-zero values so that the reset at mission start can
    // be seen.
    gameManager::deathCount = 9;
    gameManager::headSots = 4;
    startMission(1);
    // Cut-scene: nothing of the HUD or the mission is on, the player's cameras draw nothing.
    EXPECT_EQ(gameManager::deathCount, 0);
    EXPECT_EQ(gameManager::headSots, 0);
    EXPECT_FALSE(gameManager::iskip);
    EXPECT_TRUE(active("cut scene 1"));
    EXPECT_FALSE(active("mini map"));
    EXPECT_FLOAT_EQ(farClip("fps camera"), 0.1f);
    EXPECT_FLOAT_EQ(farClip("weapon camera"), 0.1f);
    for (const char* hud : {"controls canvas", "level 1", "cross-hair", "pause button", "enemy count", "ammo"})
        EXPECT_FALSE(active(hud)) << hud;
    EXPECT_FALSE(active("skip button")) << "\"skip\" is 0";
    EXPECT_EQ(text("fail tip"), "tip 1");
    EXPECT_EQ(text("briefing"), manager().instructions[1]);
    EXPECT_FALSE(Prefs::hasKey("AfterLevelComplete") && Prefs::getInt("AfterLevelComplete") != 0);

    // Together with the next wait this ends about 0.1 s past the cut-scene, so the briefing must
    // appear between the two checks.
    runSeconds(cutSceneSeconds - 0.2f);
    EXPECT_FALSE(active("instruction panel"));
    runSeconds(0.3f);
    EXPECT_TRUE(active("instruction panel"));

    manager().okGotItInstructions();
    EXPECT_TRUE(gameManager::iskip);
    EXPECT_FALSE(active("instruction panel"));
    EXPECT_FALSE(active("cut scene 1"));
    EXPECT_FLOAT_EQ(farClip("fps camera"), 100);
    EXPECT_FLOAT_EQ(farClip("weapon camera"), 15);
    for (const char* hud : {"controls canvas", "level 1", "mini map", "cross-hair", "hit mark", "grenade ammo",
                            "health bar", "ammo", "pause button", "enemy count"})
        EXPECT_TRUE(active(hud)) << hud;
    EXPECT_FALSE(active("level 2"));
    EXPECT_EQ(text("health kit count"), "0");

    // 0.1 s later the counter shows the four enemies of mission 1.
    EXPECT_EQ(text("enemy count text"), "");
    runSeconds(0.12f);
    EXPECT_EQ(gameManager::totalEnemy, 4);
    EXPECT_EQ(text("enemy count text"), "0/4");
}

TEST_F(GameManagerTest, KillsRaiseTheCountersThroughTheKitAndTheMarkerShowsTheHeadShotOnce) {
    startMission(4);  // seven enemies
    intoPlay();
    EXPECT_EQ(text("enemy count text"), "0/7");
    auto list = enemies();
    ASSERT_EQ(list.size(), 7u);
    // The kill goes through the kit, not through the manager, so the counters move only if the
    // kit's report reaches it. No frame runs before the label is read: it is updated along with
    // the kill.
    kit::killEnemy(*list[0], false);
    kit::killEnemy(*list[1], false);
    EXPECT_EQ(text("enemy count text"), "2/7");
    kit::killEnemy(*list[2], true);
    // A head shot counts in both counters: three deaths, one of them by the head.
    EXPECT_EQ(gameManager::deathCount, 3);
    EXPECT_EQ(gameManager::headSots, 1);
    EXPECT_TRUE(gameManager::IsHeadshot);
    EXPECT_EQ(text("enemy count text"), "3/7");

    manager().animateSkull();
    // The marker comes on about 0.1 s after the call. Showing it also clears IsHeadshot, and so
    // the next ordinary kill gets the plain skull.
    runSeconds(0.12f);
    EXPECT_TRUE(active("head shot skull"));
    EXPECT_FALSE(active("skull"));
    EXPECT_FALSE(gameManager::IsHeadshot);
    runSeconds(1);
    kit::killEnemy(*list[3], false);
    manager().animateSkull();
    runSeconds(0.12f);
    EXPECT_TRUE(active("skull"));
    EXPECT_FALSE(active("head shot skull"));
}

TEST_F(GameManagerTest, TheSkipButtonShowsTheBriefingAtOnceAndOnlyOnce) {
    // Stored before the start, because this value decides whether the skip button appears.
    Prefs::setInt("skip", 1);
    startMission(0);
    EXPECT_TRUE(active("skip button"));
    runSeconds(1);
    manager().skipCutscene();
    EXPECT_TRUE(manager().skiped);
    EXPECT_TRUE(active("instruction panel"));
    EXPECT_FALSE(active("skip button"));
    // The end of the cut-scene still comes after the skip. The number of activations is compared,
    // since a panel already on would look the same after being switched on again.
    const int shown = object("instruction panel").activations();
    runSeconds(cutSceneSeconds);
    EXPECT_EQ(object("instruction panel").activations(), shown) << "not activated a second time";
}

TEST_F(GameManagerTest, SkippingStopsTheFlythroughOfTheCutScene) {
    Prefs::setInt("tutorial", 1);
    Prefs::setInt("skip", 1);
    // The scene is opened without a frame, so that the flythrough can be added and filled before
    // anything runs; startMission() would already run one.
    open();
    auto& flythrough = object("flythrough 0").addComponent<kit::FlythroughCamera>();
    flythrough.positions = {{0, 10, 0}, {0, 10, 100}};
    flythrough.durations = {cutSceneSeconds};
    runSeconds(1);
    // Makes sure the movement is under way, as otherwise finding it stopped after the skip would
    // prove nothing.
    ASSERT_TRUE(flythrough.playing());
    manager().skipCutscene();
    EXPECT_FALSE(flythrough.playing());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(GameManagerTest, TheDayAndNightLooksApplyOnlyInTheSceneWithBuildIndexTwo) {
    struct Case {
        const char* scene;
        int levelNumber;
        enum { Unchanged, Day, Night } look;
    };
    // In the hut scene mission 0 gets the day look, 1 and 2 the night look, and 3 and 4 none. The
    // desert scene repeats 0 and 1 to show that the mission number alone is not enough.
    const std::vector<Case> cases{{"hut testing", 0, Case::Day},       {"hut testing", 1, Case::Night},
                                  {"hut testing", 2, Case::Night},     {"hut testing", 3, Case::Unchanged},
                                  {"hut testing", 4, Case::Unchanged}, {"desert testing", 0, Case::Unchanged},
                                  {"desert testing", 1, Case::Unchanged}};
    for (const Case& c : cases) {
        engine::RenderSettings& look = engine::RenderSettings::current();
        // The render settings are shared between rounds, so they are reset first. A density of 0.5
        // belongs to neither look and marks the settings as untouched.
        look = engine::RenderSettings{};
        look.fogDensity = 0.5f;
        startMission(c.levelNumber, 0, c.scene);
        const std::string what = std::string(c.scene) + " " + std::to_string(c.levelNumber);
        switch (c.look) {
            case Case::Day:
                EXPECT_FLOAT_EQ(look.fogDensity, 0.013f) << what;
                // The colour byte 0x5E is 94, and 94 / 255 is about 0.3686; the night value below
                // is 135 / 255, about 0.5294.
                EXPECT_NEAR(look.fogColor.r, 0x5E / 255.0f, 1e-4f) << what;
                EXPECT_NEAR(look.ambientSkyColor.g, 0.7058824f, 1e-6f) << what;
                EXPECT_TRUE(active("day light")) << what;
                EXPECT_FALSE(active("night light")) << what;
                break;
            case Case::Night:
                EXPECT_FLOAT_EQ(look.fogDensity, 0.012f) << what;
                EXPECT_NEAR(look.fogColor.b, 0x87 / 255.0f, 1e-4f) << what;
                EXPECT_NEAR(look.ambientSkyColor.r, 0.3803f, 1e-6f) << what;
                EXPECT_FALSE(active("day light")) << what;
                EXPECT_TRUE(active("night light")) << what;
                break;
            case Case::Unchanged:
                EXPECT_FLOAT_EQ(look.fogDensity, 0.5f) << what;
                // Both lights are on when neither look has been applied, since each look switches
                // one of them off.
                EXPECT_TRUE(active("day light") && active("night light")) << what;
                break;
        }
        EXPECT_FALSE(look.fog) << "fog is never switched on";
    }
}

TEST_F(GameManagerTest, PauseFreezesAfterAFifthOfASecondWithOneAdAndAnEarlyResumeCancelsIt) {
    startMission(0);
    intoPlay();
    kit::AdSdk& ads = kit::AdSdk::current();
    const int before = ads.interstitialCount();
    manager().Pause();
    EXPECT_TRUE(active("pause panel"));
    EXPECT_FALSE(active("cross-hair"));
    EXPECT_FALSE(active("controls canvas"));
    // 0.15 s and then 0.25 s after the call lie on either side of the 0.2 s delay. The panel and
    // the HUD changes do not wait for it.
    runSeconds(0.15f);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
    runSeconds(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 0);
    EXPECT_EQ(ads.interstitialCount(), before + 1);
    runSeconds(1);
    // Staying paused for another second brings no further ad.
    EXPECT_EQ(ads.interstitialCount(), before + 1);

    // Stored before Resume(), which sets the volume from it: 1 gives full volume, 0 below keeps
    // the player muted.
    Prefs::setInt("Sound", 1);
    manager().Resume();
    EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_TRUE(active("cross-hair"));

    // Paused and resumed within 0.2 s: the freeze never comes; a muted player stays muted.
    Prefs::setInt("Sound", 0);
    manager().Pause();
    runSeconds(0.1f);
    manager().Resume();
    // Runs well past the moment at which the cancelled freeze would have come, so one left pending
    // would stop time here.
    runSeconds(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
    EXPECT_FALSE(active("pause panel"));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_EQ(ads.interstitialCount(), before + 1);
}

TEST_F(GameManagerTest, RetryAndMenuLeaveAfterOneRealSecondWithTheAdKindOfTheTimeScale) {
    struct Case {
        bool menu;
        bool frozen;
    };
    // Both exits, with time running and with time stopped. A running game asks for a rewarded
    // video, a frozen one for an interstitial.
    for (const Case& c : std::vector<Case>{{false, false}, {false, true}, {true, false}, {true, true}}) {
        startMission(0);
        intoPlay();
        // Neither 0 nor 1, so the volume checked at the end must have been set on the way out.
        engine::AudioListener::setVolume(0.5f);
        // Time is stopped directly and not through Pause(), whose own interstitial would disturb
        // the count.
        if (c.frozen) engine::Time::setScale(0);
        kit::AdSdk& ads = kit::AdSdk::current();
        const int inters = ads.interstitialCount();
        const int videos = ads.requestCount("show rewarded video");
        // Taken after the mission was opened, so the next entry in the history is the exit's own
        // load.
        const std::size_t loads = app.scenes().history().size();
        const int rewardLines = log().count("Reward"), interLines = log().count("Inter");
        if (c.menu) manager().Menu();
        else manager().Retry();
        EXPECT_TRUE(active("fake loading"));
        runFrames(1);
        EXPECT_EQ(ads.interstitialCount() - inters, c.frozen ? 1 : 0);
        EXPECT_EQ(ads.requestCount("show rewarded video") - videos, c.frozen ? 0 : 1);
        EXPECT_EQ(log().count("Inter") - interLines, c.frozen ? 1 : 0);
        EXPECT_EQ(log().count("Reward") - rewardLines, c.frozen ? 0 : 1);
        // 0.9 s and then 1.1 s bracket the delay of one second. It has to run on real time,
        // because in the frozen cases game time stands still.
        runSeconds(0.9f);
        EXPECT_EQ(app.scenes().history().size(), loads) << "not before 1 s of real time";
        runSeconds(0.2f);
        ASSERT_EQ(app.scenes().history().size(), loads + 1);
        EXPECT_EQ(app.scenes().history().back(), c.menu ? "Store" : "hut testing");
        // Retry stores 1, so the cut-scene can be skipped on the next start; going to the menu
        // stores 0.
        EXPECT_EQ(Prefs::getInt("skip"), c.menu ? 0 : 1);
        if (c.menu) {
            EXPECT_EQ(Prefs::getInt("AfterLevelComplete"), 1);
        }
        EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.menu ? 0.0f : 1.0f);
    }
}

TEST_F(GameManagerTest, AFirstAidKitHealsOnlyAtSeventyFiveHitPointsOrBelow) {
    struct Case {
        float hitPoints;
        int kits;
        bool used;
    };
    // 75 is the highest value that still heals, and 75.5 is just above it. The other two have low
    // hit points but no kit; a count of -1 is treated like none and stays -1.
    for (const Case& c : std::vector<Case>{{75, 2, true}, {75.5f, 2, false}, {20, 0, false}, {20, -1, false}}) {
        Prefs::setInt("Health", c.kits);
        startMission(0);
        EXPECT_FALSE(active("health kit button")) << "not over the cut-scene";
        intoPlay();
        EXPECT_EQ(active("health kit button"), c.kits > 0);
        health().setHitPoints(c.hitPoints);
        // Called directly, so the cases without a kit are tried even though their button is
        // hidden. In the first case, 75 hit points and 2 kits become 100 and 1.
        manager().useHealthKit();
        const std::string what = std::to_string(c.hitPoints) + " with " + std::to_string(c.kits);
        EXPECT_EQ(Prefs::getInt("Health"), c.used ? c.kits - 1 : c.kits) << what;
        EXPECT_FLOAT_EQ(health().hitPoints, c.used ? 100 : c.hitPoints) << what;
        EXPECT_EQ(active("healing fx"), c.used) << what;
        // The bar follows the hit points: full after the kit, else what the hit points are.
        EXPECT_FLOAT_EQ(object("health fill").getComponent<engine::Image>()->fillAmount(),
                        c.used ? 1.0f : c.hitPoints / 100) << what;
        if (c.used) {
            EXPECT_EQ(text("health kit count"), std::to_string(c.kits - 1));
            // 1.4 s and then 1.6 s after use: the effect goes off between the two.
            runSeconds(1.4f);
            EXPECT_TRUE(active("healing fx"));
            runSeconds(0.2f);
            EXPECT_FALSE(active("healing fx"));
        }
    }
}

TEST_F(GameManagerTest, TheHKeyAndTheTouchHealButtonUseAKitButNotWhileTimeStands) {
    Prefs::setInt("Health", 3);
    startMission(0);
    intoPlay();
    health().setHitPoints(40);
    app.input().tap(engine::Key::H);
    runFrames(1);
    EXPECT_FLOAT_EQ(health().hitPoints, 100);
    EXPECT_EQ(Prefs::getInt("Health"), 2);

    health().setHitPoints(40);
    app.input().pressTouchButton("Heal");
    runFrames(1);
    // Released after one frame, so that the held button does not count in the frames that follow.
    app.input().releaseTouchButton("Heal");
    EXPECT_FLOAT_EQ(health().hitPoints, 100);
    EXPECT_EQ(Prefs::getInt("Health"), 1);

    health().setHitPoints(40);
    // The key is pressed with 40 hit points and one kit left, so stopped time is what prevents the
    // healing.
    engine::Time::setScale(0);
    app.input().tap(engine::Key::H);
    runFrames(1);
    EXPECT_FLOAT_EQ(health().hitPoints, 40);
    EXPECT_EQ(Prefs::getInt("Health"), 1);
    engine::Time::setScale(1);
}

TEST_F(GameManagerTest, TheTrainingPlacesThePlayerWith150RoundsAndSkippingLeavesForTheStore) {
    // The "tutorial" key is left unset here, which makes open() start the training. The gun comes
    // from the store as in a mission, but with 150 rounds instead of the 40 a mission gave gun 6.
    Prefs::setInt("EquipeItem", 2);
    gameManager::deathCount = 5;
    open();
    runFrames(1);
    EXPECT_FLOAT_EQ(object("player").transform().position().x, -50);
    EXPECT_EQ(weapon(2).ammo, 150);
    EXPECT_EQ(weapon(2).maxAmmo, 150);
    EXPECT_TRUE(weapon(2).owned);
    for (const char* on : {"cross-hair", "move around", "look around", "skip tutorial button", "controls canvas",
                           "tutorial environment", "fire indicator", "iron sight indicator", "switch weapon indicator",
                           "health bar indicator", "training details", "enemy count"})
        EXPECT_TRUE(active(on)) << on;
    for (const char* off : {"hut light", "pause button", "mini map", "cut scene 0"}) EXPECT_FALSE(active(off)) << off;
    EXPECT_TRUE(logged("Tutorial Start"));
    EXPECT_EQ(gameManager::deathCount, 5) << "training leaves the run counters alone";
    EXPECT_FLOAT_EQ(farClip("fps camera"), 1000);

    manager().skipTutorial();
    // Stored at once and not when the scene is left, so the training counts as done even during
    // the delay.
    EXPECT_EQ(Prefs::getInt("tutorial"), 1);
    EXPECT_FALSE(active("skip tutorial button"));
    EXPECT_TRUE(active("skip tutorial panel"));
    const std::size_t loads = app.scenes().history().size();
    // 0.25 s and then 0.35 s bracket the short delay before the store scene.
    runSeconds(0.25f);
    EXPECT_EQ(app.scenes().history().size(), loads);
    runSeconds(0.1f);
    EXPECT_EQ(app.scenes().history().back(), "Store");
    // Unlike Menu(), which stores 1, leaving the training leaves this at 0.
    EXPECT_EQ(Prefs::getInt("AfterLevelComplete"), 0);
}

TEST_F(GameManagerTest, RateUsButtonsStoreTheAnswerAndTheRequestShowsThePanel) {
    startMission(0);
    // The request arrives by method name with a number. The panel is on right after the call, so
    // the 0.5 does not delay it.
    object("controller").sendMessage("showRateUsPanel", engine::Value(0.5f));
    EXPECT_TRUE(active("rate us panel"));
    manager().rateUsNoButton();
    EXPECT_FALSE(active("rate us panel"));
    EXPECT_EQ(Prefs::getInt("rateUs"), 0);
    manager().showRateUsPanel();
    manager().rateUsYesButton();
    EXPECT_FALSE(active("rate us panel"));
    EXPECT_EQ(Prefs::getInt("rateUs"), 1);
    const auto& opened = app.application().openedAddresses();
    // One address for both answers together: No opened nothing. The address is the configured base
    // followed directly by the package identifier.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), app.configuration().get("storePageBaseAddress") + app.application().packageIdentifier());
}

TEST_F(GameManagerTest, TheZoomSliderSetsTheSniperRiflesField) {
    startMission(0);
    auto& slider = *object("zoom slider").getComponent<engine::Slider>();
    slider.setValue(12);
    // The mission was started with gun 0, so the slider changes the rifle in slot 7 although it is
    // not the gun in hand.
    EXPECT_FLOAT_EQ(weapon(7).zoomFieldOfView, 12);
}

TEST_F(GameManagerTest, AStoredMissionOrGunOutsideTheSceneLogsAndLeavesThatStepUndone) {
    // Mission 9 lies beyond the five player positions, 0 to 4, and gun 12 is not selected either:
    // the current slot stays 0.
    startMission(9, 12);
    // Each line names the scene, the object, the component and the field.
    const std::vector<std::string> errors = errorLines();
    // Searched for in the list and not compared with it, because other steps may log lines of
    // their own.
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "hut testing: controller: gameManager._playerPositions has no entry for LevelNumber 9 (5 entries)"),
              errors.end());
    EXPECT_TRUE(logged("Level Number is : 9"));
    EXPECT_EQ(object("weapons").getComponent<kit::WeaponList>()->currentSlot(), 0);
    // The game goes on: the briefing can be dismissed and the HUD comes on.
    runSeconds(cutSceneSeconds + 1);
    manager().okGotItInstructions();
    runSeconds(0.2f);
    EXPECT_TRUE(active("cross-hair"));
    // No enemies are counted for a mission the scene does not have, but the counter is still
    // filled in.
    EXPECT_EQ(text("enemy count text"), "0/0");
}

}  // namespace
