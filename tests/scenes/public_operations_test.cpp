/*
 * Calls component operations through script lines and checks their effect with expect lines. Each
 * case first arranges its objects, then runs its lines, and must leave no output. One script run,
 * output stream and tally serve all the cases, so the loop empties the output and the world
 * between them, while the passed count grows to a total that is checked at the end.
 */
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_run.h"
#include "app/script/script_runner.h"
#include "damage/damage_overlay.h"
#include "engine/render/camera.h"
#include "gameplay/dialog_boxes.h"
#include "gameplay/training_target.h"
#include "missions/sentry_health.h"
#include "scenes/component_index.h"
#include "tests/support/app_fixture.h"
#include "utilities/camera_switcher.h"
#include "utilities/field_accessor.h"
#include "utilities/int_health_accessor.h"
#include "utilities/quit_button.h"

namespace {

// The game's operations called by name, as a button, an animation event or a scenario calls them.
class PublicOperations : public AppTest {
protected:
    bool run(const std::string& lines) {
        std::istringstream text(lines);
        return commando::runScriptLines(script, text);
    }

    std::ostringstream out;
    commando::ScriptTally tally;
    // Declared after out and tally because members are made in order of declaration and this one
    // is handed both.
    commando::ScriptRun script{app, commando::componentIndex(), "t.scenario", out, tally};
};

TEST_F(PublicOperations, CalledByNameTheyDoTheirWork) {
    struct Case {
        const char* name;
        // Called in the loop and not while the table is built, so a case's objects exist only
        // during that case.
        std::function<void()> arrange;
        std::string lines;  // calls, then what they did
    };
    const std::vector<Case> cases = {
        {"an integer", [this] { make("enemy").addComponent<commando::EnemyHealth>().Health = 100; },
         "call EnemyHealth.GetDamage 30\ncall EnemyHealth.GetDamage 5\nexpect EnemyHealth.Health 65\n"},
        {"a float", [this] { make("crate").addComponent<commando::BreakableObject>().hitPoints = 10; },
         "call BreakableObject.ApplyDamage 2.5\nexpect BreakableObject.hitPoints 7.5\n"},
        {"a text",
         [this] {
             make("enemy").addComponent<commando::EnemyHealth>().Health = 100;
             // The path names a component and its field; the quoted text 55 has to arrive there as
             // a number.
             make("accessor").addComponent<commando::FieldAccessor>().fieldPath = "EnemyHealth.Health";
         },
         "call FieldAccessor.SetValue \"55\"\nexpect EnemyHealth.Health 55\n"},
        {"an integer through a derived accessor",
         [this] {
             make("enemy").addComponent<commando::EnemyHealth>().Health = 100;
             // No path is set here: the case expects the derived accessor to have the path to
             // EnemyHealth.Health itself.
             make("accessor").addComponent<commando::IntHealthAccessor>();
         },
         "call IntHealthAccessor.SetHealth 40\nexpect EnemyHealth.Health 40\nexpect IntHealthAccessor.fieldPath \"EnemyHealth.Health\"\n"},
        {"a dialog by its index",
         [this] {
             auto& menus = make("menus").addComponent<commando::menuManager1>();
             menus.Hud = make("hud");
             engine::GameObject& pause = make("pause");
             engine::GameObject& help = make("help");
             // Starts hidden, so finding it active after the call proves that index 1 opened it.
             help.setActive(false);
             menus.MenuList = {pause, help};
         },
         "call menuManager1.LoadDialogBox 1\nexpect menuManager1.MenuList[1].active true\nexpect menuManager1.Hud.active false\n"},
        {"the next camera",
         [this] {
             auto& change = make("cameras").addComponent<commando::CameraIndexChange>();
             change.cameras = {make("camera a").addComponent<engine::Camera>(), make("camera b").addComponent<engine::Camera>()};
         },
         "call CameraIndexChange.changeCamera\nexpect CameraIndexChange.currentCameraIndex 1\n"},
        {"a class-wide operation", [this] { make("overlay").addComponent<commando::UIDamage>(); },
         "call UIDamage.SetMinScreenAlpha 0.25\nexpect UIDamage.minAlpha 0.25\n"},
        {"no parameter", [this] { make("quit button").addComponent<commando::closedemo>(); }, "call closedemo.CloseDemo\n"},
    };
    for (const Case& c : cases) {
        c.arrange();
        out.str("");
        EXPECT_TRUE(run(c.lines)) << c.name << ": " << out.str();
        EXPECT_EQ(out.str(), "") << c.name;
        // Script lines find a component by its type name, so an EnemyHealth left from one case
        // could answer for the next. The frame that follows lets the removal finish.
        for (const auto& object : app.world().objects()) app.world().destroy(*object);
        runFrames(1);
    }
    EXPECT_TRUE(app.application().quitRequested()) << "closedemo.CloseDemo quits";
    EXPECT_EQ(tally.failed, 0);
    // Only expect lines count, not calls: one each for the integer, float, text, camera and
    // class-wide cases, and two each for the derived accessor and the dialog, make 9.
    EXPECT_EQ(tally.passed, 9);
}

}  // namespace
