/*
 * Checks the main menu controller: what it does on starting and reopening, the live menu's look,
 * and the effect of each button. build() creates a controller with its panels, cameras and sounds,
 * and open() activates it and runs a frame. Stored settings, render settings and the listener
 * volume are shared state that the menu reads or writes, so tests prepare them before open().
 * Button handlers are then called directly, and their effects are read from panel states, the
 * click count, opened addresses and the quit request.
 */
#include "frontend/main_menu_controller.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/input/input.h"
#include "engine/render/render_settings.h"
#include "engine/services/stored_settings.h"
#include "tests/support/app_fixture.h"

using commando::MainMenuController;
using engine::GameObject;
using engine::Prefs;
using engine::RenderSettings;

namespace {

// The menu scene's main menu with its panels, cameras and the hut as plain objects. The menu's
// object starts inactive, as in the menu scene, until open() switches it on.
class MainMenuTest : public AppTest {
protected:
    MainMenuTest() { build(); }

    void build() {
        GameObject& root = make("Main Menu");
        // Switched off before the controller is added, so the activation in open() comes after all
        // the references below have been filled in.
        root.setActive(false);
        menu = &root.addComponent<MainMenuController>();
        menu->privacyPolicy = closed("Privacy Policy");
        menu->leaveToReadPrivacyPolicy = closed("Leave To Read");
        menu->topBarBlack = closed("Top Bar");
        menu->bottomBar = closed("Bottom Bar");
        menu->HutEnvironment = closed("Hut");
        menu->_mainMenuSkyBox = engine::Material::create("menu sky");
        menu->_liveMenuCamera = closed("Live Menu Camera");
        menu->flythroughManager = closed("Flythrough");
        // Left active, unlike the panels: the live menu has to switch it off, and a return from a
        // mission has to leave it on.
        menu->gunselectionCamera = make("Gun Selection Camera");
        auto& click = make("Click").addComponent<engine::AudioSource>();
        click.clip = engine::AudioClip::create("click", 0.1f);
        // Keeps the play count at the clicks the menu itself makes; a play on activation would be
        // counted by clicks() too.
        click.playOnAwake = false;
        menu->clickSound = click;
        menu->packagesPanel = closed("Packages");
        menu->morePanel = closed("More");
        menu->guns = closed("Guns");
        menu->store = closed("Gun Store");
        menu->btnSound = make("Sound Toggle").addComponent<engine::Toggle>();
        menu->ExitPanel = closed("Exit Panel");
        menu->coinsText = make("Coins").addComponent<engine::Text>();
    }
    GameObject& closed(std::string name) {
        GameObject& object = make(std::move(name));
        object.setActive(false);
        return object;
    }
    // Can be called again after the menu's object has been deactivated, which stands for a
    // reopening of the same menu. The frame lets the start and the first update run.
    void open() {
        menu->gameObject().setActive(true);
        runFrames(1);
    }
    int clicks() { return menu->clickSound->playCount(); }
    static bool active(const engine::Ref<GameObject>& object) { return object->activeSelf(); }
    bool liveMenuOn() {
        return active(menu->_liveMenuCamera) && active(menu->flythroughManager) && active(menu->HutEnvironment);
    }
    // Not the opposite of liveMenuOn(): if just one or two of the three objects are active, both
    // return false, so a half-switched live menu fails either check.
    bool liveMenuOff() {
        return !active(menu->_liveMenuCamera) && !active(menu->flythroughManager) && !active(menu->HutEnvironment);
    }

    // Set by build(). A test that reopens the scene must call build() again before it uses the
    // menu.
    MainMenuController* menu = nullptr;
};

TEST_F(MainMenuTest, TheVeryFirstStartTurnsTheSoundOnOnce) {
    // Starting from silence, the final volume of 1 can only come from the menu.
    engine::AudioListener::setVolume(0);
    open();
    EXPECT_EQ(Prefs::getInt("Sound"), 1);
    EXPECT_EQ(Prefs::getInt("First"), 1);
    EXPECT_TRUE(menu->btnSound->isOn());
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(MainMenuTest, LaterStartsLeaveTheSoundChoiceAlone) {
    // First = 1 marks the first start as done. The stored Sound = 0 must then survive, where a
    // first start would have written 1.
    Prefs::setInt("First", 1);
    Prefs::setInt("Sound", 0);
    engine::AudioListener::setVolume(0);
    open();
    EXPECT_EQ(Prefs::getInt("Sound"), 0);
    EXPECT_FALSE(menu->btnSound->isOn());
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
}

TEST_F(MainMenuTest, TheStartOffersTheSkipButtonAndShowsTheBalance) {
    Prefs::setInt("Coins", 1040);
    open();
    EXPECT_EQ(Prefs::getInt("skip"), 1);
    EXPECT_EQ(menu->coinsText->text, "1040");
}

TEST_F(MainMenuTest, SoundOffIsSilentAndSoundOnClicksAtFullVolume) {
    open();
    // The toggle is set before the handler is called, so the handler finds the new state, as it
    // would after a tap.
    menu->btnSound->setIsOn(false);
    menu->ToggleSound();
    EXPECT_EQ(Prefs::getInt("Sound"), 0);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(clicks(), 0);

    menu->btnSound->setIsOn(true);
    menu->ToggleSound();
    EXPECT_EQ(Prefs::getInt("Sound"), 1);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(clicks(), 1);
    // The click has to be heard at full volume although the sound was off a moment earlier.
    EXPECT_FLOAT_EQ(menu->clickSound->effectiveVolume(), 1.0f);
}

TEST_F(MainMenuTest, TheLiveMenuComesUpOnlyWhenNotBackFromAMission) {
    // 0 means the menu is not entered from a mission; 1 and 2 must both keep the live menu away.
    for (int afterLevelComplete : {0, 1, 2}) {
        SCOPED_TRACE(afterLevelComplete);
        app.scenes().openNow("test");
        // Render settings outlive the menu, so the fog from the round with 0 could otherwise still
        // be there in the rounds with 1 and 2, which expect the defaults.
        RenderSettings::current() = RenderSettings{};
        build();
        // Stored before open(), because the menu decides on the live menu while it is being
        // opened.
        Prefs::setInt("AfterLevelComplete", afterLevelComplete);
        open();
        const RenderSettings& look = RenderSettings::current();
        if (afterLevelComplete == 0) {
            EXPECT_TRUE(liveMenuOn());
            EXPECT_FALSE(active(menu->gunselectionCamera));
            EXPECT_TRUE(look.fog);
            EXPECT_EQ(look.skybox, menu->_mainMenuSkyBox);
        } else {
            EXPECT_TRUE(liveMenuOff());
            EXPECT_TRUE(active(menu->gunselectionCamera));
            // A freshly constructed object supplies the default values, so the test need not
            // repeat them.
            const RenderSettings untouched;
            EXPECT_EQ(look.fog, untouched.fog);
            EXPECT_EQ(look.fogDensity, untouched.fogDensity);
            EXPECT_EQ(look.fogColor, untouched.fogColor);
            EXPECT_EQ(look.ambientSkyColor, untouched.ambientSkyColor);
            EXPECT_EQ(look.skybox, nullptr);
        }
    }
}

TEST_F(MainMenuTest, TheLiveMenuLookIsThickGreenGreyFogUnderAWarmSky) {
    // Called on the inactive menu without open(), so the look checked below comes from this method
    // alone.
    menu->LiveMenuSettings();
    const RenderSettings& look = RenderSettings::current();
    EXPECT_TRUE(look.fog);
    EXPECT_EQ(look.fogMode, engine::FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(look.fogDensity, 0.013f);
    const engine::Color fog{94 / 255.0f, 122 / 255.0f, 101 / 255.0f, 1.0f};  // 0x5E, 0x7A, 0x65, 0xFF
    EXPECT_NEAR(look.fogColor.r, fog.r, 1e-6);
    EXPECT_NEAR(look.fogColor.g, fog.g, 1e-6);
    EXPECT_NEAR(look.fogColor.b, fog.b, 1e-6);
    EXPECT_NEAR(look.fogColor.a, fog.a, 1e-6);
    // An exact comparison is possible here because newCol must hold the very colour that was given
    // to the fog.
    EXPECT_EQ(menu->newCol, look.fogColor);
    EXPECT_EQ(look.skybox, menu->_mainMenuSkyBox);
    EXPECT_EQ(look.ambientSkyColor, (engine::Color{0.9338f, 0.8165f, 0.6591f, 1.0f}));
}

TEST_F(MainMenuTest, TheBarsComeUpAtEveryOpeningUntilTheTrainingIsDone) {
    open();
    EXPECT_TRUE(active(menu->topBarBlack));
    EXPECT_TRUE(active(menu->bottomBar));
    // The bars are switched off by hand, so finding them on again shows that the second opening
    // raised them and that it is not tied to the first start.
    menu->topBarBlack->setActive(false);
    menu->bottomBar->setActive(false);
    menu->gameObject().setActive(false);
    open();
    EXPECT_TRUE(active(menu->topBarBlack));
    EXPECT_TRUE(active(menu->bottomBar));

    // Training done: the menu leaves them as they are, off or on.
    Prefs::setInt("tutorial", 1);
    // Only the top bar is switched off; the bottom bar is still on from the last opening. One
    // reopening therefore covers both states the menu must leave alone.
    menu->topBarBlack->setActive(false);
    menu->gameObject().setActive(false);
    open();
    EXPECT_FALSE(active(menu->topBarBlack));
    EXPECT_TRUE(active(menu->bottomBar));
}

TEST_F(MainMenuTest, PlayOpensTheGunStoreAndComingBackBringsTheLiveMenuBack) {
    open();
    menu->Play();
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(active(menu->guns));
    EXPECT_TRUE(active(menu->gunselectionCamera));
    EXPECT_TRUE(liveMenuOff());
    EXPECT_TRUE(active(menu->store));
    // Play ends by hiding the menu's own object, which is why the way back is an activation.
    EXPECT_FALSE(menu->gameObject().activeSelf());

    // The gun store's way back activates the menu's object.
    RenderSettings::current().fog = false;
    // No frame runs before the checks, so the live menu has to return during the activation
    // itself.
    menu->gameObject().setActive(true);
    EXPECT_TRUE(liveMenuOn());
    EXPECT_FALSE(active(menu->gunselectionCamera));
    EXPECT_TRUE(RenderSettings::current().fog);
}

TEST_F(MainMenuTest, HoldingZWipesEveryStoredSettingEachFrame) {
    open();
    Prefs::setInt("Coins", 500);
    Prefs::setString("Mode", "Desert");
    app.input().press(engine::Key::Z);
    // Three frames with the key held mean three wipes and three log lines. The settings must also
    // be empty at the end, so the menu may not write anything back in between.
    runFrames(3);
    EXPECT_TRUE(app.settings().entries().empty());
    EXPECT_EQ(log().count("Deleted all user pref.."), 3);

    app.input().release(engine::Key::Z);
    runFrames(2);
    // Stored after the release and followed by two more frames, so a wipe that went on would
    // remove it.
    Prefs::setInt("Coins", 7);
    runFrames(2);
    EXPECT_EQ(Prefs::getInt("Coins"), 7);
    EXPECT_EQ(log().count("Deleted all user pref.."), 3);
}

TEST_F(MainMenuTest, AfterTheWipeTheNextMenuStartsLikeAFirstStart) {
    open();
    // The opposite of what a first start writes, so the 1 found at the end cannot be a leftover.
    Prefs::setInt("Sound", 0);
    app.input().press(engine::Key::Z);
    runFrames(1);
    app.input().release(engine::Key::Z);
    runFrames(1);
    // The menu that is still open must not store the mark again; otherwise the next menu would
    // take itself for a later start.
    EXPECT_FALSE(Prefs::hasKey("First"));

    app.scenes().openNow("test");
    build();
    open();
    EXPECT_EQ(Prefs::getInt("First"), 1);
    EXPECT_EQ(Prefs::getInt("Sound"), 1);
    EXPECT_TRUE(menu->btnSound->isOn());
}

TEST_F(MainMenuTest, EachButtonClicksOpensAndShowsWhatItShould) {
    // RateUs, customAd and readPrivacyPolicy open these configured addresses, while MoreLink gets
    // its address as an argument. The test stops here if a key is refused, as the cases below
    // depend on them.
    ASSERT_TRUE(app.application().configuration().set("privacyPolicyAddress", "https://policy.test/p"));
    ASSERT_TRUE(app.application().configuration().set("rateUsAddress", "https://store.test/rate"));
    ASSERT_TRUE(app.application().configuration().set("crossPromotionAddress", "https://store.test/sister"));
    using Panels = std::map<std::string, bool>;
    const struct {
        std::string name;
        std::function<void(MainMenuController&)> press;
        // Panels that are on before the press, by their short names; a name set to false or left
        // out is off.
        Panels before;
        int clicks;
        std::string address;  // "" when none is opened
        // Panels named here must end in the given state, and the others must stay as they were.
        // For RateUs, exit goes from on to off and the other four stay off.
        Panels after;
    } cases[] = {
        {"Exit", [](auto& m) { m.Exit(); }, {}, 1, "", {{"exit", true}}},
        {"ExitNo", [](auto& m) { m.ExitNo(); }, {{"exit", true}}, 1, "", {{"exit", false}}},
        {"RateUs", [](auto& m) { m.RateUs(); }, {{"exit", true}}, 0, "https://store.test/rate", {{"exit", false}}},
        {"Rate", [](auto& m) { m.Rate(); }, {}, 1, "", {}},
        {"More", [](auto& m) { m.More(); }, {}, 1, "", {{"more", true}, {"policy", true}}},
        {"morePanelActive", [](auto& m) { m.morePanelActive(); }, {}, 1, "", {{"more", true}, {"policy", true}}},
        {"crossMorePanel", [](auto& m) { m.crossMorePanel(); }, {{"more", true}, {"leave", true}, {"policy", true}}, 1,
         "", {{"more", false}, {"leave", false}, {"policy", false}}},
        {"MoreLink", [](auto& m) { m.MoreLink("https://store.test/other-game"); }, {}, 1,
         "https://store.test/other-game", {}},
        {"customAd", [](auto& m) { m.customAd(); }, {}, 0, "https://store.test/sister", {}},
        {"openInWebBrowser", [](auto& m) { m.openInWebBrowser(); }, {{"more", true}, {"policy", true}}, 0, "",
         {{"leave", true}, {"more", false}, {"policy", false}}},
        {"readPrivacyPolicy", [](auto& m) { m.readPrivacyPolicy(); }, {{"leave", true}, {"policy", true}}, 0,
         "https://policy.test/p", {{"leave", false}, {"policy", false}}},
        {"notWanToReadPolicy", [](auto& m) { m.notWanToReadPolicy(); }, {{"leave", true}, {"policy", true}}, 0, "",
         {{"leave", false}, {"policy", true}}},
        {"packagePanel", [](auto& m) { m.packagePanel(); }, {}, 1, "", {{"packages", true}}},
        {"crossPackagesPanel", [](auto& m) { m.crossPackagesPanel(); }, {{"packages", true}}, 1, "",
         {{"packages", false}}},
        {"freeCoins", [](auto& m) { m.freeCoins(); }, {}, 1, "", {}},
        {"buttonClick", [](auto& m) { m.buttonClick(); }, {}, 1, "", {}},
    };
    open();
    // The short names used in the table lead to the menu's own references, so a case can set and
    // check a panel by name.
    const std::map<std::string, engine::Ref<GameObject>*> panels = {
        {"exit", &menu->ExitPanel}, {"more", &menu->morePanel}, {"policy", &menu->privacyPolicy},
        {"leave", &menu->leaveToReadPrivacyPolicy}, {"packages", &menu->packagesPanel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets all five panels for each case, so what the previous button opened or closed does
        // not carry over.
        for (const auto& [name, panel] : panels) (*panel)->setActive(c.before.contains(name) && c.before.at(name));
        // The play count and the list of opened addresses grow through the whole table, so each
        // case is judged by the difference it makes.
        const int clicksBefore = clicks();
        const std::size_t opened = app.application().openedAddresses().size();
        c.press(*menu);
        EXPECT_EQ(clicks() - clicksBefore, c.clicks);
        const auto& addresses = app.application().openedAddresses();
        if (c.address.empty()) {
            EXPECT_EQ(addresses.size(), opened);
        } else {
            // Must stop the test on failure, since back() on an empty list is undefined.
            ASSERT_EQ(addresses.size(), opened + 1);
            EXPECT_EQ(addresses.back(), c.address);
        }
        for (const auto& [name, panel] : panels) {
            // The state in after wins, then the one in before, then off. For openInWebBrowser,
            // leave must be on and more and policy off, while exit and packages appear in neither
            // list and must be off.
            const bool expected = c.after.contains(name) ? c.after.at(name) : c.before.contains(name) && c.before.at(name);
            EXPECT_EQ((*panel)->activeSelf(), expected) << name;
        }
        // Exit opens the question and ExitNo closes it; neither these nor the other buttons in the
        // table may ask the application to quit.
        EXPECT_FALSE(app.application().quitRequested());
    }
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(MainMenuTest, ExitYesClicksThenQuits) {
    open();
    menu->ExitYes();
    EXPECT_EQ(clicks(), 1);
    // No frame has run since the press, so the click is still playing when the quit request is
    // checked.
    EXPECT_TRUE(menu->clickSound->isPlaying());
    EXPECT_TRUE(app.application().quitRequested());
}

}  // namespace
