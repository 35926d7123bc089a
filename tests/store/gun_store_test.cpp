/*
 * Exercises the gun store component on a scene built by hand: six items, their models and stat
 * bars, the buttons and the counters. The fixture wires it all under an inactive root, so a test
 * can first write the saved values and then open the store, which starts it. The tests then call
 * the component's own methods and read back the visible state and the values in Prefs. Video
 * rewards and scene changes come in later frames, so those tests run frames before they look. One
 * item number ties names, prices, models and bars together.
 */
#include "store/gun_store.h"

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/render_settings.h"
#include "kit/ads/ad_sdk.h"
#include "kit/typewriter/typewriter_text.h"
#include "tests/support/app_fixture.h"
#include "tests/support/in_frame.h"

using commando::GunSelection;
using engine::GameObject;
using engine::Prefs;
using kit::AdSdk;
using kit::VideoOutcome;

namespace {

// The position is the item number used throughout: 0 to 3 are guns, 4 is the grenade and 5 the
// first aid kit.
const std::vector<std::string> names{"MP5", "SHOTGUN", "M4", "SNIPER", "GRENADE", "FIRST AID"};
const std::vector<std::string> descriptions{
    "Quick, Fast and Lethal.. Good for close Combats.",   "Powerfull, Lethal, High Damge To Opponent Targets.",
    "Quick with more Ammo and More Weapon Range.",        "For Long Distance Targets and High Damage.",
    "Good for Destroying multiple targets.",              "Heals You To Maximize Your Strenght.",
};

// The gun store with its six items and every control, closed until a test opens it.
class GunSelectionTest : public AppTest {
protected:
    // Wires the scene before the component can start. The root is inactive when the component is
    // added, so the start waits until open() activates it, and each test can still change fields
    // and saved values before that.
    GunSelectionTest() {
        app.scenes().add("hut testing", 2, [](engine::Scene&) {});
        GameObject& root = make("GunStore");
        root.setActive(false);
        store = &root.addComponent<GunSelection>();
        store->_defaultSkyBox = engine::Material::create("store sky");
        store->itemCharacteristicImage = make("Characteristics", &root).addComponent<engine::Image>();
        store->grenadeCharacteristricImage = "grenade bars";
        store->healthCharacteristicImage = "health bars";
        store->gunsCharacteristics = "gun bars";
        store->grenadeData = make("GrenadeData", &root);
        store->topBarBlack = closed("TopBar", &root);
        store->healthKitData = make("HealthData", &root);
        auto& click = make("Click", &root).addComponent<engine::AudioSource>();
        click.clip = engine::AudioClip::create("click", 0.1f);
        click.playOnAwake = false;
        store->clickSound = click;
        store->packagesPanel = closed("Packages");
        store->guns = make("Guns");
        store->gunselectionCamera = make("StoreCamera");
        store->mainMenu = closed("MainMenu");
        store->levelSelectionPanel = closed("LevelSelection");
        for (int i = 0; i < 6; ++i) {
            store->_guns.push_back(make("Model" + std::to_string(i), &root));
            // The scene shows the MP5's bars.
            store->_itemCharacteristics.push_back(i == 0 ? make("Bars0", &root) : closed("Bars" + std::to_string(i), &root));
        }
        store->_pricesGUN = {0, 500, 800, 1200, 150, 100};
        store->_leftButton = make("Left", &root);
        store->_rightButton = make("Right", &root);
        store->_notEnoughPanel = closed("NotEnough", &root);
        store->_select = make("Select", &root);
        store->_buy = make("Buy", &root);
        GameObject& tag = make("PriceTag", &root);
        make("Coin", &tag);
        priceText = &make("Amount", &tag).addComponent<engine::Text>();
        store->_priceButton = tag;
        store->_coins = text("Coins", root);
        store->_gernadeCount = text("GrenadeCount", root);
        store->_healthCount = text("HealthCount", root);
        store->_gunNames = text("Name", root);
        store->_gunsAndPropsDescription = text("Description", root);
        typewriter = &store->_gunsAndPropsDescription->gameObject().addComponent<kit::TypewriterText>();
        typewriter->strings = descriptions;
        typewriter->lettersPerSecond = 0;
        store->tutorialLoading = closed("TutorialLoading");
        // adOffer() looks at the label's parent, so the label gets a button of its own. Directly
        // under the root the check would read the store's own state.
        GameObject& adButton = make("WatchAd", &root);
        store->Ad = text("Label", adButton);
        store->Ad1 = text("Label2", root);
        store->Or = make("Or", &root);
    }

    GameObject& closed(std::string name, GameObject* parent = nullptr) {
        GameObject& object = make(std::move(name), parent);
        object.setActive(false);
        return object;
    }
    engine::Text& text(std::string name, GameObject& parent) {
        return make(std::move(name), &parent).addComponent<engine::Text>();
    }
    // The main menu's Play: the store opens and starts in the next frame.
    void open(int tutorial = 1) {
        // The value has to be in place before the activation, since the start in the next frame
        // chooses between the short path for 0 and the full one for 1.
        Prefs::setInt("tutorial", tutorial);
        store->gameObject().setActive(true);
        runFrames(1);
    }
    // Steps forward only. A target below the current item does nothing, and one that right()
    // refuses to reach would keep the loop going, so callers ask for items the lists cover.
    void browseTo(int item) {
        while (store->_current < item) store->right();
    }
    // The outcome must be set before OnAd() asks for the video. It is delivered in a later frame,
    // so two frames run before the caller checks the reward.
    void watchVideo(VideoOutcome outcome) {
        AdSdk::current().setNextVideoOutcome(outcome);
        store->OnAd();
        runFrames(2);
    }
    static bool on(const engine::Ref<GameObject>& object) { return object->activeSelf(); }
    bool adOffer() { return store->Ad->gameObject().parent()->activeSelf() && on(store->Or); }
    int clicks() { return store->clickSound->playCount(); }

    GunSelection* store = nullptr;
    engine::Text* priceText = nullptr;
    kit::TypewriterText* typewriter = nullptr;
};

TEST_F(GunSelectionTest, AFreshDeviceSeedsTheCountersAndOwnsTheMp5Only) {
    Prefs::setInt("Coins", 250);
    Prefs::setInt("Health", 2);
    Prefs::setInt("GernadeAmmo", 4);
    open();
    EXPECT_EQ(Prefs::getInt("GunAd1"), 3);
    EXPECT_EQ(Prefs::getInt("GunAd2"), 3);
    EXPECT_EQ(Prefs::getInt("GunAd3"), 3);
    EXPECT_EQ(Prefs::getInt("GunAd4"), 1);
    EXPECT_EQ(Prefs::getInt("GunAd5"), 1);
    EXPECT_EQ(Prefs::getInt("Gun0"), 1);
    for (const char* gun : {"Gun1", "Gun2", "Gun3"}) EXPECT_FALSE(Prefs::hasKey(gun)) << gun;
    EXPECT_EQ(Prefs::getInt("skip"), 1);
    EXPECT_TRUE(logged("-->> OnStart Method of GunSelection is Called\n\n"));

    EXPECT_EQ(store->_current, 0);
    // The start puts a space before the balance, while a purchase writes the bare number, as the
    // buying tests expect.
    EXPECT_EQ(store->_coins->text, " 250");
    EXPECT_EQ(store->_coinsCash, 250);
    EXPECT_EQ(store->_healthCount->text, "2");
    EXPECT_EQ(store->_gernadeCount->text, "4");
    EXPECT_FALSE(on(store->_leftButton));
    EXPECT_TRUE(on(store->_rightButton));
    EXPECT_TRUE(on(store->_select));
    EXPECT_FALSE(on(store->_buy));
    EXPECT_FALSE(on(store->_priceButton));
    EXPECT_FALSE(adOffer());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(on(store->_guns[i]), i == 0) << i;
    EXPECT_FALSE(on(store->topBarBlack));
}

// The start seeds the counters only when GunAd1 is absent. With it saved as 2, that value stays
// and the other four are not filled in, even though they are missing.
TEST_F(GunSelectionTest, GunAd1AloneGuardsAllFiveCounters) {
    Prefs::setInt("GunAd1", 2);
    open();
    EXPECT_EQ(Prefs::getInt("GunAd1"), 2);
    for (const char* counter : {"GunAd2", "GunAd3", "GunAd4", "GunAd5"}) EXPECT_FALSE(Prefs::hasKey(counter)) << counter;
}

TEST_F(GunSelectionTest, DeletingGunAd1ReseedsAllFive) {
    for (const char* counter : {"GunAd2", "GunAd3", "GunAd4", "GunAd5"}) Prefs::setInt(counter, 7);
    open();
    EXPECT_EQ(Prefs::getInt("GunAd2"), 3);
    EXPECT_EQ(Prefs::getInt("GunAd4"), 1);
}

TEST_F(GunSelectionTest, RemoteSettingsGrantGunsAndNeverTakeThemBack) {
    const struct {
        const char* remote;
        int value;
        const char* gun;
        bool granted;
    } cases[] = {{"Shotgun", 1, "Gun1", true}, {"M4", 5, "Gun2", true}, {"Sniper", 1, "Gun3", true},
                 {"Sniper", 0, "Gun3", false}, {"M4", -1, "Gun2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remote) + " " + std::to_string(c.value));
        // The grant happens at the start, so each case needs a new component with the remote value
        // already set. Values above zero grant the gun, 5 as well as 1.
        engine::App run;
        run.scenes().add("test", 100, [](engine::Scene&) {});
        run.scenes().openNow("test");
        run.remoteSettings().set(c.remote, c.value);
        if (!c.granted) Prefs::setInt(c.gun, 1);  // owned before: a zero grant leaves it owned
        GameObject& root = run.world().createObject("Store");
        root.setActive(false);
        GunSelection& fresh = root.addComponent<GunSelection>();
        GameObject& label = run.world().createObject("Label", &run.world().createObject("Button"));
        // Just these references are wired. The tutorial key is unset and reads as 0, and the short
        // start gets by with the coins text, the top bar, the price tag and the ad offer.
        fresh.Ad = label.addComponent<engine::Text>();
        fresh.Or = run.world().createObject("Or");
        fresh._coins = run.world().createObject("Coins").addComponent<engine::Text>();
        fresh.topBarBlack = run.world().createObject("Top");
        fresh._priceButton = run.world().createObject("Price");
        root.setActive(true);
        run.runFrames(1);  // tutorial 0: the short start
        EXPECT_EQ(Prefs::getInt(c.gun), 1);
        EXPECT_EQ(Prefs::getInt("Gun0"), 1);
    }
}

// The short start shows the top bar, hides the price tag and the ad offer, fills in the balance
// and gives the MP5. It does not set up item 0, so the left button and all six models stay as the
// fixture left them.
TEST_F(GunSelectionTest, BeforeTheTrainingTheStartLeavesTheScenesOwnState) {
    Prefs::setInt("Coins", 30);
    store->_select->setActive(true);
    store->_buy->setActive(false);
    open(0);
    EXPECT_TRUE(on(store->topBarBlack));
    EXPECT_FALSE(on(store->_priceButton));
    EXPECT_FALSE(adOffer());
    EXPECT_EQ(store->_coins->text, " 30");
    EXPECT_EQ(Prefs::getInt("Gun0"), 1);
    EXPECT_FALSE(Prefs::hasKey("skip"));
    EXPECT_FALSE(logged("-->> OnStart Method of GunSelection is Called\n\n"));
    EXPECT_TRUE(on(store->_leftButton));  // untouched
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(on(store->_guns[i])) << i;
}

TEST_F(GunSelectionTest, EveryOpeningAppliesTheStoreLook) {
    open();
    for (int opening = 0; opening < 2; ++opening) {
        // The settings are spoilt before each opening and no frame runs afterwards, so the look
        // has to be applied by the activation itself rather than by the start, which has already
        // happened.
        engine::RenderSettings::current().fog = true;
        engine::RenderSettings::current().skybox = nullptr;
        store->gameObject().setActive(false);
        store->gameObject().setActive(true);
        EXPECT_FALSE(engine::RenderSettings::current().fog);
        EXPECT_EQ(engine::RenderSettings::current().skybox, store->_defaultSkyBox);
        EXPECT_EQ(engine::RenderSettings::current().ambientMode, engine::AmbientMode::Flat);
    }
    EXPECT_EQ(store->_current, 0);
}

TEST_F(GunSelectionTest, BrowsingShowsEachItemWithItsOfferAndStopsAtTheEnds) {
    Prefs::setInt("Gun2", 1);
    open();
    struct Shown {
        bool buy, select, price, offer, grenadeData, healthData;
        std::string label, picture;
    };
    // One row per item from 1 on, hence the item - 1 below. The M4's label is empty because an
    // owned gun writes none; the loop clears the old text first to show this.
    const Shown expected[] = {
        {true, false, true, true, false, false, "Watch 3 Ad", "gun bars"},   // 1 shotgun
        {false, true, false, false, false, false, "", "gun bars"},           // 2 M4, owned
        {true, false, true, true, false, false, "Watch 3 Ad", "gun bars"},   // 3 sniper
        {true, false, true, true, true, false, "Watch 1 Ad", "grenade bars"},  // 4
        {true, false, true, true, false, true, "Watch 1 Ad", "health bars"},   // 5
    };
    for (int item = 1; item <= 5; ++item) {
        SCOPED_TRACE(item);
        const Shown& e = expected[item - 1];
        store->Ad->text = "";
        store->right();
        EXPECT_EQ(store->_current, item);
        EXPECT_EQ(store->_gunNames->text, names[item]);
        EXPECT_EQ(store->_gunsAndPropsDescription->text, descriptions[item]);
        EXPECT_EQ(typewriter->position, item);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(on(store->_guns[i]), i == item);
            EXPECT_EQ(on(store->_itemCharacteristics[i]), i == item);
        }
        EXPECT_EQ(on(store->_buy), e.buy);
        EXPECT_EQ(on(store->_select), e.select);
        EXPECT_EQ(on(store->_priceButton), e.price);
        if (e.price) {
            EXPECT_EQ(priceText->text, std::to_string(store->_pricesGUN[item]));
        }
        EXPECT_EQ(adOffer(), e.offer);
        EXPECT_EQ(store->Ad->text, e.label);
        EXPECT_EQ(on(store->grenadeData), e.grenadeData);
        EXPECT_EQ(on(store->healthKitData), e.healthData);
        EXPECT_EQ(store->itemCharacteristicImage->sprite, e.picture);
        EXPECT_TRUE(on(store->_leftButton));
        EXPECT_EQ(on(store->_rightButton), item != 5);
    }
    // At item 5 the step is refused but the click still sounds, so the count rises by one while
    // item and name stay. left() behaves the same at item 0.
    const int before = clicks();
    store->right();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(store->_current, 5);
    EXPECT_EQ(store->_gunNames->text, "FIRST AID");

    for (int item = 4; item >= 0; --item) store->left();
    EXPECT_EQ(store->_current, 0);
    EXPECT_EQ(store->_gunNames->text, "MP5");
    EXPECT_EQ(typewriter->position, 0);
    EXPECT_FALSE(on(store->_leftButton));
    EXPECT_TRUE(on(store->_rightButton));
    EXPECT_TRUE(on(store->_select));  // the MP5 is owned
    const int atStart = clicks();
    store->left();
    EXPECT_EQ(clicks(), atStart + 1);
    EXPECT_EQ(store->_current, 0);
    EXPECT_TRUE(on(store->_guns[0]));
}

// Ad1 is filled in during a frame, not by the step itself. Right after browsing it is still empty,
// and one frame later it holds the text that Ad shows.
TEST_F(GunSelectionTest, Ad1RepeatsTheWatchAdLabelAfterTheUpdates) {
    open();
    browseTo(1);
    EXPECT_EQ(store->Ad1->text, "");
    runFrames(1);
    EXPECT_EQ(store->Ad1->text, "Watch 3 Ad");
}

// Exactly the price is enough: 1200 coins leave 0 and 5000 leave 3800, while 1199 open the
// not-enough panel with balance and ownership unchanged.
TEST_F(GunSelectionTest, BuyingAGunNeedsItsFullPrice) {
    const struct {
        int coins;
        bool bought;
    } cases[] = {{1200, true}, {1199, false}, {5000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        app.settings().deleteAll();
        store->_notEnoughPanel->setActive(false);
        Prefs::setInt("Coins", c.coins);
        // Opens the store in the first case alone, since the later ones begin on item 3. Those
        // walk back to 0 and up again, which redraws the sniper from the cleared values. No new
        // start runs, so the balance for the purchase has to come from Prefs as it is now.
        if (store->_current == 0) open();
        while (store->_current > 0) store->left();
        browseTo(3);
        const int clicksBefore = clicks();
        store->buy();
        EXPECT_EQ(clicks(), clicksBefore);
        EXPECT_EQ(on(store->_notEnoughPanel), !c.bought);
        EXPECT_EQ(Prefs::getInt("Gun3"), c.bought ? 1 : 0);
        EXPECT_EQ(Prefs::getInt("Coins"), c.bought ? c.coins - 1200 : c.coins);
        EXPECT_EQ(on(store->_select), c.bought);
        EXPECT_EQ(on(store->_buy), !c.bought);
        EXPECT_EQ(on(store->_priceButton), !c.bought);
        EXPECT_EQ(adOffer(), !c.bought);
        if (c.bought) {
            EXPECT_EQ(store->_coins->text, std::to_string(c.coins - 1200));
            EXPECT_TRUE(logged("Now TotalCash is: " + std::to_string(c.coins - 1200)));
        }
    }
}

// Props are counted, not owned, so Buy stays up. From 400 coins two grenades at 150 leave 100, the
// kit at 100 leaves 0, and the next kit is refused with the count still 1.
TEST_F(GunSelectionTest, PropsCanBeBoughtAgainAndAgain) {
    Prefs::setInt("Coins", 400);
    open();
    browseTo(4);
    store->buy();
    store->buy();
    EXPECT_EQ(Prefs::getInt("Coins"), 100);
    EXPECT_EQ(Prefs::getInt("GernadeAmmo"), 2);
    EXPECT_EQ(store->_gernadeCount->text, "2");
    EXPECT_EQ(store->_coins->text, "100");
    EXPECT_TRUE(on(store->_buy));
    store->right();
    store->buy();
    EXPECT_EQ(Prefs::getInt("Health"), 1);
    EXPECT_EQ(store->_healthCount->text, "1");
    EXPECT_EQ(Prefs::getInt("Coins"), 0);
    store->buy();  // one kit short
    EXPECT_TRUE(on(store->_notEnoughPanel));
    EXPECT_EQ(Prefs::getInt("Health"), 1);
    store->exitNotEnough();
    EXPECT_FALSE(on(store->_notEnoughPanel));
}

// Taking away -10 adds ten to a balance five below the largest int. The sum must stop at INT_MAX,
// as plain int arithmetic would overflow, which is undefined.
TEST_F(GunSelectionTest, ANegativePriceCannotWrapTheBalance) {
    store->_pricesGUN[4] = -10;
    Prefs::setInt("Coins", INT_MAX - 5);
    open();
    browseTo(4);
    store->buy();
    EXPECT_EQ(Prefs::getInt("Coins"), INT_MAX);
}

// The counter is the number of videos still wanted and goes 3, 2, 1. The third reward finds 1,
// grants the gun and leaves the counter there instead of writing 0.
TEST_F(GunSelectionTest, ThreeVideosUnlockTheSniper) {
    open();
    browseTo(3);
    EXPECT_EQ(store->Ad->text, "Watch 3 Ad");
    watchVideo(VideoOutcome::Earned);
    EXPECT_EQ(store->Ad->text, "Watch 2 Ad");
    EXPECT_EQ(Prefs::getInt("GunAd3"), 2);
    watchVideo(VideoOutcome::Earned);
    EXPECT_EQ(store->Ad->text, "Watch 1 Ad");
    EXPECT_EQ(Prefs::getInt("Gun3"), 0);
    watchVideo(VideoOutcome::Earned);
    EXPECT_EQ(Prefs::getInt("GunAd3"), 1);
    EXPECT_EQ(Prefs::getInt("Gun3"), 1);
    EXPECT_TRUE(on(store->_select));
    EXPECT_FALSE(on(store->_buy));
    EXPECT_FALSE(on(store->_priceButton));
    EXPECT_FALSE(adOffer());
    EXPECT_EQ(AdSdk::current().requestCount("show rewarded video"), 3);
}

// With the counter at 1, each earned video hands over one prop at once. The counter is not
// lowered, so the same offer stands for the next video.
TEST_F(GunSelectionTest, VideosOnPropsGiveOneEachAndTheLabelStays) {
    open();
    browseTo(4);
    watchVideo(VideoOutcome::Earned);
    watchVideo(VideoOutcome::Earned);
    EXPECT_EQ(Prefs::getInt("GernadeAmmo"), 2);
    EXPECT_EQ(store->_gernadeCount->text, "2");
    EXPECT_EQ(store->Ad->text, "Watch 1 Ad");
    store->right();
    watchVideo(VideoOutcome::Earned);
    EXPECT_EQ(Prefs::getInt("Health"), 1);
    EXPECT_EQ(store->_healthCount->text, "1");
    EXPECT_EQ(Prefs::getInt("GunAd5"), 1);
}

// On the second pass the store is already open on item 1, so browseTo() takes no step and both
// outcomes meet the same offer. Neither may lower the counter or hide Buy.
TEST_F(GunSelectionTest, AVideoWithoutTheRewardChangesNothing) {
    for (VideoOutcome outcome : {VideoOutcome::ClosedEarly, VideoOutcome::NoVideo}) {
        open();
        browseTo(1);
        watchVideo(outcome);
        EXPECT_EQ(Prefs::getInt("GunAd1"), 3);
        EXPECT_EQ(store->Ad->text, "Watch 3 Ad");
        EXPECT_TRUE(on(store->_buy));
        EXPECT_TRUE(adOffer());
    }
}

// The item is read when the outcome arrives, not when the video is requested. Asked for on item 1,
// with three steps to item 4 before a frame runs, the reward adds a grenade and leaves the
// shotgun's counter at 3.
TEST_F(GunSelectionTest, TheVideoRewardActsOnTheItemShownWhenItArrives) {
    open();
    browseTo(1);
    AdSdk::current().setNextVideoOutcome(VideoOutcome::Earned);
    store->OnAd();
    store->right();
    store->right();
    store->right();  // the grenade is on screen when the video closes
    runFrames(2);
    EXPECT_EQ(Prefs::getInt("GunAd1"), 3);
    EXPECT_EQ(Prefs::getInt("GernadeAmmo"), 1);
}


// The pending outcome outlives the component that asked for it. It must end without a reward and
// without an error line once the store is destroyed.
TEST_F(GunSelectionTest, AnOutcomeArrivingAfterTheStoreIsGoneIsDropped) {
    open();
    browseTo(4);
    // The store goes at the end of the frame in which it asked; the outcome comes in the next one.
    make("Driver").addComponent<InFrame>().call = [this] {
        store->OnAd();
        engine::destroy(store->gameObject());
    };
    runFrames(3);
    EXPECT_FALSE(Prefs::hasKey("GernadeAmmo"));
    EXPECT_TRUE(errorLines().empty());
}

// The saved value is not the item number: items 0 to 3 map to slots 4, 3, 6 and 7 through
// weaponOrder. The M4, item 2, is saved as 6 while the log lines say 2.
TEST_F(GunSelectionTest, SelectStoresTheWeaponSlotAndLogsTheStoreIndex) {
    const int slots[] = {4, 3, 6, 7};
    for (int item = 0; item < 4; ++item) Prefs::setInt("Gun" + std::to_string(item), 1);
    open();
    for (int item = 0; item < 4; ++item) {
        SCOPED_TRACE(item);
        // select() closes the store and the camera and opens the level panel, so each pass undoes
        // that first. Closing keeps the current item, which lets browseTo() go on from it.
        store->gameObject().setActive(true);
        store->gunselectionCamera->setActive(true);
        store->levelSelectionPanel->setActive(false);
        browseTo(item);
        store->select();
        EXPECT_EQ(Prefs::getInt("EquipeItem"), slots[item]);
        EXPECT_TRUE(logged("Gun " + std::to_string(item) + " Selected "));
        EXPECT_TRUE(logged("SelectedGun Player pref value: " + std::to_string(item)));
        EXPECT_TRUE(on(store->levelSelectionPanel));
        EXPECT_FALSE(store->gameObject().activeSelf());
        EXPECT_FALSE(on(store->gunselectionCamera));
    }
    runFrames(2);
    EXPECT_EQ(app.scenes().history().back(), "test");
}

// With tutorial at 0, select() saves the MP5's slot, 4, and shows the loading panel in place of
// the level panel. The scene loads over the following frames, so ten are run before the history is
// read.
TEST_F(GunSelectionTest, SelectBeforeTheTrainingLoadsTheTrainingScene) {
    open(0);
    store->select();
    EXPECT_EQ(Prefs::getInt("EquipeItem"), 4);
    EXPECT_TRUE(on(store->tutorialLoading));
    EXPECT_FALSE(on(store->levelSelectionPanel));
    runFrames(10);
    EXPECT_EQ(app.scenes().history().back(), "hut testing");
}

TEST_F(GunSelectionTest, SelectOnAnItemWithoutAWeaponSlotIsAnErrorAndStoresNothing) {
    open();
    // Set directly, because no Select button is shown on a prop. weaponOrder has four entries, so
    // 4 is the first number past its end.
    store->_current = 4;
    store->select();
    EXPECT_FALSE(Prefs::hasKey("EquipeItem"));
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("_current 4"), std::string::npos);
    EXPECT_FALSE(on(store->levelSelectionPanel));
}

// Three prices cover items 0 to 2 although there are six models. The step to item 3 is refused as
// a whole, with item 2 still shown, so the display is not left half changed.
TEST_F(GunSelectionTest, ShortSceneListsAreErrorLinesAndTheStepDoesNothing) {
    store->_pricesGUN = {0, 500, 800};
    open();
    browseTo(2);
    store->right();
    EXPECT_EQ(store->_current, 2);
    EXPECT_TRUE(on(store->_guns[2]));
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("right needs item 3"), std::string::npos);
    store->_current = 7;
    store->buy();
    EXPECT_EQ(errorLines().size(), 2u);
    EXPECT_FALSE(on(store->_notEnoughPanel));
}

// The ad and the click come at once, the change of panels a tenth of a second later. At 60 frames
// a second, five frames are 0.083 s and too early, seven are 0.117 s and past it.
TEST_F(GunSelectionTest, BackWaitsATenthOfASecondThenOpensTheMainMenu) {
    open();
    store->back();
    EXPECT_EQ(AdSdk::current().interstitialCount(), 1);
    EXPECT_EQ(clicks(), 1);
    runFrames(5);  // 5/60 s
    EXPECT_TRUE(store->gameObject().activeSelf());
    runFrames(2);
    EXPECT_FALSE(store->gameObject().activeSelf());
    EXPECT_FALSE(on(store->guns));
    EXPECT_FALSE(on(store->gunselectionCamera));
    EXPECT_TRUE(on(store->mainMenu));
}

// crossCoinsPackagesPanel() closes the not-enough panel, not the packages one, and exitNotEnough()
// closes the same panel without a click.
TEST_F(GunSelectionTest, PanelButtons) {
    open();
    const struct {
        std::string name;
        std::function<void()> press;
        engine::Ref<GameObject> panel;
        bool opens;
        int clicks;
    } cases[] = {
        {"packagePanel", [this] { store->packagePanel(); }, store->packagesPanel, true, 1},
        {"crossPackagesPanel", [this] { store->crossPackagesPanel(); }, store->packagesPanel, false, 1},
        {"crossCoinsPackagesPanel", [this] { store->crossCoinsPackagesPanel(); }, store->_notEnoughPanel, false, 1},
        {"exitNotEnough", [this] { store->exitNotEnough(); }, store->_notEnoughPanel, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.panel->setActive(!c.opens);
        const int before = clicks();
        c.press();
        EXPECT_EQ(c.panel->activeSelf(), c.opens);
        EXPECT_EQ(clicks(), before + c.clicks);
    }
    const int before = clicks();
    store->buttonClick();
    store->buttonClicked();
    EXPECT_EQ(clicks(), before + 2);
}

TEST_F(GunSelectionTest, SniperAdLinkOpensTheConfiguredAddress) {
    open();
    store->SniperAdLink();
    EXPECT_EQ(app.application().openedAddresses(),
              std::vector<std::string>{app.configuration().get("sniperPromotionAddress")});
    EXPECT_EQ(clicks(), 0);
}

TEST_F(GunSelectionTest, TheInspectorListsEveryFieldInDeclarationOrder) {
    engine::FieldList fields;
    store->listFields(fields);
    std::vector<std::string> listed;
    for (const auto& field : fields.fields()) listed.push_back(field.name);
    EXPECT_EQ(listed,
              (std::vector<std::string>{
                  "_defaultSkyBox", "itemCharacteristicImage", "grenadeCharacteristricImage", "healthCharacteristicImage",
                  "gunsCharacteristics", "grenadeData", "topBarBlack", "healthKitData", "clickSound", "packagesPanel",
                  "guns", "gunselectionCamera", "mainMenu", "levelSelectionPanel", "weaponOrder", "_guns", "gunNames",
                  "gunsAndPropsDescriptions", "_pricesGUN", "_itemCharacteristics", "_leftButton", "_rightButton",
                  "_notEnoughPanel", "_select", "_buy", "_priceButton", "_coins", "_gernadeCount", "_healthCount",
                  "_gunNames", "_gunsAndPropsDescription", "_current", "_coinsCash", "tutorialLoading", "Ad", "Ad1",
                  "Or"}));
    EXPECT_EQ(fields.find("weaponOrder")->read(), "[4, 3, 6, 7]");
    std::vector<std::string> operations;
    for (const auto& operation : fields.operations()) operations.push_back(operation.name);
    EXPECT_EQ(operations, (std::vector<std::string>{"right", "left", "buy", "exitNotEnough", "back", "select", "OnAd",
                                                    "SniperAdLink", "packagePanel", "crossPackagesPanel",
                                                    "crossCoinsPackagesPanel", "buttonClicked", "buttonClick",
                                                    "StorePanelSettings"}));
    // A new component shows the defaults of the two text lists, in the same item order as the
    // constants above.
    GunSelection& fresh = make("Fresh").addComponent<GunSelection>();
    EXPECT_EQ(fresh.gunNames, names);
    EXPECT_EQ(fresh.gunsAndPropsDescriptions, descriptions);
}

}  // namespace
