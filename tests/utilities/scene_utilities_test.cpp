/*
 * Drives small scene components through simulated keys, pointer moves, frames and physics steps:
 * camera switching, screenshots, an orbiting camera, a time scale slider, reload and quit, and a
 * trigger that enables another collider. Tests make their objects first and then run a frame, so
 * that the components have started before input arrives. Results are read from the log, from
 * object state or from files in a temporary folder.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/immediate_gui.h"
#include "tests/support/app_fixture.h"
#include "tests/support/temporary_folder.h"
#include "utilities/camera_switcher.h"
#include "utilities/quit_button.h"
#include "utilities/trigger_switch.h"
#include "utilities/orbit_camera.h"
#include "utilities/time_scale_slider.h"
#include "utilities/reload_button.h"
#include "utilities/take_screenshot.h"

using engine::GameObject;
using engine::Key;
using engine::Vector3;

namespace {

class SceneUtilitiesTest : public AppTest {
protected:
    // A tap is down for one frame and up in the next, so after two frames no key is left held and
    // the following tap counts as a new press.
    void tap(Key key) {
        app.input().tap(key);
        runFrames(2);
    }
    // Matches by prefix because the rest of the line varies, such as a camera's name. It counts
    // over the whole log since it was last cleared.
    int linesStartingWith(std::string_view start) {
        int count = 0;
        for (const auto& line : log().lines()) count += line.text.starts_with(start) ? 1 : 0;
        return count;
    }
};

TEST_F(SceneUtilitiesTest, TheCameraSwitcherCyclesThroughItsCamerasWithTwoLinesPerSwitch) {
    GameObject& holder = make("Cameras");
    auto& switcher = holder.addComponent<commando::CameraIndexChange>();
    std::vector<GameObject*> objects;
    for (const char* name : {"Front", "Side", "Top"}) {
        GameObject& camera = make(name);
        // The order of this list is the order of the cycle: Front, Side, Top.
        switcher.cameras.emplace_back(camera.addComponent<engine::Camera>());
        objects.push_back(&camera);
    }
    objects[0]->setActive(false);  // started or not, camera 0 is switched on at start
    runFrames(1);
    // One digit per camera in list order: "010" means that Side is on and the other two are off,
    // so a switch that leaves the old camera on shows up as well.
    auto active = [&] {
        std::string on;
        for (GameObject* camera : objects) on += camera->activeSelf() ? "1" : "0";
        return on;
    };
    EXPECT_EQ(active(), "100");
    EXPECT_EQ(log().lines().back().text, "Camera with name: Front, is now enabled");
    // Three taps from Front go to Side, then Top, then wrap from the last index back to Front. The
    // log is cleared before each tap so that exactly the two lines of that switch remain.
    for (auto [on, name] : {std::pair{"010", "Side"}, std::pair{"001", "Top"}, std::pair{"100", "Front"}}) {
        app.log().clear();
        tap(Key::C);
        EXPECT_EQ(active(), on);
        ASSERT_EQ(log().lines().size(), 2u);
        EXPECT_EQ(log().lines()[0].text, "C button has been pressed. Switching to the next camera");
        EXPECT_EQ(log().lines()[1].text, std::string("Camera with name: ") + name + ", is now enabled");
    }
}

TEST_F(SceneUtilitiesTest, ACameraSwitcherWithoutCamerasDoesNothingHarmful) {
    auto& switcher = make("Cameras").addComponent<commando::CameraIndexChange>();
    runFrames(1);
    EXPECT_EQ(linesStartingWith("Camera with name"), 0);
    switcher.changeCamera();
    tap(Key::C);
    // The direct call and the key press each log this line, hence 2; with an empty list no camera
    // line follows.
    EXPECT_EQ(log().count("C button has been pressed. Switching to the next camera"), 2);
    EXPECT_EQ(linesStartingWith("Camera with name"), 0);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(SceneUtilitiesTest, TheScreenshotNamesSkipThoseOnDisk) {
    TemporaryFolder folder;
    std::ofstream(folder.path() / "screenshot1.png") << "taken";
    std::ofstream(folder.path() / "screenshot2.png") << "taken";
    // The count is read and updated by the call: from 0 it passes the taken 1 and 2 and is left at
    // 3. The second call goes on from there and gives 4, although no screenshot3.png was ever
    // written.
    int count = 0;
    EXPECT_EQ(commando::nextScreenshotFile(folder.path(), count), folder.path() / "screenshot3.png");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(commando::nextScreenshotFile(folder.path(), count), folder.path() / "screenshot4.png");
}

TEST_F(SceneUtilitiesTest, HeadlessTheScreenshotKeySaysThatNoPictureIsDrawnAndWritesNoFile) {
    TemporaryFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    // The component looks for free names in the working directory, so the test moves into its own
    // folder. The directory belongs to the whole process and is put back before the checks, which
    // use full paths.
    std::filesystem::current_path(folder.path());
    std::ofstream(folder.path() / "screenshot1.png") << "taken";
    make("Screenshots").addComponent<commando::TakeScreenshot>();
    runFrames(1);
    tap(Key::F9);
    std::filesystem::current_path(before);
    // The number is 2 because screenshot1.png is taken; the name is chosen even though nothing
    // gets saved.
    EXPECT_TRUE(logged("Screenshot screenshot2.png not saved: nothing is drawn in a headless run"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "screenshot2.png")) << "no black picture";
    std::ifstream kept(folder.path() / "screenshot1.png");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "taken");
}

TEST_F(SceneUtilitiesTest, WhereAFrontEndDrawsTheScreenshotKeyLeavesTheFrameToIt) {
    // With this flag set the component stays silent: even the headless refusal of the previous
    // test must not appear.
    app.service<commando::ScreenshotSaving>().byFrontEnd = true;
    make("Screenshots").addComponent<commando::TakeScreenshot>();
    runFrames(1);
    tap(Key::F9);
    EXPECT_EQ(linesStartingWith("Screenshot"), 0);
}

class OrbitTest : public SceneUtilitiesTest {
protected:
    // The target and the body are in place before the first frame, because the component starts in
    // that frame and the first test expects it to have frozen the body's rotation by then.
    OrbitTest() {
        centre.transform().setPosition({1, 2, 3});
        orbit = &camera.addComponent<commando::MO>();
        orbit->target = centre;
        camera.addComponent<engine::Rigidbody>().useGravity = false;
        runFrames(1);
    }
    // Degrees, positive when looking down. The y of the unit forward vector is the sine of the
    // upward tilt, so a forward y of about -0.985 gives 80.
    float pitch() const { return -std::asin(camera.transform().forward().y) * 180 / 3.14159265f; }

    GameObject& centre = make("Centre");
    GameObject& camera = make("Orbit Camera");
    commando::MO* orbit = nullptr;
};

TEST_F(OrbitTest, ThePitchStaysWithinItsLimitsAndReleasingTheButtonLeavesTheCameraWhereItIs) {
    EXPECT_TRUE(camera.getComponent<engine::Rigidbody>()->freezeRotation);
    app.input().movePointer({640, 360});
    app.input().pressMouse(0);
    runFrames(1);
    // Ten steps of 30 take the pointer from y 360 to 660, far enough to run into the upper limit.
    // The limit is checked after every step, so a brief overshoot fails too.
    for (int step = 0; step < 10; ++step) {  // drag down: the camera climbs to look down
        app.input().movePointer({640, 360.0f + 30 * static_cast<float>(step + 1)});
        runFrames(1);
        EXPECT_LE(pitch(), 80.01f);
    }
    EXPECT_NEAR(pitch(), 80, 0.01f);
    EXPECT_NEAR(engine::distance(camera.transform().position(), centre.transform().position()), 10, 1e-4f);
    // Starts from 660, where the first drag ended, and goes up to 60, so the pointer makes no jump
    // between the two drags.
    for (int step = 0; step < 20; ++step) {  // drag up
        app.input().movePointer({640, 660.0f - 30 * static_cast<float>(step + 1)});
        runFrames(1);
        EXPECT_GE(pitch(), -20.01f);
    }
    EXPECT_NEAR(pitch(), -20, 0.01f);
    app.input().releaseMouse(0);
    runFrames(1);
    const engine::Quaternion held = camera.transform().rotation();
    const Vector3 at = camera.transform().position();
    // The pointer jumps far away with the button up. The comparisons are exact, since a camera
    // left alone keeps the very same values.
    app.input().movePointer({100, 100});
    runFrames(3);
    EXPECT_EQ(camera.transform().rotation(), held);
    EXPECT_EQ(camera.transform().position(), at);
}

TEST(ClampAngle, BringsBackOneTurnThenClamps) {
    struct Case {
        float a, expected;
    };
    // Limits are -20 and 80. One turn is added to -370, giving -10, and one taken from 400, giving
    // 40. From 720 only one turn goes, leaving 360, which clamps to 80 and not to 0.
    for (const Case& c : {Case{30, 30}, Case{-370, -10}, Case{400, 40}, Case{100, 80}, Case{-50, -20}, Case{720, 80}})
        EXPECT_EQ(commando::MO::ClampAngle(c.a, -20, 80), c.expected) << c.a;
}

TEST_F(SceneUtilitiesTest, TheTimeSliderSetsTheTimeScaleDownToItsFloorOf002) {
    make("Time Slider").addComponent<commando::RainGUI>();
    runFrames(1);
    const auto& controls = engine::ImmediateGui::current().controls();
    // The checks below index both controls, so the test must stop here if the count differs.
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].text, "Time");
    EXPECT_EQ(controls[0].rect, (engine::Rect{15, 30, 120, 35}));
    EXPECT_EQ(controls[1].rect, (engine::Rect{50, 37, 120, 15}));
    EXPECT_EQ(engine::Time::scale(), 1.0f);
    // x 50 is the left edge of the slider's rectangle and y 40 lies within its 37 to 52. The new
    // value reaches the time scale in the frame run after the drag.
    ASSERT_TRUE(engine::ImmediateGui::current().dragSliderTo({50, 40}));  // its left end
    runFrames(1);
    EXPECT_EQ(engine::Time::scale(), 0.02f);
    const float gameTime = engine::Time::time();
    runSeconds(1);
    // One second of running at scale 0.02 advances game time by 0.02 s.
    EXPECT_NEAR(engine::Time::time() - gameTime, 0.02f, 1e-4f);
    engine::Time::setScale(0);  // a pause is overridden at the next pass
    runFrames(1);
    EXPECT_EQ(engine::Time::scale(), 0.02f);
}

TEST_F(SceneUtilitiesTest, ReloadLoadsTheActiveSceneAgainAndCloseDemoQuits) {
    auto& reload = make("Reload").addComponent<commando::Reload>();
    reload.ReloadLevel();
    runFrames(1);
    // The first entry is the fixture's own opening of the scene, the second the reload, which has
    // happened once a frame has run.
    EXPECT_EQ(app.scenes().history(), (std::vector<std::string>{"test", "test"}));
    EXPECT_FALSE(app.application().quitRequested());
    make("Quit").addComponent<commando::closedemo>().CloseDemo();
    EXPECT_TRUE(app.application().quitRequested());
}

TEST_F(SceneUtilitiesTest, EnteringTheTriggerSwitchesTheOtherTriggerOn) {
    GameObject& edge = make("Edge");
    auto& climb = edge.addComponent<engine::BoxCollider>();
    climb.isTrigger = true;
    // The collider to be switched on starts disabled; otherwise the last check would pass without
    // any trigger.
    climb.setEnabled(false);
    GameObject& step = make("Step");
    step.transform().setPosition({10, 0, 0});
    step.addComponent<engine::BoxCollider>().isTrigger = true;
    step.addComponent<commando::EdgeClimbTriggerActivate>().triggerToActivate = climb;
    GameObject& walker = make("Walker");
    walker.transform().setPosition({20, 0, 0});
    walker.addComponent<engine::BoxCollider>();
    // A kinematic body is not moved by gravity, so the walker enters the step only when the test
    // places it there.
    walker.addComponent<engine::Rigidbody>().isKinematic = true;
    runPhysicsSteps(2);
    // The objects stand 10 apart, so nothing has been entered yet. This check shows that the later
    // change comes from entering and not from starting up.
    EXPECT_FALSE(climb.enabled());
    walker.transform().setPosition({10, 0, 0});
    runPhysicsSteps(2);
    EXPECT_TRUE(climb.enabled());
}

}  // namespace
