/*
 * Feeds short command texts to the script runner against a live app and checks what they did to
 * the scene, to the passed and failed counts and to the output text. A command that cannot run
 * makes run() return false, while an expectation that does not hold is counted and reported and
 * run() still returns true. The counts and the output add up over the calls of one test, so a test
 * empties the output before it compares a later message.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "app/script/script_run.h"
#include "app/script/script_runner.h"
#include "engine/core/component_registry.h"
#include "engine/input/input.h"
#include "engine/ui/immediate_gui.h"
#include "tests/support/app_fixture.h"
#include "tests/support/temporary_folder.h"

using namespace engine;

namespace {

// Keeps the pointer axes of its last frame and draws one on-screen slider from 0 to 10.
class Gauge : public Component {
    ENGINE_COMPONENT(Gauge)
public:
    float mouseX = 0, mouseY = 0;
    float level = 5;
    void update() override {
        mouseX = Input::getAxis("Mouse X");
        mouseY = Input::getAxis("Mouse Y");
    }
    // The slider spans x 100 to 300 and y 100 to 120, so 20 pixels across change level by 1; the
    // drag test depends on these numbers.
    void onGui() override { level = ImmediateGui::horizontalSlider({100, 100, 200, 20}, level, 0, 10); }
    void listFields(FieldList& fields) override {
        COMMANDO_FIELD(fields, mouseX);
        COMMANDO_FIELD(fields, level);
        // Gives level as text, cut to a whole number, so that a range can be checked against a
        // string too.
        fields.addReadOnly("shown", [this] { return std::to_string(static_cast<int>(level)); });
    }
};

class SceneCommands : public AppTest {
protected:
    SceneCommands() { registry.add<Gauge>("test"); }
    // Messages count lines from 1 again in each call, as each call reads a stream of its own.
    bool run(const std::string& lines) {
        std::istringstream text(lines);
        return commando::runScriptLines(script, text);
    }

    ComponentRegistry registry;
    std::ostringstream out;
    commando::ScriptTally tally;
    // Must stay below registry, out and tally: members are built in declaration order, and this
    // one is built from those three.
    commando::ScriptRun script{app, registry, "t.scenario", out, tally};
};

TEST_F(SceneCommands, MovePlacesTheObjectAndExpectPositionReadsIt) {
    GameObject& holder = make("holder");
    make("child", &holder).transform().setLocalPosition({1, 0, 0});
    holder.addComponent<Gauge>();
    // The third line is off by 0.01 in z, which is enough to fail it.
    ASSERT_TRUE(run("move Gauge -2 0.5 3\n"
                    "expect position Gauge -2 0.5 3\n"
                    "expect position Gauge -2 0.5 3.01\n"));
    EXPECT_EQ(holder.transform().position(), (Vector3{-2, 0.5f, 3}));
    EXPECT_EQ(holder.child(0)->transform().position(), (Vector3{-1, 0.5f, 3})) << "children move along";
    EXPECT_EQ(tally.passed, 1);
    EXPECT_EQ(out.str(), "t.scenario:3: expected position of Gauge (-2, 0.5, 3.01), got (-2, 0.5, 3)\n");

    out.str("");
    // The bad word is found before anything moves, so the object keeps its position.
    EXPECT_FALSE(run("move Gauge 1 two 3\n"));
    EXPECT_EQ(out.str(), "t.scenario:1: a position is three numbers or a {PATH} to one, not 'two'\n");
    EXPECT_EQ(holder.transform().position(), (Vector3{-2, 0.5f, 3}));
}

// Where a command takes X Y Z, one {PATH} to a position reads it through the inspector.
TEST_F(SceneCommands, APositionIsReadFromAnObjectsTransform) {
    // Made before the one on post, so a plain Gauge in a script means this one and Gauge#2 the
    // other.
    Gauge& mover = make("mover").addComponent<Gauge>();
    make("post").addComponent<Gauge>().transform().setPosition({4, 0, -7});
    ASSERT_TRUE(run("move Gauge {Gauge@\"post\".transform.position}\n"
                    "expect position Gauge {Gauge#2.transform.position}\n"
                    "expect Gauge.transform.position {Gauge#2.transform.position}\n")) << out.str();
    EXPECT_EQ(mover.transform().position(), (Vector3{4, 0, -7}));
    EXPECT_EQ(tally.passed, 2) << out.str();
    // The offset is added to the position read: 4 + 1, 0 + 2 and -7 - 3 give (5, 2, -10).
    ASSERT_TRUE(run("move Gauge {Gauge#2.transform.position} + 1 2 -3\n"
                    "expect position Gauge {Gauge#2.transform.position} + 1 2 -3\n")) << out.str();
    EXPECT_EQ(mover.transform().position(), (Vector3{5, 2, -10})) << "an offset from the position read";
    EXPECT_EQ(tally.passed, 3) << out.str();

    struct Case {
        std::string line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"move Gauge {Gauge.level}", "t.scenario:1: {Gauge.level} is not a position: 5"},
        {"move Gauge {Gauge#3.transform.position}", "t.scenario:1: no Gauge#3 in the loaded scenes"},
        {"move Gauge {Gauge.transform.position} 1", "t.scenario:1: usage: move TARGET X Y Z or move TARGET {PATH} [+ X Y Z]"},
        {"move Gauge {Gauge.transform.position} + 1 x 0", "t.scenario:1: a position is three numbers or a {PATH} to one, not 'x'"},
        {"expect position Gauge {Gauge.transform}",
         "t.scenario:1: Gauge.transform ends in .position, .rotation or .forward"},
    };
    for (const Case& c : cases) {
        out.str("");
        EXPECT_FALSE(run(c.line + "\n")) << c.line;
        EXPECT_EQ(out.str(), c.message + "\n") << c.line;
    }
}

TEST_F(SceneCommands, ThePointerMovesAtTheNextFrameAsThatFramesMouseAxes) {
    Gauge& gauge = make("gauge").addComponent<Gauge>();
    // The frame makes 100 100 the current pointer, a known start to measure from; 150 80 then
    // waits for the next frame.
    ASSERT_TRUE(run("pointer 100 100\nframes 1\npointer 150 80\n"));
    EXPECT_EQ(Input::current().pointer(), (Vector2{100, 100})) << "not before the next frame";
    runFrames(1);
    EXPECT_EQ(Input::current().pointer(), (Vector2{150, 80}));
    // 50 pixels right and 20 up, at 0.1 a pixel.
    EXPECT_NEAR(gauge.mouseX, 5, 1e-5f);
    // Screen y grows downward but the axis grows upward, so going from 100 to 80 gives +2.
    EXPECT_NEAR(gauge.mouseY, 2, 1e-5f);
    runFrames(1);
    EXPECT_EQ(gauge.mouseX, 0) << "a pointer that stays still gives no movement";
}

TEST_F(SceneCommands, DragMovesTheOnScreenSliderUnderThePoint) {
    Gauge& gauge = make("gauge").addComponent<Gauge>();
    runFrames(1);
    // x 100 is the slider's left end, so 0; x 250 gives (250 - 100) / 200 * 10 = 7.5. The frame
    // after each drag lets onGui store the new level before it is read.
    ASSERT_TRUE(run("drag 100 110\nframes 1\nexpect Gauge.level 0\ndrag 250 105\nframes 1\nexpect Gauge.level 7.5\n"));
    EXPECT_EQ(tally.failed, 0) << out.str();
    EXPECT_FALSE(run("drag 600 600\n"));
    EXPECT_EQ(out.str(), "t.scenario:1: no on-screen slider at 600 600\n");
    EXPECT_EQ(gauge.level, 7.5f);
}

TEST_F(SceneCommands, BetweenIncludesBothEnds) {
    make("gauge").addComponent<Gauge>();
    // With level at 5, the first two lines meet a bound exactly. The last reads its lower bound
    // from mouseX, which is still 0.
    ASSERT_TRUE(run("expect Gauge.level between 5 6\n"
                    "expect Gauge.level between 4 5\n"
                    "expect Gauge.level between 5.01 9\n"
                    "expect Gauge.level between {Gauge.mouseX} 5\n"));
    EXPECT_EQ(tally.passed, 3);
    EXPECT_EQ(out.str(), "t.scenario:3: expected Gauge.level between 5.01 and 9, got 5\n");
    out.str("");
    ASSERT_TRUE(run("expect Gauge.shown between 4 6\nexpect Gauge.shown between 6 9\n"));
    EXPECT_EQ(tally.passed, 4) << "a number given as text";
    EXPECT_EQ(out.str(), "t.scenario:2: expected Gauge.shown between 6 and 9, got \"5\"\n");
}

TEST_F(SceneCommands, ExpectFileWantsAFileWithSomethingInIt) {
    TemporaryFolder folder;
    const std::string full = (folder.path() / "full.png").string(), empty = (folder.path() / "empty.png").string();
    std::ofstream(full) << "picture";
    // The braces matter: with parentheses this statement would declare a variable named empty
    // instead of creating the file.
    std::ofstream{empty};
    ASSERT_TRUE(run("expect file \"" + full + "\"\nexpect file \"" + empty + "\"\nexpect file \"" +
                    (folder.path() / "none.png").string() + "\"\n"));
    EXPECT_EQ(tally.passed, 1);
    EXPECT_EQ(tally.failed, 2);
    EXPECT_NE(out.str().find("got an empty one"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("got none"), std::string::npos) << out.str();
}

TEST_F(SceneCommands, ExpectQuitSaysWhetherTheGameAskedToQuit) {
    ASSERT_TRUE(run("expect quit false\n"));
    app.application().quit();
    // The first line is the second pass of this test; the other fails because the request to quit
    // stands.
    ASSERT_TRUE(run("expect quit true\nexpect quit false\n"));
    EXPECT_EQ(tally.passed, 2);
    EXPECT_EQ(out.str(), "t.scenario:2: expected quit false, got true\n");
}

}  // namespace

namespace {

TEST_F(SceneCommands, LogLinesOfOneFrameAreExpectedInTheirOrder) {
    logInfo("C pressed");
    logInfo("camera B on");
    logInfo("camera C on");
    ASSERT_TRUE(run("expect log \"pressed\"\nexpect log \"camera B\"\nexpect log \"camera C\"\n"));
    EXPECT_EQ(tally.passed, 3) << out.str();
    logInfo("camera A on");
    logInfo("C pressed");
    // The search goes on after "camera C on", the line found last in the earlier call. It finds
    // the second "C pressed", and "camera A on" lies before that.
    ASSERT_TRUE(run("expect log \"pressed\"\nexpect log \"camera A\"\n"));
    EXPECT_EQ(tally.failed, 1) << "a line before the one found last does not count";
    EXPECT_EQ(out.str(), "t.scenario:2: expected a log line with \"camera A\", got none\n");
}

}  // namespace
