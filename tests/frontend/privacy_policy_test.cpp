/*
 * Checks the privacy gate of the start-up scene: it shows its background, asks the scene loader
 * for "Store", and handles the accept, OK and read-policy buttons. The fixture builds the gate
 * without running a frame, so a test can call the button handlers before the gate's own start or
 * run frames first. Both the start and Ok() request the menu scene through the same loader, which
 * takes one request at a time. The acceptance is written to the stored settings by Ok(), not by
 * Accept().
 */
#include "frontend/privacy_policy.h"

#include <optional>
#include <string>

#include "engine/services/stored_settings.h"
#include "engine/ui/button.h"
#include "frontend/pulsing_highlight.h"
#include "kit/scene_loader/scene_loader.h"
#include "tests/support/app_fixture.h"

using commando::flasher;
using commando::PrivacyPolicy;
using engine::GameObject;
using engine::Prefs;

namespace {

// The start-up scene: the gate, its background and policy panel, and the scene loader, with the
// menu scene "Store" in the build.
class PrivacyPolicyTest : public AppTest {
protected:
    PrivacyPolicyTest() {
        app.scenes().add("Store", 1, [](engine::Scene& scene) { scene.createObject("Menu"); });
        build();
    }

    // Makes the loader optional so that a test can have a scene without one. The call replaces
    // gate, which must not be used after its scene is left until build() has run again.
    void build(bool withLoader = true) {
        if (withLoader) make("Scene Loader").addComponent<kit::SceneLoader>();
        gate = &make("Privacy Policy").addComponent<PrivacyPolicy>();
        GameObject& background = make("Background");
        background.setActive(false);
        gate->bgs = background;
        gate->acceptButton = button("Accept", true);
        // OK starts as the opposite of Accept: not pressable, not pulsing and hidden. Each change
        // Accept() makes is then visible.
        gate->okButton = button("OK", false);
        gate->okButton->setActive(false);
    }
    GameObject& button(std::string name, bool pressable) {
        GameObject& object = make(std::move(name));
        object.addComponent<engine::Button>().interactable = pressable;
        object.addComponent<flasher>().setEnabled(pressable);
        return object;
    }
    static bool pressable(const engine::Ref<GameObject>& object) {
        return object->getComponent<engine::Button>()->interactable;
    }
    static bool pulsing(const engine::Ref<GameObject>& object) { return object->getComponent<flasher>()->enabled(); }
    // Counts the entries in the scene history, because the active scene's name alone would not
    // reveal a second load of the same scene.
    int storeLoads() {
        int loads = 0;
        for (const std::string& scene : app.scenes().history()) loads += scene == "Store";
        return loads;
    }

    PrivacyPolicy* gate = nullptr;
};

TEST_F(PrivacyPolicyTest, EveryStartShowsTheBackgroundAndLoadsTheMenuScene) {
    // The round without a stored answer has to run first, since the settings carry over into the
    // second.
    for (std::optional<int> accepted : {std::optional<int>(), std::optional<int>(1)}) {
        SCOPED_TRACE(accepted ? "accepted before" : "first start");
        if (accepted) Prefs::setInt("privacypolicy", *accepted);
        runFrames(1);
        EXPECT_TRUE(gate->bgs->activeSelf());
        auto* loader = engine::findObjectOfType<kit::SceneLoader>();
        ASSERT_NE(loader, nullptr);
        // One frame is enough for the request but not for the load, so the loader can still be
        // seen at work.
        EXPECT_TRUE(loader->loading());
        EXPECT_EQ(loader->sceneName(), "Store");
        runFrames(5);
        EXPECT_EQ(app.scenes().active().name(), "Store");
        // Starting writes no answer: the first round still reads the default 0 although the menu
        // has loaded.
        EXPECT_EQ(Prefs::getInt("privacypolicy"), accepted.value_or(0));
        EXPECT_TRUE(errorLines().empty());
        // A fresh start-up scene for the next round.
        app.scenes().openNow("test");
        build();
    }
    EXPECT_EQ(storeLoads(), 2);
}

TEST_F(PrivacyPolicyTest, AcceptMovesThePressAndThePulseFromAcceptToOk) {
    gate->Accept();
    EXPECT_TRUE(gate->okButton->activeSelf());
    EXPECT_FALSE(pressable(gate->acceptButton));
    EXPECT_FALSE(pulsing(gate->acceptButton));
    EXPECT_TRUE(pressable(gate->okButton));
    EXPECT_TRUE(pulsing(gate->okButton));
    // Pressing Accept is not yet the acceptance; the key appears when OK is pressed.
    EXPECT_EQ(Prefs::hasKey("privacypolicy"), false);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrivacyPolicyTest, OkRemembersTheAcceptanceAndAsksForTheMenuScene) {
    // Confirmed before the gate's own start: OK's request is the one that loads, the start's is
    // turned away by the loader already at work, and the menu scene loads once.
    gate->Accept();
    gate->Ok();
    EXPECT_EQ(Prefs::getInt("privacypolicy"), 1);
    auto* loader = engine::findObjectOfType<kit::SceneLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->loading());
    EXPECT_EQ(loader->sceneName(), "Store");
    runFrames(6);
    EXPECT_TRUE(logged("Scene loader: already loading Store, request for Store ignored"));
    EXPECT_EQ(app.scenes().active().name(), "Store");
    EXPECT_EQ(storeLoads(), 1);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrivacyPolicyTest, ReadingThePolicyOpensTheConfiguredAddressAndNothingElse) {
    // Set before the button is pressed and asserted, since the test relies on this address being
    // the one that opens.
    ASSERT_TRUE(app.application().configuration().set("privacyPolicyAddress", "https://policy.test/read-me"));
    runFrames(1);
    // The state is compared with what it was before, so the test does not depend on whether the
    // gate's start shows OK.
    const bool okShown = gate->okButton->activeSelf();
    gate->readPrivacyPolicy();
    EXPECT_EQ(app.application().openedAddresses(), std::vector<std::string>{"https://policy.test/read-me"});
    EXPECT_EQ(gate->okButton->activeSelf(), okShown);
    EXPECT_FALSE(Prefs::hasKey("privacypolicy"));
}

TEST_F(PrivacyPolicyTest, WithoutASceneLoaderTheGateSaysSoAndGoesOn) {
    // Leaves the scene that the constructor filled, because that one has a loader.
    app.scenes().openNow("test");
    build(false);
    runFrames(2);
    EXPECT_TRUE(gate->bgs->activeSelf());
    // Exactly one line after two frames: the missing loader is reported once and not on each
    // frame.
    EXPECT_EQ(errorLines(), std::vector<std::string>{"There is no active scene loader in the loaded scenes"});
    runFrames(5);
    EXPECT_EQ(app.scenes().active().name(), "test");
}

}  // namespace
