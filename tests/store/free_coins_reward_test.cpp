/*
 * Exercises the free-coins controller from scene start through watching a video to claiming the
 * coins, along with its close buttons, store link, spinning sparkles and field list. The fixture
 * wires one controller to closed panels and empty labels before any frame has run, so a test can
 * still write the saved values that start-up reads. Video tests set the SDK's next outcome,
 * request the ad and run frames until the outcome arrives; the reward then waits in a text label
 * until claimReward turns it into saved coins.
 */
#include "store/free_coins_reward.h"

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "kit/ads/ad_sdk.h"
#include "tests/support/app_fixture.h"
#include "tests/support/in_frame.h"

using commando::FreeCoinsRewardVideo;
using engine::GameObject;
using engine::Prefs;
using kit::AdSdk;
using kit::VideoOutcome;

namespace {

// The menu scene's screens as plain objects, all closed, with the free-coins controller over them.
class FreeCoinsTest : public AppTest {
protected:
    FreeCoinsTest() { build(); }

    void build() {
        GameObject& root = make("FreeCoins");
        offer = &root.addComponent<FreeCoinsRewardVideo>();
        for (auto* spark : sparks()) *spark = make("Spark", &root);
        offer->packagesPanel = closed("PackagesPanel");
        offer->Guns = closed("Guns");
        offer->mainMenuPanel = closed("MainMenu");
        offer->gunSelectionPanel = closed("GunSelection");
        offer->gunSelectionPanelCamera = closed("GunSelectionCamera");
        offer->_defaultSkyBox = engine::Material::create("store sky");
        offer->_rewardVideoNotReadyPanel = closed("VideoNotReady");
        offer->rewardClaimPanel = closed("RewardClaim");
        offer->rewardAmountTxt = text("RewardAmount");
        offer->coinsTextMainMenu = text("CoinsMainMenu");
        offer->coinsTextGunSelection = text("CoinsGunSelection");
        offer->coinsTextLevelSelection = text("CoinsLevelSelection");
        auto& click = make("Click", &root).addComponent<engine::AudioSource>();
        click.clip = engine::AudioClip::create("click", 0.1f);
        // Without this the source could play by itself, and clicks() would count more than button
        // presses.
        click.playOnAwake = false;
        offer->clickSound = click;
    }
    // Returns the addresses of the controller's fields, not copies of the references, so build()
    // can assign through them. The pointers belong to the current offer and must be fetched again
    // after a rebuild.
    std::vector<engine::Ref<GameObject>*> sparks() {
        return {&offer->spark1, &offer->spark2, &offer->spark3, &offer->spark4,
                &offer->spark5, &offer->spark6, &offer->spark7, &offer->spark8};
    }
    GameObject& closed(std::string name) {
        GameObject& object = make(std::move(name));
        object.setActive(false);
        return object;
    }
    engine::Text& text(std::string name) { return make(std::move(name)).addComponent<engine::Text>(); }
    static bool active(const engine::Ref<GameObject>& object) { return object->activeSelf(); }
    int clicks() { return offer->clickSound->playCount(); }
    std::vector<std::string> coinTexts() {
        return {offer->coinsTextMainMenu->text, offer->coinsTextGunSelection->text, offer->coinsTextLevelSelection->text};
    }
    // Opens the packages panel and plays a video to the end (or not), as the player would.
    void watchVideo(VideoOutcome outcome, std::string zone = "") {
        offer->packagesPanel->setActive(true);
        // The outcome must be set before ShowAd, since it applies to the next video. It is
        // delivered in a later frame, which is why frames run before the caller checks anything.
        AdSdk::current().setNextVideoOutcome(outcome);
        offer->ShowAd(std::move(zone));
        runFrames(2);
    }

    FreeCoinsRewardVideo* offer = nullptr;
};

TEST_F(FreeCoinsTest, TheSceneOpensOnTheGunStoreOnlyRightAfterAMission) {
    // Only the value 1 opens the gun store. The 2 row rules out a plain nonzero test, and nullopt
    // stands for a key that was never saved.
    const struct {
        std::optional<int> afterLevelComplete;
        bool gunStore;
    } cases[] = {{1, true}, {0, false}, {2, false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.afterLevelComplete ? std::to_string(*c.afterLevelComplete) : std::string("absent"));
        app.settings().deleteAll();
        app.log().clear();
        // Destruction completes with the frame that follows, in which the old controller may still
        // run. The render settings and volume are therefore reset after that frame, not before it.
        engine::destroy(offer->gameObject());
        runFrames(1);
        engine::RenderSettings::current() = engine::RenderSettings{};
        engine::RenderSettings::current().fog = true;
        // Starts from silence so that the expected volume of 1 can only come from the controller's
        // start-up; fog is switched on above for the same reason.
        engine::AudioListener::setVolume(0);
        build();
        // Written after build() but before the next frame, because start-up reads the key in that
        // frame.
        if (c.afterLevelComplete) Prefs::setInt("AfterLevelComplete", *c.afterLevelComplete);
        runFrames(1);

        EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
        EXPECT_TRUE(logged("FreeCoinsRewardVideo start Method"));
        EXPECT_EQ(active(offer->mainMenuPanel), !c.gunStore);
        EXPECT_EQ(active(offer->Guns), c.gunStore);
        EXPECT_EQ(active(offer->gunSelectionPanel), c.gunStore);
        EXPECT_EQ(active(offer->gunSelectionPanelCamera), c.gunStore);
        const engine::RenderSettings& look = engine::RenderSettings::current();
        EXPECT_EQ(look.fog, !c.gunStore);
        EXPECT_EQ(look.skybox == offer->_defaultSkyBox, c.gunStore);
        if (c.gunStore) {
            // Start-up consumes the flag, turning 1 into 0, so the next scene start goes to the
            // main menu.
            EXPECT_EQ(Prefs::getInt("AfterLevelComplete"), 0);
        } else {
            // Other values stay as saved. getInt gives 0 both for a saved 0 and for a missing key,
            // so hasKey is needed to show that start-up did not create the key.
            EXPECT_EQ(Prefs::hasKey("AfterLevelComplete"), c.afterLevelComplete.has_value());
            EXPECT_EQ(Prefs::getInt("AfterLevelComplete"), c.afterLevelComplete.value_or(0));
        }
        EXPECT_TRUE(errorLines().empty());
    }
}

TEST_F(FreeCoinsTest, TheGunStoreLookIsFlatPaleBlueWithoutFog) {
    engine::RenderSettings::current().fog = true;
    // Called directly with no frame run, so the look checked below comes from this method and not
    // from start-up.
    offer->StorePanelSettings();
    const engine::RenderSettings& look = engine::RenderSettings::current();
    EXPECT_FALSE(look.fog);
    EXPECT_EQ(look.ambientMode, engine::AmbientMode::Flat);
    EXPECT_EQ(look.skybox, offer->_defaultSkyBox);
    EXPECT_FLOAT_EQ(look.ambientSkyColor.r, 0.653f);
    EXPECT_FLOAT_EQ(look.ambientSkyColor.g, 0.7308f);
    EXPECT_FLOAT_EQ(look.ambientSkyColor.b, 0.897f);
    EXPECT_FLOAT_EQ(look.ambientSkyColor.a, 1.0f);
}

TEST_F(FreeCoinsTest, ACompletedVideoThenClaimAddsExactlyOneHundredEverywhere) {
    // An empty zone and a named one must behave alike. Both rounds use the same controller, so the
    // second also shows that the offer can be used again after a claim.
    for (std::string zone : {"", "rewardedVideo"}) {
        SCOPED_TRACE("zone \"" + zone + "\"");
        Prefs::setInt("Coins", 40);
        runFrames(1);
        watchVideo(VideoOutcome::Earned, zone);
        EXPECT_TRUE(active(offer->rewardClaimPanel));
        EXPECT_EQ(offer->rewardAmountTxt->text, "100");
        EXPECT_FALSE(active(offer->packagesPanel));
        EXPECT_EQ(Prefs::getInt("Coins"), 40);  // the callback alone credits nothing

        // Clicks from the first round are still counted, so the check compares against the count
        // just before the claim.
        const int clicksBefore = clicks();
        offer->claimReward();
        EXPECT_EQ(clicks(), clicksBefore + 1);
        EXPECT_FALSE(active(offer->rewardClaimPanel));
        EXPECT_FALSE(active(offer->packagesPanel));
        EXPECT_EQ(Prefs::getInt("Coins"), 140);
        // The claim refreshes all three labels with the new balance, 40 + 100 = 140, without
        // waiting for another frame.
        EXPECT_EQ(coinTexts(), (std::vector<std::string>{"140", "140", "140"}));
    }
}

TEST_F(FreeCoinsTest, TwoVideosWithoutAClaimLeaveOnePanelAndOneClaimCreditsOnce) {
    Prefs::setInt("Coins", 5);
    runFrames(1);
    watchVideo(VideoOutcome::Earned);
    watchVideo(VideoOutcome::Earned);
    EXPECT_TRUE(active(offer->rewardClaimPanel));
    // The second outcome overwrites the pending amount instead of adding to it: the label still
    // reads 100, not 200, so the claim gives 5 + 100 = 105.
    EXPECT_EQ(offer->rewardAmountTxt->text, "100");
    offer->claimReward();
    EXPECT_EQ(Prefs::getInt("Coins"), 105);
    EXPECT_EQ(AdSdk::current().requestCount("show rewarded video"), 2);
}

TEST_F(FreeCoinsTest, AVideoWithoutTheRewardChangesNothing) {
    for (VideoOutcome outcome : {VideoOutcome::ClosedEarly, VideoOutcome::NoVideo}) {
        Prefs::setInt("Coins", 70);
        // Cleared so that an amount written by a video without a reward would show up below.
        offer->rewardAmountTxt->text = "";
        runFrames(1);
        watchVideo(outcome);
        EXPECT_FALSE(active(offer->rewardClaimPanel));
        EXPECT_TRUE(active(offer->packagesPanel));
        EXPECT_EQ(offer->rewardAmountTxt->text, "");
        EXPECT_EQ(Prefs::getInt("Coins"), 70);
    }
}

TEST_F(FreeCoinsTest, ClaimingWithThePackagesPanelAlreadyClosedCreditsAndLeavesItClosed) {
    Prefs::setInt("Coins", 0);
    runFrames(1);
    watchVideo(VideoOutcome::Earned);
    // The earned outcome has already closed this panel; closing it again fixes the starting state
    // whatever the callback does. The claim must set the panel closed, not toggle it.
    offer->packagesPanel->setActive(false);
    offer->claimReward();
    EXPECT_FALSE(active(offer->packagesPanel));
    EXPECT_EQ(Prefs::getInt("Coins"), 100);
    EXPECT_EQ(coinTexts(), (std::vector<std::string>{"100", "100", "100"}));
}

TEST_F(FreeCoinsTest, ARewardTextThatIsNoWholeNumberIsAnErrorAndCreditsNothing) {
    // The rows cover no digits, trailing text, exponent notation, a number beyond the int range,
    // and a negative amount. The last would parse, but crediting it would lower the balance from
    // 300 to 200.
    for (std::string bad : {"", "100 coins", "1e2", "99999999999", "-100"}) {
        SCOPED_TRACE("\"" + bad + "\"");
        Prefs::setInt("Coins", 300);
        for (auto* coins : {&offer->coinsTextMainMenu, &offer->coinsTextGunSelection, &offer->coinsTextLevelSelection})
            (*coins)->text = "300";
        // The log is emptied for each row, since exactly one error line is expected per failed
        // claim.
        app.log().clear();
        offer->rewardAmountTxt->text = bad;
        offer->claimReward();
        EXPECT_EQ(Prefs::getInt("Coins"), 300);
        EXPECT_EQ(coinTexts(), (std::vector<std::string>{"300", "300", "300"}));
        ASSERT_EQ(errorLines().size(), 1u);
        EXPECT_NE(errorLines()[0].find("rewardAmountTxt reads \"" + bad + "\""), std::string::npos);
    }
}

TEST_F(FreeCoinsTest, TheBalanceStopsAtTheLargestCoinCountInsteadOfWrapping) {
    // Adding 100 to a balance 50 below the limit would pass INT_MAX by 50, so the sum has to be
    // capped before it is stored.
    Prefs::setInt("Coins", INT_MAX - 50);
    runFrames(1);
    watchVideo(VideoOutcome::Earned);
    offer->claimReward();
    EXPECT_EQ(Prefs::getInt("Coins"), INT_MAX);
    EXPECT_EQ(offer->coinsTextMainMenu->text, "2147483647");
}


TEST_F(FreeCoinsTest, AnOutcomeArrivingAfterTheOfferIsGoneIsDropped) {
    Prefs::setInt("Coins", 10);
    runFrames(1);
    // Keeps its own reference to the panel, because offer must not be used once its object has
    // been destroyed.
    engine::Ref<GameObject> claimPanel = offer->rewardClaimPanel;
    // The offer goes with the end of the frame in which it asked; the outcome comes in the next one.
    make("Driver").addComponent<InFrame>().call = [this] {
        offer->ShowAd("");
        engine::destroy(offer->gameObject());
    };
    runFrames(3);
    EXPECT_FALSE(claimPanel->activeSelf());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(FreeCoinsTest, ALaterRequestByAnotherScreenTakesTheOutcome) {
    runFrames(1);
    AdSdk::current().setNextVideoOutcome(VideoOutcome::Earned);
    offer->ShowAd("");
    bool otherScreen = false;
    // The SDK holds a single reward callback, so this one replaces the one ShowAd registered. The
    // owner is still the offer's live object, which shows that replacement alone, not a lost
    // owner, redirects the outcome.
    AdSdk::current().setRewardCallback(offer->gameObject(), [&otherScreen](bool earned) { otherScreen = earned; });
    runFrames(2);
    EXPECT_TRUE(otherScreen);
    EXPECT_FALSE(active(offer->rewardClaimPanel));
}

TEST_F(FreeCoinsTest, TheCrossButtonsClickAndCloseTheirPanel) {
    const struct {
        std::string name;
        std::function<void(FreeCoinsRewardVideo&)> press;
        engine::Ref<GameObject> panel;
    } cases[] = {
        {"crossRewardeVideoNotReadyPanel", [](FreeCoinsRewardVideo& o) { o.crossRewardeVideoNotReadyPanel(); },
         offer->_rewardVideoNotReadyPanel},
        {"crossPackagesPanel", [](FreeCoinsRewardVideo& o) { o.crossPackagesPanel(); }, offer->packagesPanel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.panel->setActive(true);
        // Both rows share one click source, so each press is measured against the count before it.
        const int before = clicks();
        c.press(*offer);
        EXPECT_FALSE(active(c.panel));
        EXPECT_EQ(clicks(), before + 1);
    }
}

TEST_F(FreeCoinsTest, RateOpensTheGamesOwnStorePageWithoutAClick) {
    offer->Rate();
    ASSERT_EQ(app.application().openedAddresses().size(), 1u);
    EXPECT_EQ(app.application().openedAddresses()[0], "https://store.example/details?id=com.commando.game");
    EXPECT_EQ(clicks(), 0);
}

// Builds its own App instead of using the fixture, because the configuration is handed over when
// the App is constructed. The address is the base followed directly by the package identifier, and
// Rate works here with no panel or sound set.
TEST(FreeCoinsRate, TheStorePageFollowsTheConfiguredAddressAndPackage) {
    engine::AppOptions options;
    options.configuration.set("storePageBaseAddress", "market://details?id=");
    options.configuration.set("packageIdentifier", "com.example.other");
    engine::App app(std::move(options));
    app.scenes().add("test", 100, [](engine::Scene&) {});
    app.scenes().openNow("test");
    app.world().createObject("FreeCoins").addComponent<FreeCoinsRewardVideo>().Rate();
    EXPECT_EQ(app.application().openedAddresses(), std::vector<std::string>{"market://details?id=com.example.other"});
}

TEST_F(FreeCoinsTest, TheSparklesTurnAboutTheirOwnScreenAxisWithScaledTime) {
    offer->speed = 30;
    // The tilted start separates a turn about the sparkle's own forward axis from one about the
    // world's axis: only the former leaves forward() unchanged, which the dot product of 1
    // confirms.
    for (auto* spark : sparks()) (*spark)->transform().setLocalEulerAngles({40, 10, 0});
    const engine::Quaternion start = offer->spark1->transform().rotation();
    const engine::Vector3 facing = offer->spark1->transform().forward();
    runSeconds(1.0f);  // 60 frames of 1/60 s: 30 degrees
    for (auto* spark : sparks()) {
        engine::Transform& turned = (*spark)->transform();
        EXPECT_NEAR(engine::dot(turned.forward(), facing), 1.0f, 1e-5f);  // the axis facing the screen stays
        EXPECT_NEAR(engine::angle(start, turned.rotation()), 30.0f, 0.05f);
    }
    const engine::Quaternion stopped = offer->spark8->transform().rotation();
    // At time scale 0 frames still run but no scaled time passes, so the sparkles must hold their
    // angle.
    engine::Time::setScale(0);
    runSeconds(1.0f);
    EXPECT_EQ(offer->spark8->transform().rotation(), stopped);
}

TEST_F(FreeCoinsTest, TheSparklesTurnAtTheirInitialSpeed) {
    FreeCoinsRewardVideo& fresh = make("Fresh").addComponent<FreeCoinsRewardVideo>();
    EXPECT_FLOAT_EQ(fresh.speed, 2.5f);
    // Only this sparkle is set, so the update must cope with the other seven being empty. At 2.5
    // degrees per second, two seconds give 5 degrees.
    fresh.spark3 = make("Spark");
    runSeconds(2.0f);
    EXPECT_NEAR(engine::angle(engine::Quaternion::identity(), fresh.spark3->transform().rotation()), 5.0f, 0.05f);
}

}  // namespace

namespace {

// The comparison is exact, so adding, renaming or moving a listed field means updating this list
// too. levelSelectionPanel comes last, after clickSound, and is the one listed object the fixture
// leaves unset.
TEST_F(FreeCoinsTest, TheInspectorListsEveryFieldInDeclarationOrder) {
    engine::FieldList fields;
    offer->listFields(fields);
    std::vector<std::string> names;
    for (const auto& field : fields.fields()) names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "speed", "spark1", "spark2", "spark3", "spark4", "spark5", "spark6", "spark7", "spark8",
                         "packagesPanel", "Guns", "mainMenuPanel", "gunSelectionPanel", "gunSelectionPanelCamera",
                         "_defaultSkyBox", "_rewardVideoNotReadyPanel", "rewardClaimPanel", "rewardAmountTxt",
                         "coinsTextMainMenu", "coinsTextGunSelection", "coinsTextLevelSelection", "clickSound",
                         "levelSelectionPanel"}));
    // A material field reads as the name it was created with.
    EXPECT_EQ(fields.find("_defaultSkyBox")->read(), "store sky");
}

}  // namespace
