/*
 * Drives the script runner at two levels. The first tests feed lines to one ScriptRun in a small
 * test app and compare the outcome with the state of a component made for the purpose; output and
 * tally carry over between calls within a test. The later tests hand whole files, a pipe or
 * standard input to runScripts with the build's scenes, and look at the exit status and the last
 * line. Throughout, a check that fails is counted and the run goes on, while a line that cannot
 * run ends its file.
 */
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script/script_run.h"
#include "app/script/script_runner.h"
#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "kit/play_games/play_games_sdk.h"
#include "tests/support/app_fixture.h"
#include "tests/support/temporary_folder.h"

using namespace engine;

namespace {

// Counts its button's clicks and its own frames.
class Clicker : public Component {
    ENGINE_COMPONENT(Clicker)
public:
    Ref<Button> button;
    int clicks = 0;
    int ticks = 0;
    void update() override { ++ticks; }
    // The names given here are the ones that script lines use after "Clicker.", so renaming one
    // breaks the scripts below.
    void listFields(FieldList& fields) override {
        COMMANDO_FIELD(fields, button);
        COMMANDO_FIELD(fields, clicks);
        COMMANDO_FIELD(fields, ticks);
        // Reads through the reference at the time of asking. A clicker without a button therefore
        // fails with the empty reference message that one of the tests expects.
        fields.addReadOnly("buttonName", [this] { return button->name(); });
        // Leaves nothing behind but a log line, by which a test can tell whether a script line was
        // reached.
        fields.addOperation("Tell", [] { logInfo("told"); });
    }
};

class Scripting : public AppTest {
protected:
    Scripting() {
        registry.add<Clicker>("test");
        registry.add<Button>("ui");
        registry.add<CanvasGroup>("ui");
    }
    // Runs the lines; whether all of them could run.
    bool run(const std::string& lines) {
        // Each call goes to the same ScriptRun, but its lines are numbered from 1 again, as the
        // expected messages show.
        std::istringstream text(lines);
        return commando::runScriptLines(script, text);
    }
    // The button goes under the given parent and the clicker does not, so switching the parent off
    // stops the button while scripts can still find the Clicker.
    Clicker& clickerWithButton(GameObject* parent = nullptr) {
        GameObject& holder = make("button", parent);
        Button& button = holder.addComponent<Button>();
        button.rect = {100, 100, 50, 20};
        Clicker& clicker = make("clicker").addComponent<Clicker>();
        clicker.button = button;
        // The listener holds a plain reference to the clicker, so the button must not be clicked
        // once the clicker is gone. The loop below destroys both together.
        button.onClick.addListener([&clicker] { ++clicker.clicks; });
        return clicker;
    }

    ComponentRegistry registry;
    std::ostringstream out;
    commando::ScriptTally tally;
    // Stands last because it is built from the members above, and members are initialised in the
    // order of their declaration.
    commando::ScriptRun script{app, registry, "t.scenario", out, tally};
};

TEST_F(Scripting, PressClicksOnlyAButtonAPlayerCouldClick) {
    struct Case {
        const char* name;
        std::function<void(Clicker&)> arrange;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"active and interactable", [](Clicker&) {}, 1},
        {"inactive", [](Clicker& c) { c.button->gameObject().setActive(false); }, 0},
        {"not interactable", [](Clicker& c) { c.button->interactable = false; }, 0},
        {"disabled", [](Clicker& c) { c.button->setEnabled(false); }, 0},
        {"under a non-interactable group",
         [](Clicker& c) { c.button->gameObject().addComponent<CanvasGroup>().interactable = false; }, 0},
    };
    for (const Case& c : cases) {
        GameObject& parent = make(std::string("parent ") + c.name);
        Clicker& clicker = clickerWithButton(&parent);
        c.arrange(clicker);
        // Pressing a button that cannot be clicked is not an error: the line runs and run() gives
        // true, and only the click count shows the difference.
        EXPECT_TRUE(run("press Clicker.button\n")) << c.name << out.str();
        EXPECT_EQ(clicker.clicks, c.clicks) << c.name;
        // Both objects go, and a frame runs, before the next pass, so that "Clicker" then means
        // the new clicker and not this one.
        app.world().destroy(parent);
        app.world().destroy(clicker.gameObject());
        runFrames(1);
    }
    // The same button, one change at a time.
    GameObject& parent = make("parent");
    Clicker& clicker = clickerWithButton(&parent);
    // The count stays at 1 through the two blocked presses that follow and reaches 2 only when the
    // button is both active and interactable again.
    EXPECT_TRUE(run("press Clicker.button\nexpect Clicker.clicks 1\n"));
    parent.setActive(false);
    EXPECT_TRUE(run("press Clicker.button\nexpect Clicker.clicks 1\n"));
    parent.setActive(true);
    clicker.button->interactable = false;
    EXPECT_TRUE(run("press Clicker.button\nexpect Clicker.clicks 1\n"));
    clicker.button->interactable = true;
    EXPECT_TRUE(run("press Clicker.button\nexpect Clicker.clicks 2\n"));
    // run() gives true even when an expect fails, so the tally is what proves the expects above.
    EXPECT_EQ(tally.failed, 0) << out.str();
    // A target of the wrong kind is different from a blocked button: the line cannot run at all.
    EXPECT_FALSE(run("press Clicker.clicks\n")) << "a number is not a button";
}

TEST_F(Scripting, UntilRunsFramesUntilTheValueAndFailsAfterItsTime) {
    Clicker& clicker = make("clicker").addComponent<Clicker>();
    EXPECT_TRUE(run("until Clicker.ticks 5\n"));
    EXPECT_EQ(clicker.ticks, 5) << "stops at the first frame with the value";
    EXPECT_EQ(tally.passed, 1);

    const int before = Time::frameCount();
    // No button is attached, so clicks stays 0 and the until has to run out its time. The second
    // line compares a value with itself; it passes whenever it is reached, which shows that the
    // run went on.
    EXPECT_TRUE(run("until Clicker.clicks 1 0.5\nexpect Clicker.ticks {Clicker.ticks}\n"));
    EXPECT_EQ(Time::frameCount() - before, 30) << "0.5 s of frames at 1/60 s";
    EXPECT_EQ(tally.failed, 1);
    EXPECT_EQ(tally.passed, 2) << "the run goes on after a failed until";
    EXPECT_EQ(out.str(), "t.scenario:1: expected Clicker.clicks 1 within 0.5 s, got 0\n");

    // The output still holds the earlier failure, so the new message is searched for rather than
    // compared whole.
    EXPECT_TRUE(run("until scene \"elsewhere\" 0.1\n"));
    EXPECT_EQ(tally.failed, 2);
    EXPECT_NE(out.str().find("expected scene \"elsewhere\" within 0.1 s, got \"test\""), std::string::npos) << out.str();
}

TEST_F(Scripting, ALineThatCannotRunEndsTheFile) {
    make("clicker").addComponent<Clicker>();
    struct Case {
        std::string line;
        std::string message;
    };
    // Values are refused by range as well as by form: 1e30 is a number but above the limit of
    // 1000000, and 0.5 is within it but no whole count of frames. The player, kill and spawn lines
    // fail because this bare scene has nothing for them to act on.
    const std::vector<Case> cases = {
        {"jump", "t.scenario:1: unknown command jump"},
        {"expect Nobody.x 1", "t.scenario:1: no class Nobody"},
        {"expect Clicker.speed 1", "t.scenario:1: Clicker has no field speed"},
        {"set Clicker.clicks \"many\"", "t.scenario:1: Clicker.clicks does not take the value many"},
        {"call Clicker.Fly", "t.scenario:1: Clicker has no operation Fly"},
        {"call Clicker.Tell 3", "t.scenario:1: Tell takes no argument"},
        {"frames ten", "t.scenario:1: N is a number from 0 to 1000000, not 'ten'"},
        {"wait 1e30", "t.scenario:1: S is a number from 0 to 1000000, not '1e30'"},
        {"until Clicker.clicks 1 -1", "t.scenario:1: S is a number from 0 to 1000000, not '-1'"},
        {"frames 0.5", "t.scenario:1: N is a whole number, not '0.5'"},
        {"expect Clicker.clicks \"open", "t.scenario:1: a quote is left open"},
        {"expect Clicker.clicks word", "t.scenario:1: 'word' is not a value (texts are quoted)"},
        {"expect Clicker.buttonName \"x\"", "t.scenario:1: expect failed: an empty reference was used"},
        {"key down Hyper", "t.scenario:1: no key Hyper"},
        {"load \"nowhere\"", "t.scenario:1: no scene \"nowhere\""},
        {"clock 3", "t.scenario:1: usage: clock +H or clock -H (whole hours)"},
        {"clock +1.5", "t.scenario:1: usage: clock +H or clock -H (whole hours)"},
        {"signin maybe", "t.scenario:1: usage: signin ok or signin fail"},
        {"player leave", "t.scenario:1: no player in the scene"},
        {"expect \"Clicker.clicks\" 1", "t.scenario:1: '\"Clicker.clicks\"' is not a path"},
        {"kill head 2", "t.scenario:1: no enemy registry in the scene"},
        {"spawn 3", "t.scenario:1: no enemy spawner in the scene"},
    };
    for (const Case& c : cases) {
        out.str("");
        // The second line would log "told" if the run went on, which the check after the loop
        // rules out for all cases at once.
        EXPECT_FALSE(run(c.line + "\ncall Clicker.Tell\n")) << c.line;
        EXPECT_EQ(out.str(), c.message + "\n") << c.line;
    }
    EXPECT_FALSE(logged("told")) << "no line after the one that could not run";
    // A line that cannot run is neither a pass nor a failure, even when it is an expect.
    EXPECT_EQ(tally.passed + tally.failed, 0);
}

TEST_F(Scripting, TheClockMovesByHoursAndSignInTakesTheNextResult) {
    const DateTime before = app.deviceClock().now();
    ASSERT_TRUE(run("clock +25\nclock -1\n"));
    const DateTime after = app.deviceClock().now();
    // 25 hours forward and 1 back make 24, or 86400 seconds. The tolerance of one second leaves
    // room for the time the test itself takes.
    EXPECT_NEAR((after - before).totalSeconds(), 24 * 3600.0, 1.0);

    kit::PlayGamesSdk& sdk = kit::PlayGamesSdk::current();
    // "ok" comes after "fail" to show that a later signin line replaces the earlier result.
    for (const char* result : {"fail", "ok"}) {
        ASSERT_TRUE(run(std::string("signin ") + result + "\n"));
        bool signedIn = false;
        Clicker& asker = make(std::string("asker ") + result).addComponent<Clicker>();
        // The callback writes to a local variable of this pass, so the frames in which the answer
        // arrives must run before the pass ends.
        sdk.signIn(asker, [&signedIn](bool ok) { signedIn = ok; });
        runFrames(2);
        EXPECT_EQ(signedIn, std::string(result) == "ok") << result;
    }
}

TEST_F(Scripting, ChecksLogLinesSettingsAndPathsInValues) {
    Clicker& clicker = make("clicker").addComponent<Clicker>();
    clicker.clicks = 3;
    EXPECT_TRUE(run("call Clicker.Tell\n"
                    "expect nolog \"nobody said this\"\n"
                    "expect log \"old\"\n"          // "told" contains it
                    "expect log \"told\"\n"         // not again since the previous expect log
                    "pref set Score 12\n"
                    "pref text Name \"Ann \\\"A\\\"\"\n"
                    "expect pref Score 12\n"
                    "expect pref Score \"12\"\n"    // an integer setting is not a text
                    "expect pref Name \"Ann \\\"A\\\"\"\n"
                    "pref delete Score\n"
                    "expect pref Score absent\n"
                    "set Clicker.ticks {Clicker.clicks}\n"
                    "expect Clicker.ticks 3\n"
                    "expect Clicker.clicks \"{Clicker.ticks}\"\n"));
    // None of the lines runs a frame, so update() has not added to the 3 that the script copied
    // from clicks.
    EXPECT_EQ(clicker.ticks, 3);
    EXPECT_EQ(tally.passed, 7);
    EXPECT_EQ(tally.failed, 2) << out.str();
    EXPECT_NE(out.str().find("t.scenario:4: expected a log line with \"told\", got none"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("t.scenario:8: expected pref Score \"12\", got 12"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find(":14:"), std::string::npos) << "a text with a path matches the number as text";
}

// The commando executable's runner over files, with the build's scenes.
class ScriptFiles : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) {
        std::filesystem::path file = folder.path() / name;
        std::ofstream(file) << text;
        return file.string();
    }
    // Without a data folder each file starts with no stored settings; with one, they last from
    // file to file. The output is emptied first, so a test sees the latest run alone.
    int run(std::vector<std::string> files, std::optional<std::filesystem::path> dataDir = std::nullopt) {
        commando::ScriptOptions options;
        options.files = std::move(files);
        options.dataDirectory = std::move(dataDir);
        options.standardInput = &input;
        out.str("");
        return commando::runScripts(options, out, err);
    }
    std::string lastLine() const {
        std::string text = out.str();
        if (text.empty()) return {};
        // The search starts at the character before the final newline, so it finds the end of the
        // line before. For "a\nb\n" it finds index 1 and the result is "b\n"; with a single line
        // nothing is found and the whole text is returned.
        std::size_t start = text.rfind('\n', text.size() - 2);
        return text.substr(start == std::string::npos ? 0 : start + 1);
    }

    TemporaryFolder folder;
    std::istringstream input;
    std::ostringstream out, err;
};

TEST_F(ScriptFiles, ExitStatusSaysWhetherEveryCheckPassedAndEveryFileRan) {
    const std::string passing = write("pass.scenario", "load \"loading demo\"\nexpect scene \"loading demo\"\n");
    const std::string failing = write("fail.scenario", "load \"loading demo\"\nexpect LoadingScript.loadingToggle.count 41\n");
    const std::string broken = write("broken.scenario", "load \"loading demo\"\nfly away\nexpect scene \"loading demo\"\n");
    struct Case {
        std::vector<std::string> files;
        int status;
        std::string last;
    };
    // Status 2 for a file that could not run outweighs 1 for a failed check. The files after a
    // broken one still run: failing, broken and passing together give 1 passed and 1 failed.
    const std::vector<Case> cases = {
        {{passing}, 0, "1 passed, 0 failed\n"},
        {{passing, passing}, 0, "2 passed, 0 failed\n"},
        {{failing}, 1, "0 passed, 1 failed\n"},
        {{passing, failing}, 1, "1 passed, 1 failed\n"},
        {{broken}, 2, "0 passed, 0 failed\n"},
        {{failing, broken, passing}, 2, "1 passed, 1 failed\n"},
        {{(folder.path() / "absent.scenario").string()}, 2, "0 passed, 0 failed\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.files), c.status) << out.str();
        EXPECT_EQ(lastLine(), c.last) << out.str();
    }
    run({broken});
    EXPECT_NE(out.str().find(broken + ":2: unknown command fly\n"), std::string::npos) << out.str();
}

// Only a regular file, a pipe or standard input is run: anything else, or a read error, is "cannot
// be read" and status 2, never an empty file that passed.
TEST_F(ScriptFiles, WhatIsNotAFileOrAPipeCannotBeRead) {
    const struct {
        std::string file;
        std::string line;
    } cases[] = {
        {folder.path().string(), folder.path().string() + ": cannot be read: it is a folder\n"},
        {"/dev/zero", "/dev/zero: cannot be read: it is a device\n"},
        // A regular file whose reading fails (the process's memory at address 0).
        {"/proc/self/mem", "/proc/self/mem: cannot be read: a read error stopped it\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run({c.file}), 2) << c.file;
        // The tally is printed even when nothing could be read, so only the line before it and
        // status 2 tell this from an empty script.
        EXPECT_EQ(out.str(), c.line + "0 passed, 0 failed\n");
    }

    // A pipe (as the shell's <(...) gives) runs like a file.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string lines = "load \"loading demo\"\nexpect scene \"loading demo\"\n";
    // The lines are short enough to fit the pipe's buffer, so writing before there is a reader
    // does not block. The write end must be closed before the run, or the reader would wait for
    // more and never see the end.
    ASSERT_EQ(::write(ends[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    ::close(ends[1]);
    // The read end is handed over by its name under /dev/fd, so the runner opens it like a path.
    EXPECT_EQ(run({"/dev/fd/" + std::to_string(ends[0])}), 0) << out.str();
    ::close(ends[0]);
    EXPECT_EQ(lastLine(), "1 passed, 0 failed\n");
}

TEST_F(ScriptFiles, EveryFileIsAFreshRunAndStandardInputIsADash) {
    const std::string first = write("first.scenario", "pref set Coins 5\nexpect pref Coins 5\n");
    const std::string second = write("second.scenario", "expect pref Coins absent\n");
    // The second file expects Coins to be absent although the first has just set it, which passes
    // only if nothing carries over.
    EXPECT_EQ(run({first, second}), 0) << out.str();

    input.str("load \"loading demo\"\nframes 1\nexpect LoadingScript.loadingToggle[0].isOn true\n");
    EXPECT_EQ(run({"-"}), 0) << out.str();
    EXPECT_NE(out.str().find("log: Scene loading demo loaded (build index 5)\n"), std::string::npos) << out.str();

    // With a data folder the settings are stored as a real run stores them.
    EXPECT_EQ(run({first, write("third.scenario", "expect pref Coins 5\n")}, folder.path()), 0) << out.str();
}

}  // namespace

namespace {

TEST_F(ScriptFiles, DumpPrintsTheSettingsAndTheActiveSceneAsOneJsonObject) {
    // The backslashes are resolved twice, by C++ and then by the script, so the stored name is Ann
    // "A" with plain quotes.
    const std::string file = write("dump.scenario", "load \"loading demo\"\npref set Coins 1040\npref text Name \"Ann \\\"A\\\"\"\ndump\n");
    ASSERT_EQ(run({file}), 0) << out.str();
    const std::string text = out.str();
    // The output has other lines around the object, such as the tally, so it is cut from the first
    // { to the last }. A brace in one of those lines would break the parse.
    const std::size_t open = text.find('{'), close = text.rfind('}');
    ASSERT_NE(open, std::string::npos) << text;
    const nlohmann::json dumped = nlohmann::json::parse(text.substr(open, close - open + 1));
    // Compared as parsed JSON, so spacing and the order of keys do not matter, but a setting or
    // key beyond these would fail the test.
    EXPECT_EQ(dumped, nlohmann::json::parse(R"({"scene": {"name": "loading demo", "buildIndex": 5},
                                                "settings": {"Coins": 1040, "Name": "Ann \"A\""}})"));
}

}  // namespace
