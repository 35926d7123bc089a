#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

#include "app/script/script_run.h"
#include "app/script/script_runner.h"
#include "app/window/window_session.h"
#include "damage/damage_overlay.h"
#include "engine/run/app.h"
#include "scenes/build_scenes.h"
#include "scenes/component_index.h"
#include "tests/support/xvfb_display.h"
#include "tests/window/png_reader.h"

namespace {

using commando::UIDamage;
using commando::window::WindowSession;

// A mission fight in a window under Xvfb: a guard ahead and to the right hurts the player, and the
// damage overlay's arrow shows where, once: the window draws no arrow of its own beside it.
class DamageArrows : public ::testing::Test {
protected:
    void SetUp() override { commando::addBuildScenes(app.scenes(), app.configuration()); }

    // Runs scenario lines; whether they all ran and every check in them passed.
    bool run(const std::string& lines) {
        std::istringstream text(lines);
        return commando::runScriptLines(script, text) && tally.failed == 0;
    }
    // Share of the samples on a small square about the point that show the arrows' red.
    static float arrowRed(const Picture& shot, engine::Vector2 at) {
        int red = 0, all = 0;
        for (int y = -4; y <= 4; y += 2)
            for (int x = -4; x <= 4; x += 2) {
                const Picture::Pixel p = shot.at(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
                red += p.r > 190 && p.g < 90 && p.b < 90 ? 1 : 0;
                ++all;
            }
        return static_cast<float>(red) / static_cast<float>(all);
    }
    // The middle of an arrow turned by that many degrees (0 up, 90 left), as the window draws it:
    // between 0.24 and 0.3 of the canvas height out from the middle.
    static engine::Vector2 arrowAt(float degrees) {
        const float turn = degrees * std::numbers::pi_v<float> / 180.0f;
        return {640 - std::sin(turn) * 720 * 0.265f, 360 - std::cos(turn) * 720 * 0.265f};
    }

    XvfbDisplay display;
    engine::App app;
    std::ostringstream report;
    commando::ScriptTally tally;
    commando::ScriptRun script{app, commando::componentIndex(), "damage arrows", report, tally};
};

TEST_F(DamageArrows, AGuardsHitInAMissionShowsOneArrowTowardsTheGuard) {
    REQUIRE_XVFB(display);
    std::string whyNot;
    auto session = WindowSession::open(1280, 720, false, whyNot);
    ASSERT_TRUE(session) << whyNot;
    // A guard ahead on the left, alone (its neighbours and the guards in the trees off), hears a shot
    // and fires: the overlay turns its arrow by (1 - cos a) x 90, short of the guard's true bearing a.
    ASSERT_TRUE(run("pref set tutorial 1\npref set LevelNumber 0\npref set skip 1\npref set EquipeItem 0\n"
                    "load \"hut testing\"\nframes 1\ncall gameManager.skipCutscene\nframes 1\n"
                    "call gameManager.okGotItInstructions\nwait 0.5\n"
                    "expect PlayerRig.transform.forward \"(0, 0, 1)\"\n"
                    "set EnemyCharacter@\"Props 0/Battlefield/Guard 0\".active false\n"
                    "set EnemyCharacter@\"Props 0/Battlefield/Guard 1\".active false\n"
                    "set EnemyCharacter@\"Props 0/Battlefield/Guard 10\".active false\n"
                    "set EnemyCharacter@\"Props 0/Battlefield/Guard 11\".active false\n"
                    "set EnemyCharacter@\"Props 0/Battlefield/Guard 12\".active false\n"
                    "move PlayerRig {EnemyCharacter@\"Props 0/Battlefield/Guard 3\".transform.position} + 8 1 -12\n"
                    "key tap Fire\nuntil UIDamageIndicator.exists true 15\n"))
        << report.str();
    ASSERT_EQ(UIDamage::mList.size(), 1u);
    const commando::UIDamageIndicator& indicator = *UIDamage::mList[0];
    const float turn = indicator.rotationOffset;
    const engine::Vector3 to = indicator.attackDirection - indicator.target->transform().position();
    const float bearing = std::atan2(to.x, to.z) * 180 / std::numbers::pi_v<float>;  // clockwise from ahead
    ASSERT_GT(turn, 5.0f) << "the guard is on the left";
    ASSERT_GT(-bearing - turn, 10.0f) << "the true bearing is further round than the overlay's turn";
    session->draw(app, 1.0f / 60.0f);
    session->present();
    session->draw(app, 0);
    Picture shot;
    shot.rgba = session->readPixels(shot.width, shot.height);
    ASSERT_EQ(shot.width, 1280);
    EXPECT_GT(arrowRed(shot, arrowAt(turn)), 0.8f) << "the overlay's arrow, at its turn";
    EXPECT_LT(arrowRed(shot, arrowAt(-bearing)), 0.2f) << "no second arrow at the guard's true bearing";
    EXPECT_LT(arrowRed(shot, arrowAt(0)), 0.2f) << "nothing straight up";
}

}  // namespace
