/*
 * Checks three HUD pieces by running game time and reading the text, stored values and active
 * flags they leave: the grenade counter, the points pop-ups and the kill marker. The counter and
 * the pop-ups are built on inactive objects and switched on once their references are set, since
 * activation is what makes them load or start counting. The kill marker test instead opens the
 * full mission scene, because its effect appears on an object held by the scene controller.
 */
#include <string>
#include <vector>

#include "engine/services/stored_settings.h"
#include "engine/ui/text.h"
#include "gameplay/grenade_counter.h"
#include "gameplay/head_shot_points_popup.h"
#include "gameplay/kill_marker_event.h"
#include "gameplay/kill_points_popup.h"
#include "kit/shooter/weapon.h"
#include "tests/gameplay/mission_fixture.h"

namespace {

using engine::Prefs;

class HudCountersTest : public MissionTest {};

TEST_F(HudCountersTest, TheGrenadeCounterLoadsTheStoreAndWritesItBackOnEveryChange) {
    Prefs::setInt("GernadeAmmo", 2);
    engine::GameObject& grenades = make("grenades");
    kit::Weapon& weapon = grenades.addComponent<kit::Weapon>();
    // The 9 differs from the stored 2, so finding 2 right after activation shows the store wins
    // over the weapon, with no frame needed.
    weapon.ammo = 9;
    engine::GameObject& counter = make("grenade counter");
    counter.setActive(false);
    auto& text = counter.addComponent<engine::Text>();
    auto& hud = counter.addComponent<commando::GrenadeText>();
    hud.granadeAmmo = weapon;
    counter.setActive(true);
    EXPECT_EQ(weapon.ammo, 2);
    // This baseline cancels log entries made during loading, leaving the writes of the next three
    // frames.
    const int writes = log().count("2");
    runFrames(3);
    EXPECT_EQ(text.text, "2");
    EXPECT_EQ(log().count("2") - writes, 1) << "written once while the ammunition stays";

    weapon.ammo = 0;  // the last grenade thrown
    runFrames(1);
    EXPECT_EQ(text.text, "0");
    EXPECT_EQ(Prefs::getInt("GernadeAmmo"), 0);

    // With showMags off the text keeps its old "0", yet the store still follows the weapon to 4.
    hud.showMags = false;
    weapon.ammo = 4;
    runFrames(1);
    EXPECT_EQ(text.text, "0");
    EXPECT_EQ(Prefs::getInt("GernadeAmmo"), 4);
}

TEST_F(HudCountersTest, ThePointsPopUpsCountUpAndHideThemselves) {
    struct Case {
        bool headShot;
        float atMostFor10;  // seconds of game time by which "+10" shows
        const char* end;
        float hiddenAfter;
    };
    for (const Case& c : std::vector<Case>{{false, 0.6f, "+10", 1.2f}, {true, 0.3f, "+20", 1.3f}}) {
        engine::GameObject& popUp = make(c.headShot ? "head shot points" : "kill points");
        popUp.setActive(false);
        auto& text = popUp.addComponent<engine::Text>();
        commando::PointsCount& count = c.headShot ? popUp.addComponent<commando::HeadShootPointsCountAnimation>()
                                                  : popUp.addComponent<commando::PointsCount>();
        count.points = text;
        // The second round shows that reactivating restarts the count at "+1".
        for (int shown = 0; shown < 2; ++shown) {
            popUp.setActive(true);
            EXPECT_EQ(text.text, "+1");
            runSeconds(c.atMostFor10);
            EXPECT_GE(std::stoi(text.text.substr(1)), 10);
            runSeconds(0.62f - c.atMostFor10);
            EXPECT_EQ(text.text, c.end);
            // Brackets the hiding time by 0.05 s: for 1.2 the pop-up is still up at 1.15 and gone
            // at 1.25.
            runSeconds(c.hiddenAfter - 0.62f - 0.05f);
            EXPECT_TRUE(popUp.activeSelf());
            runSeconds(0.1f);
            EXPECT_FALSE(popUp.activeSelf()) << "hidden after " << c.hiddenAfter;
        }
    }
}

TEST_F(HudCountersTest, TheHeadShotPopUpReachesTenAtNineNineteenthsOfItsCount) {
    engine::GameObject& popUp = make("head shot points");
    popUp.setActive(false);
    auto& text = popUp.addComponent<engine::Text>();
    popUp.addComponent<commando::HeadShootPointsCountAnimation>().points = text;
    popUp.setActive(true);
    // Counting from 1 to 20, the value is 1 + 19 * lerp: about 8.9 here and 10.5 after the next
    // step.
    runSeconds(0.25f);  // lerp 15/36 < 9/19
    EXPECT_LT(std::stoi(text.text.substr(1)), 10);
    runSeconds(0.05f);  // lerp 0.5 > 9/19
    EXPECT_GE(std::stoi(text.text.substr(1)), 10);
}

TEST_F(HudCountersTest, TheKillMarkerAnimationStartsTheControllersMarker) {
    Prefs::setInt("tutorial", 1);
    open();
    runFrames(1);
    // The flag is static, so it is set without a manager object; the animation must also clear it.
    commando::gameManager::IsHeadshot = true;
    engine::GameObject& marker = make("marker");
    marker.addComponent<commando::deathAnimationSkullImage>().AnimateSkullAnimation();
    runSeconds(0.15f);
    EXPECT_TRUE(active("head shot skull"));
    EXPECT_FALSE(commando::gameManager::IsHeadshot);
}

}  // namespace
