/*
 * Checks the mission selection screen by wiring one up from plain objects, opening it on a stored
 * progress value and calling its button handlers directly. The fixture's constructor adds two
 * scenes and calls build(), which leaves the screen inactive; open() then stores the progress,
 * activates the screen and runs a frame, so whatever a test changes between the two is in place at
 * opening. Results are read from labels, button states, stored settings, log lines and the active
 * scene. Loops that need a new screen reopen "test" and call build() again, which repoints screen.
 */
#include "frontend/mission_selection.h"

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/services/stored_settings.h"
#include "engine/ui/image.h"
#include "frontend/pulsing_highlight.h"
#include "kit/ads/ad_sdk.h"
#include "tests/support/app_fixture.h"

using commando::flasher;
using commando::levelManager1;
using engine::GameObject;
using engine::Prefs;

namespace {

// The mission selection screen with eight cards, inactive until open() shows it, and the two
// mission scenes in the build.
class LevelManagerTest : public AppTest {
protected:
    LevelManagerTest() {
        app.scenes().add("hut testing", 2, [](engine::Scene& scene) { scene.createObject("Jungle"); });
        app.scenes().add("desert testing", 3, [](engine::Scene& scene) { scene.createObject("Desert"); });
        build();
    }

    // Picture names count from 0 while titles and hints count from 1, so card 2 is "card2",
    // "Mission 3" and "Hint 3". A mix-up between index and shown number therefore fails in
    // expectCard(). The three lists are filled to the same length.
    void build(int cards = 8) {
        GameObject& root = make("Level Selection");
        // Switched off before the component is added, so the screen does not open while its fields
        // are still unset.
        root.setActive(false);
        screen = &root.addComponent<levelManager1>();
        screen->gunselectionCamera = closed("Gun Selection Camera");
        screen->lockImage = closed("Lock");
        auto& click = make("Click").addComponent<engine::AudioSource>();
        click.clip = engine::AudioClip::create("click", 0.1f);
        // Without this the source could play by itself and clicks() would count more than the
        // screen's own clicks.
        click.playOnAwake = false;
        screen->clickSound = click;
        screen->packagesPanel = closed("Packages");
        screen->GunSelectionPanel = closed("Gun Selection");
        GameObject& start = make("Start Mission");
        start.addComponent<engine::Button>();
        start.addComponent<flasher>();
        screen->startMissionButton = start;
        screen->coinsTotal = text("Coins");
        screen->missionCount = text("Mission Count");
        screen->missionNameTxt = text("Mission Name");
        GameObject& picture = make("Level Image");
        picture.addComponent<engine::Image>();
        screen->levelImage = picture;
        for (int k = 0; k < cards; ++k) {
            screen->missionNames.push_back("Mission " + std::to_string(k + 1));
            screen->levelImages.push_back("card" + std::to_string(k));
            screen->LevelsHint.push_back("Hint " + std::to_string(k + 1));
        }
        GameObject& next = make("Next");
        screen->NextBtn = next.addComponent<engine::Button>();
        // Next starts unpressable with its flasher off, so a test can see levelSetting() turn both
        // on.
        screen->NextBtn->interactable = false;
        next.addComponent<flasher>().setEnabled(false);
        screen->LevelHintTxt = text("Hint");
        screen->NoInternetPopup = closed("No Internet");
        screen->Loading = closed("Loading");
        screen->forwardbtn = make("Forward");
        screen->backwardbtn = make("Backward");
        screen->sd = make("Progress").addComponent<engine::Slider>();
    }
    GameObject& closed(std::string name) {
        GameObject& object = make(std::move(name));
        object.setActive(false);
        return object;
    }
    engine::Text& text(std::string name) { return make(std::move(name)).addComponent<engine::Text>(); }
    // An empty value leaves the stored key as it is, which on a new store means absent; that is a
    // different case from a stored 0. The value has to be written before the activation, because
    // the screen takes its progress from the store when it opens.
    void open(std::optional<int> completed) {
        if (completed) Prefs::setInt("Level Completed", *completed);
        screen->gameObject().setActive(true);
        runFrames(1);
    }
    // What the screen shows, as the player sees it.
    std::string counter() { return screen->missionCount->text; }
    bool forwardShown() { return screen->forwardbtn->activeSelf(); }
    bool backShown() { return screen->backwardbtn->activeSelf(); }
    // Besides answering, this checks that the three signs of a lock agree: the start button cannot
    // be pressed, its flasher is off and the lock picture is on. The returned value is the
    // button's state.
    bool locked() {
        GameObject& start = *screen->startMissionButton;
        const bool lockedLook = !start.getComponent<engine::Button>()->interactable;
        EXPECT_EQ(!start.getComponent<flasher>()->enabled(), lockedLook);
        EXPECT_EQ(screen->lockImage->activeSelf(), lockedLook);
        return lockedLook;
    }
    // Takes the zero-based card index. The "/8" is fixed, so this fits a screen built with the
    // default eight cards and not the one built with nine.
    void expectCard(int k) {
        EXPECT_EQ(counter(), std::to_string(k + 1) + "/8");
        EXPECT_EQ(screen->levelImage->getComponent<engine::Image>()->sprite, "card" + std::to_string(k));
        EXPECT_EQ(screen->LevelHintTxt->text, "Hint " + std::to_string(k + 1));
        EXPECT_EQ(screen->missionNameTxt->text, "Mission " + std::to_string(k + 1));
    }
    int clicks() { return screen->clickSound->playCount(); }

    levelManager1* screen = nullptr;
};

TEST_F(LevelManagerTest, NothingCompletedOpensOnTheFirstCardWithoutBrowseButtons) {
    // The absent case has to come first: the settings are not cleared between rounds, so once 0 is
    // stored the key stays.
    for (std::optional<int> completed : {std::optional<int>(), std::optional<int>(0), std::optional<int>(-4)}) {
        SCOPED_TRACE(completed ? std::to_string(*completed) : "absent");
        app.scenes().openNow("test");
        app.log().clear();
        build();
        Prefs::setInt("Coins", 250);
        open(completed);
        expectCard(0);
        EXPECT_FALSE(forwardShown());
        EXPECT_FALSE(backShown());
        EXPECT_FALSE(locked());
        // The stored number is kept as it is, even -4; what is limited is the card shown, not
        // levelsCompleted.
        EXPECT_EQ(screen->levelsCompleted, completed.value_or(0));
        EXPECT_TRUE(logged("Level Completed == " + std::to_string(completed.value_or(0))));
        // Opening reaches its card by stepping forward from the first one, and with nothing
        // completed there is no step to log.
        EXPECT_EQ(log().count("Forward MethOD cALLED"), 0);
        EXPECT_EQ(screen->coinsTotal->text, "250");
        EXPECT_EQ(clicks(), 0);
        EXPECT_TRUE(errorLines().empty());
    }
}

TEST_F(LevelManagerTest, ThreeCompletedOpensOnTheFourthCardAndBrowsesBackToTheFirst) {
    // Three completed missions mean three forward steps from card 0, logged at index 0, 1 and 2,
    // which end on card 3, the first mission not yet completed.
    open(3);
    expectCard(3);
    // Card 3 is as far as the progress reaches, so there is no way forward until the player has
    // gone back.
    EXPECT_FALSE(forwardShown());
    EXPECT_TRUE(backShown());
    EXPECT_FALSE(locked());
    EXPECT_EQ(log().count("Forward MethOD cALLED"), 3);
    for (int index : {0, 1, 2}) EXPECT_TRUE(logged("Level Index ValueInSide Forward2():" + std::to_string(index)));
    EXPECT_EQ(clicks(), 0) << "opening steps without the click";

    for (int k : {2, 1, 0}) {
        SCOPED_TRACE(k);
        screen->Backward();
        runFrames(1);
        expectCard(k);
        EXPECT_TRUE(forwardShown());
        // The back button disappears on card 0 and nowhere else along the way.
        EXPECT_EQ(backShown(), k != 0);
        EXPECT_FALSE(locked());
    }
    EXPECT_EQ(clicks(), 3);
    screen->Backward();  // at the first card: the click only
    runFrames(1);
    expectCard(0);
    EXPECT_EQ(clicks(), 4);

    screen->Forward();
    runFrames(1);
    expectCard(1);
    EXPECT_EQ(clicks(), 5);
}

TEST_F(LevelManagerTest, EverythingCompletedShowsTheLastCardAndForwardOnlyClicks) {
    // Progress equal to the card count, above it, and the largest int. The steps at opening must
    // stop at the last card whatever the stored number is; a loop bounded by the progress alone
    // would take INT_MAX steps.
    for (int completed : {8, 12, INT_MAX}) {
        SCOPED_TRACE(completed);
        app.scenes().openNow("test");
        app.log().clear();
        build();
        open(completed);
        expectCard(7);
        EXPECT_FALSE(locked());
        // The forward button stays visible on the last card when everything is completed, although
        // pressing it changes nothing but the click count.
        EXPECT_TRUE(forwardShown());
        EXPECT_TRUE(backShown());
        EXPECT_LE(log().count("Forward MethOD cALLED"), 8);

        screen->Forward();
        runFrames(1);
        expectCard(7);
        EXPECT_EQ(clicks(), 1);
        EXPECT_TRUE(forwardShown());
    }
}

TEST_F(LevelManagerTest, ACardBeyondTheCompletedOnesIsLocked) {
    open(2);
    expectCard(2);
    // Opening stops at the progress limit, so a locked card is reached by lowering the limit
    // afterwards. With levelsCompleted at 1, card 1 is still open (1 is not above 1) and card 2 is
    // locked. No frame runs between the calls: the handlers update the lock themselves.
    screen->levelsCompleted = 1;  // as the inspector could set it
    screen->Backward();
    expectCard(1);
    EXPECT_FALSE(locked());
    screen->Forward();
    expectCard(2);
    EXPECT_TRUE(locked());
    screen->Backward();
    EXPECT_FALSE(locked());
}

TEST_F(LevelManagerTest, EveryOpeningRebuildsFromTheStoredProgress) {
    open(1);
    expectCard(1);
    // The same screen object is closed and opened again without build(). The card position must
    // restart from 0: adding four steps to the old index 1 would end on card 5 instead of 4.
    screen->gameObject().setActive(false);
    open(4);
    expectCard(4);
    EXPECT_EQ(screen->levelsCompleted, 4);
}

TEST_F(LevelManagerTest, StartMissionStoresTheMissionAndLoadsItsScene) {
    // Cards 0 to 4 keep their index as the level number and load the jungle scene. Cards 5 to 7
    // count from 0 again in the desert scene, so card 6 stores 6 - 5 = 1. Card 8 stores 8 with the
    // desert scene. "MissionStart" holds the card index in each case.
    const struct {
        int card;
        int levelNumber;
        const char* mode;
        const char* scene;
    } cases[] = {
        {0, 0, "Jungle", "hut testing"},   {1, 1, "Jungle", "hut testing"},   {2, 2, "Jungle", "hut testing"},
        {3, 3, "Jungle", "hut testing"},   {4, 4, "Jungle", "hut testing"},   {5, 0, "Desert", "desert testing"},
        {6, 1, "Desert", "desert testing"}, {7, 2, "Desert", "desert testing"}, {8, 8, "Desert", "desert testing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        app.scenes().openNow("test");
        // Cleared so that a mission stored in the previous round cannot satisfy this round's
        // checks.
        app.settings().deleteAll();
        // Nine cards, because the last case needs index 8, one past the default set.
        build(9);
        open(c.card);
        // With c.card missions completed the screen opens on that very index; if it did not, the
        // checks below would compare the wrong mission.
        ASSERT_EQ(screen->levelIndex, c.card);
        // The request count runs on over the rounds, so the difference is checked and not the
        // total.
        const int adLoads = kit::AdSdk::current().requestCount("load ad");
        screen->StartMission();
        EXPECT_EQ(kit::AdSdk::current().requestCount("load ad"), adLoads + 1);
        EXPECT_TRUE(screen->Loading->activeSelf());
        EXPECT_EQ(Prefs::getInt("LevelNumber"), c.levelNumber);
        EXPECT_EQ(Prefs::getInt("MissionStart"), c.card);
        EXPECT_EQ(Prefs::getString("Mode"), c.mode);
        EXPECT_EQ(clicks(), 0);
        // The scene is loaded over several frames with the loading panel on, so the new scene is
        // not active right after the call.
        runFrames(6);
        EXPECT_EQ(app.scenes().active().name(), c.scene);
    }
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(LevelManagerTest, StartingOfflineShowsThePopupAndWritesNothing) {
    open(6);
    // A copy of the whole store, so that a write to any key shows up, not just to the mission
    // keys.
    const auto stored = app.settings().entries();
    app.application().setInternetReachable(false);
    // The popup is closed by hand after the first press, so the second press has to open it again.
    for (int press = 0; press < 2; ++press) {
        screen->StartMission();
        EXPECT_TRUE(screen->NoInternetPopup->activeSelf());
        EXPECT_FALSE(screen->Loading->activeSelf());
        runFrames(6);
        EXPECT_EQ(app.settings().entries(), stored);
        EXPECT_EQ(app.scenes().active().name(), "test");
        EXPECT_EQ(kit::AdSdk::current().requestCount("load ad"), 0);
        screen->NoInternetPopup->setActive(false);  // its own close button
    }
}

TEST_F(LevelManagerTest, TheProgressBarIsFullWhenTheLoadReachesNineTenths) {
    open(0);
    // The bar is read once more after the load has replaced its scene, so its object has to
    // outlive that scene.
    app.world().keepAcrossLoads(screen->sd->gameObject());
    engine::Slider& bar = *screen->sd;
    screen->StartMission();
    std::vector<float> shown;
    // The limit of ten frames ends the loop if the load never finishes; the size check then fails.
    while (app.scenes().active().name() == "test" && shown.size() < 10) {
        runFrames(1);
        shown.push_back(bar.value());
    }
    // The load reports 0.3, 0.6 and 0.9 at the ends of three frames, then replaces the scene.
    ASSERT_EQ(shown.size(), 4u);
    // The bar shows the progress divided by 0.9: 0.3 gives 1/3, 0.6 gives 2/3 and 0.9 gives 1. It
    // is one frame behind, because a report made at a frame's end is drawn in the next one, hence
    // the 0 at first.
    EXPECT_FLOAT_EQ(shown[0], 0.0f);
    EXPECT_NEAR(shown[1], 1.0f / 3.0f, 1e-5);
    EXPECT_NEAR(shown[2], 2.0f / 3.0f, 1e-5);
    EXPECT_FLOAT_EQ(shown[3], 1.0f);
    EXPECT_EQ(app.scenes().active().name(), "hut testing");
}

TEST_F(LevelManagerTest, BackAndThePackagesPanel) {
    open(0);
    screen->packagePanel();
    EXPECT_TRUE(screen->packagesPanel->activeSelf());
    screen->crossPackagesPanel();
    EXPECT_FALSE(screen->packagesPanel->activeSelf());
    screen->BackToLevelSelection();
    EXPECT_TRUE(screen->gunselectionCamera->activeSelf());
    EXPECT_TRUE(screen->GunSelectionPanel->activeSelf());
    EXPECT_FALSE(screen->gameObject().activeSelf());
    // One click for each of the three buttons pressed above.
    EXPECT_EQ(clicks(), 3);
}

TEST_F(LevelManagerTest, DirectLevelButtonsStoreTheLevelAndLoadTheStoredBuildIndex) {
    open(0);
    screen->levelSetting(3);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(Prefs::getInt("LevelNumber"), 3);
    EXPECT_TRUE(screen->NextBtn->interactable);
    EXPECT_TRUE(screen->NextBtn->getComponent<flasher>()->enabled());

    screen->sceneSetting(57);
    EXPECT_EQ(Prefs::getInt("Scene Number"), 57);
    // Choosing a scene is silent, so the total stays at the one click from levelSetting(); the two
    // Next() calls below bring it to 3.
    EXPECT_EQ(clicks(), 1);
    screen->Next();  // not in the build: the scene manager's error line, nothing loads
    runFrames(2);
    EXPECT_EQ(app.scenes().active().name(), "test");
    EXPECT_EQ(errorLines(), std::vector<std::string>{"Scene #57 is not in the build"});

    screen->sceneSetting(3);
    // Build index 3 is the desert scene added in the constructor. Unlike StartMission(), this load
    // is done after a single frame.
    screen->Next();
    EXPECT_EQ(clicks(), 3);
    runFrames(1);
    EXPECT_EQ(app.scenes().active().name(), "desert testing");
}

// The key here is "Level Number" with a space, separate from the "LevelNumber" that levelSetting()
// and StartMission() write.
TEST_F(LevelManagerTest, TheHintFollowsTheStoredOneBasedLevelNumber) {
    const struct {
        std::optional<int> levelNumber;
        // Stored 3 picks entry 2, "Hint 3", and 8 picks the last entry. Absent, 0 and 9 fall
        // outside the list. INT_MIN is the value for which subtracting 1 before the range check
        // would overflow.
        std::string hint;  // "" when the hint stays as it was
    } cases[] = {{3, "Hint 3"}, {1, "Hint 1"}, {8, "Hint 8"}, {std::nullopt, ""}, {0, ""}, {9, ""}, {INT_MIN, ""}};
    open(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelNumber ? std::to_string(*c.levelNumber) : "absent");
        app.log().clear();
        if (c.levelNumber)
            Prefs::setInt("Level Number", *c.levelNumber);
        else
            Prefs::deleteKey("Level Number");
        // After opening, the label already holds "Hint 1"; a marker text tells an untouched label
        // from one written again.
        screen->LevelHintTxt->text = "before";
        screen->IsLevelSelected = true;
        screen->LevelsHintSettings();
        // The request flag is cleared whether or not a hint was found.
        EXPECT_FALSE(screen->IsLevelSelected);
        EXPECT_EQ(screen->LevelHintTxt->text, c.hint.empty() ? "before" : c.hint);
        EXPECT_EQ(errorLines().size(), c.hint.empty() ? 1u : 0u);
        if (c.hint.empty()) {
            ASSERT_EQ(errorLines().size(), 1u);
            EXPECT_NE(errorLines()[0].find("LevelsHint"), std::string::npos) << errorLines()[0];
            EXPECT_NE(errorLines()[0].find("\"Level Number\""), std::string::npos) << errorLines()[0];
        }
    }
}

TEST_F(LevelManagerTest, ACardListShorterThanTheCardsIsAnErrorLineAndTheRestIsShown) {
    // Shortened before opening, so the steps show "Mission 1" and "Mission 2" and then find no
    // title for index 2. The title stays at the last one, while counter and hint move on; the "/8"
    // shows that the total does not come from missionNames.
    screen->missionNames.resize(2);
    open(2);
    EXPECT_EQ(counter(), "3/8");
    EXPECT_EQ(screen->LevelHintTxt->text, "Hint 3");
    EXPECT_EQ(screen->missionNameTxt->text, "Mission 2") << "the last title it could show";
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("missionNames has no entry 2"), std::string::npos) << errorLines()[0];
}

}  // namespace
