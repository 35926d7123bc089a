/*
 * Runs whole command lines through runCommando and checks the exit status and the text on out and
 * err, for help, refused command lines, the ways to spell an option, and the demo, play and
 * autoplay commands. In these cases status 0 is success, 2 a refused command line and 1 a run that
 * could not do its work. Most checks of wording are tables of arguments and expected text that one
 * loop walks through. Tests that store something use a TemporaryFolder as or around the data
 * folder, so a later command in a test sees what an earlier one left and the order of the calls
 * matters.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/support/command_run.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// The usage text shows which help page was printed, and the second text is a detail that page must
// contain. Asking with "help prefs" or "prefs --help" must lead to the same usage line.
TEST(CommandLine, HelpListsTheCommandsAndEachCommandHasItsOwn) {
    const struct {
        std::vector<std::string> args;
        std::string usage;
        std::string mentions;
    } cases[] = {
        {{"--help"}, "Usage: commando [OPTIONS] COMMAND", "prefs"},
        {{"-h"}, "Usage: commando [OPTIONS] COMMAND", "--remote NAME=VALUE"},
        {{"help"}, "Usage: commando [OPTIONS] COMMAND", "--data-dir DIR"},
        {{"help", "prefs"}, "Usage: commando prefs", "set-text"},
        {{"prefs", "--help"}, "Usage: commando prefs", "an absent key prints 0"},
        {{"prefs", "set", "--help"}, "Usage: commando prefs set [OPTIONS] KEY VALUE", "32-bit"},
        {{"demo", "--help"}, "Usage: commando demo", "loading screen"},
        {{"help", "--help"}, "Usage: commando help", "COMMAND"},
    };
    // Both texts are searched for anywhere in out, so the rest of a page can change freely. Help
    // that was asked for belongs on out, and err must stay empty.
    for (const auto& c : cases) {
        CommandOutcome r = runCommando(c.args);
        EXPECT_EQ(r.status, 0) << c.args[0];
        EXPECT_NE(r.out.find(c.usage), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// The name before the first colon is the command that had been recognised when the line was
// refused: "--verbose demo" is reported by "commando demo", a lone "--data-dir" by "commando".
TEST(CommandLine, BadCommandLinesAreOneLineOnErrAndStatusTwo) {
    TemporaryFolder folder;
    const fs::path pipe = folder.path() / "pipe.conf";
    // Opening a FIFO for reading normally waits for a writer, so the command has to look at the
    // file type first or this test would hang. The ASSERT is needed because without the pipe its
    // row would meet a missing file and another message.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string missing = (folder.path() / "missing.conf").string();
    // The number rows sit at the edges of what is accepted: 2147483648 is one more than the
    // largest signed 32-bit value, and 0.1 and 2 lie on either side of the range 0.25 to 1. "nan"
    // parses as a floating-point number but is in no range, so it has to be refused too.
    const struct {
        std::vector<std::string> args;
        std::string message;  // how the line starts
    } cases[] = {
        {{}, "commando: a command is needed"},
        {{"fly"}, "commando: unknown command 'fly'"},
        {{"prefs"}, "commando prefs: a command is needed"},
        {{"prefs", "fly"}, "commando prefs: unknown command 'fly'"},
        {{"help", "fly"}, "commando help: COMMAND: unknown command 'fly'"},
        {{"--verbose", "demo"}, "commando demo: The following argument was not expected: --verbose"},
        {{"demo", "extra"}, "commando demo: The following argument was not expected: extra"},
        {{"--data-dir"}, "commando: --data-dir: 1 required DIR missing"},
        {{"--data-dir="}, "commando: --data-dir needs a value"},
        {{"--data-dir", "", "demo"}, "commando demo: --data-dir: needs a value"},
        {{"--config"}, "commando: --config: 1 required FILE missing"},
        {{"--config", missing, "demo"}, "commando demo: --config: " + missing + ": No such file or directory"},
        {{"--config=" + missing, "demo"}, "commando demo: --config: " + missing + ": No such file or directory"},
        {{"--config", folder.path().string(), "demo"}, "commando demo: --config: " + folder.path().string() + " is a folder"},
        {{"--config", pipe.string(), "demo"}, "commando demo: --config: " + pipe.string() + " is not a regular file"},
        {{"--remote", "Sniper", "demo"}, "commando demo: --remote: 'Sniper' is not NAME=VALUE"},
        {{"--remote=Sniper=99999999999", "demo"}, "commando demo: --remote: 'Sniper=99999999999' is not NAME=VALUE"},
        {{"prefs", "get"}, "commando prefs get: KEY is required"},
        {{"prefs", "get", "a", "b"}, "commando prefs get: The following argument was not expected: b"},
        {{"prefs", "set", "Coins"}, "commando prefs set: VALUE is required"},
        {{"prefs", "dump", "extra"}, "commando prefs dump: The following argument was not expected: extra"},
        {{"prefs", "set", "Coins", "12x"}, "commando prefs set: VALUE: '12x' is not a whole 32-bit number"},
        {{"prefs", "set", "Coins", ""}, "commando prefs set: VALUE: '' is not a whole 32-bit number"},
        {{"prefs", "set", "Coins", "2147483648"}, "commando prefs set: VALUE: '2147483648' is not a whole 32-bit number"},
        {{"prefs", "set", "Coins", "1.5"}, "commando prefs set: VALUE: '1.5' is not a whole 32-bit number"},
        {{"play", "--render-scale", "2"}, "commando play: --render-scale: SHARE must be a number from 0.25 to 1"},
        {{"play", "--render-scale", "0.1"}, "commando play: --render-scale: SHARE must be a number from 0.25 to 1"},
        {{"play", "--render-scale", "nan"}, "commando play: --render-scale: SHARE must be a number from 0.25 to 1"},
        {{"play", "--render-scale", "half"}, "commando play: --render-scale: SHARE must be a number from 0.25 to 1"},
    };
    // rfind with position 0 can match only at the start, so it is a "starts with" check. The line
    // may go on after the expected part, which is why the newlines are counted separately: exactly
    // one means one complete line.
    for (const auto& c : cases) {
        CommandOutcome r = runCommando(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // Nothing was opened: the default data folder is not where the tests look, but --data-dir is.
    EXPECT_FALSE(fs::exists(folder.path() / "settings.db"));
}

// "--option=" with nothing after it is refused for every option that takes a value, whatever its
// command: the next word is never taken as its value.
TEST(CommandLine, AnEmptyValueAfterTheEqualsSignIsRefused) {
    TemporaryFolder folder;
    // Written as one word so that it can stand in front of any row. The temporary folder is itself
    // the data folder here, so a store opened by one of these rows would put settings.db directly
    // in it.
    const std::string data = "--data-dir=" + folder.path().string();
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--data-dir=", "prefs", "get", "A"}, "commando: --data-dir needs a value (see 'commando --help')\n"},
        {{"prefs", "get", "--data-dir=", "A"}, "commando prefs get: --data-dir needs a value (see 'commando prefs get --help')\n"},
        {{"--config=", "demo"}, "commando: --config needs a value (see 'commando --help')\n"},
        {{"--remote=", "demo"}, "commando: --remote needs a value (see 'commando --help')\n"},
        {{data, "autoplay", "--seed=", "--fresh"}, "commando autoplay: --seed needs a value (see 'commando autoplay --help')\n"},
        {{data, "autoplay", "--mission-cap=", "--fresh"},
         "commando autoplay: --mission-cap needs a value (see 'commando autoplay --help')\n"},
        {{data, "script", "--seed=", "x.scenario"}, "commando script: --seed needs a value (see 'commando script --help')\n"},
        {{"play", "--width=", "--height", "10"}, "commando play: --width needs a value (see 'commando play --help')\n"},
    };
    // The whole line is compared here, hint included. The hint follows the place of the option:
    // "--data-dir=" before the command points to 'commando --help', after "prefs get" to 'commando
    // prefs get --help'.
    for (const auto& c : cases) {
        CommandOutcome r = runCommando(c.args);
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.err, c.line);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(fs::exists(folder.path() / "settings.db")) << "nothing ran";
    // After "--" a word is an argument, not an option.
    EXPECT_EQ(runCommando({data, "prefs", "set-text", "--", "Mode", "--x="}).status, 0);
    // The dump shows that "--x=" was stored as the text itself, though it has the form that is
    // refused above when it stands where an option can.
    EXPECT_EQ(runCommando({data, "prefs", "dump"}).out, "{\"Mode\":\"--x=\"}\n");
}

// A time cap that is not a number above 0 is one short line.
TEST(CommandLine, AMissionCapThatIsNotANumberAboveZeroIsOneShortLine) {
    // Some of these pass a simple test: "nan" compares false with everything, so "refuse if not
    // above 0" and "refuse if 0 or less" treat it differently, "inf" is above 0, and 1e400 is too
    // large for a double. The empty word given separately gets this message, while
    // "--mission-cap=" gets "needs a value".
    for (const char* cap : {"0", "abc", "-1", "1e400", "nan", "inf", ""}) {
        CommandOutcome r = runCommando({"autoplay", "--fresh", "--mission-cap", cap});
        EXPECT_EQ(r.status, 2) << cap;
        EXPECT_EQ(r.err,
                  "commando autoplay: --mission-cap: SECONDS must be a number above 0 (see 'commando autoplay --help')\n")
            << cap;
    }
}

// Stores a value with one spelling of the options, reads it back with the options moved behind the
// command, then checks that the configuration file was really read.
TEST(CommandLine, EveryOptionTakesItsValueEitherWay) {
    TemporaryFolder folder;
    const std::string data = (folder.path() / "data").string();
    const fs::path config = folder.path() / "test.conf";
    std::ofstream(config) << "not a setting\n";
    // The same three options as six words and then as three. The read below takes only the first
    // two words: in the first round that is --data-dir with its value, in the second it is two
    // complete options, --data-dir=... and --config=....
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--data-dir", data, "--config", config.string(), "--remote", "Sniper=1"},
          {"--data-dir=" + data, "--config=" + config.string(), "--remote=Sniper=1"}}) {
        // The options are const in the loop, so the command is appended to a copy and the
        // originals stay usable for the read.
        std::vector<std::string> args = options;
        args.insert(args.end(), {"prefs", "set", "Coins", "250"});
        EXPECT_EQ(runCommando(args).status, 0) << options[0];
        // Given after the command, before its arguments, they count the same.
        CommandOutcome read = runCommando({"prefs", "get", options[0], options[1], "Coins"});
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.out, "250\n");
        // Without this the second round could read the 250 stored by the first and pass even if
        // its own set had gone elsewhere.
        std::filesystem::remove_all(data);
    }
    // The configuration file reaches the run: its bad line is told on err.
    CommandOutcome demo = runCommando({"--data-dir=" + data, "--config=" + config.string(), "demo"});
    // A bad line in the configuration file is reported with its file and line number, here 1, but
    // does not fail the run.
    EXPECT_EQ(demo.status, 0);
    EXPECT_EQ(demo.err, "commando: " + config.string() + ":1: expected a line \"name = value\", ignored\n");
}

// A word in the place of a value is taken as that value even when it looks like an option:
// -2147483648, the smallest 32-bit number, is stored, and "--help" becomes the text of Mode
// instead of printing help. The key "-key" is given after "--".
TEST(CommandLine, TextsAndNumbersMayStartWithADash) {
    TemporaryFolder folder;
    const std::string data = "--data-dir=" + folder.path().string();
    EXPECT_EQ(runCommando({data, "prefs", "set", "Level Completed", "-2147483648"}).status, 0);
    EXPECT_EQ(runCommando({data, "prefs", "set-text", "Mode", "--help"}).status, 0);
    EXPECT_EQ(runCommando({data, "prefs", "set", "--", "-key", "-1"}).status, 0);
    // The keys come out sorted, not in the order they were stored: "-key" was set last but "-"
    // sorts before "L", and "L" before "M".
    EXPECT_EQ(runCommando({data, "prefs", "dump"}).out, "{\"-key\":-1,\"Level Completed\":-2147483648,\"Mode\":\"--help\"}\n");
}

// The expected lines fit a steady two segments per second: 2 of 40 after 1 s and 40 of 40 after 20
// s, with the next scene loaded just after that, at 20.02 s of game time.
TEST(Demo, FillsTheBarOverTwentySecondsThenReachesBuildIndexTwo) {
    TemporaryFolder folder;
    CommandOutcome r = runCommando({"--data-dir", folder.path().string(), "demo"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("log: Scene loading demo loaded (build index 5)\n"), std::string::npos);
    EXPECT_NE(r.out.find("1 s: 2 of 40 segments lit, highlight at 100%, top banner shown\n"), std::string::npos);
    EXPECT_NE(r.out.find("20 s: 40 of 40 segments lit"), std::string::npos);
    EXPECT_NE(r.out.find("log: Scene hut testing loaded (build index 2)\n"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("Scene hut testing (build index 2) loaded after 20.02 s of game time\n")) << r.out;
    // Error lines of the start are printed on out, as the next test shows, so an empty err alone
    // would not prove that there were none.
    EXPECT_EQ(r.out.find("error:"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

// Both obstacles are laid in the data folder before the run, and neither stops it: the status
// stays 0. They are told in different places, the damaged store on out and the configuration file
// on err.
TEST(Demo, ShowsTheErrorLinesOfItsStart) {
    TemporaryFolder folder;
    std::ofstream(folder.path() / "settings.db") << "not a database";
    // The default configuration file, here a pipe, is passed over with a line instead of waited on.
    ASSERT_EQ(mkfifo((folder.path() / "commando.conf").c_str(), 0600), 0);
    CommandOutcome r = runCommando({"--data-dir", folder.path().string(), "demo"});
    EXPECT_EQ(r.status, 0);
    const std::string damaged = "error: Stored settings: " + (folder.path() / "settings.db").string() + " is damaged";
    // The line must come first on out, ahead of anything the scene prints.
    EXPECT_EQ(r.out.rfind(damaged, 0), 0u) << r.out;
    EXPECT_NE(r.out.find("moved it aside to "), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("commando.conf cannot be read (it is a FIFO); using the defaults"), std::string::npos)
        << r.err;
}

// A plain file at the path of the data folder cannot be replaced by a new store the way a damaged
// settings.db can, so here the run ends with status 1. The cause is on out and the command's own
// summary on err.
TEST(Demo, AnUnusableDataFolderIsAMessageAndStatusOne) {
    TemporaryFolder folder;
    const fs::path data = folder.path() / "data";
    std::ofstream(data) << "a file where the folder should be";
    CommandOutcome r = runCommando({"--data-dir", data.string(), "demo"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("error: Stored settings: cannot create the data folder " + data.string(), 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("segments lit"), std::string::npos) << r.out;  // no frame ran
    EXPECT_EQ(r.err, "commando: the data folder " + data.string() + " cannot hold the stored settings\n");
}

// A capture needs a window: without a display nothing is played instead, and the status says it
// failed.
TEST(Play, ACaptureWithoutADisplayFailsWithALineAndPlaysNothing) {
    // The optional keeps apart a variable that was not set and one that was set to an empty text,
    // so each can be put back exactly as it was.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"}) {
        const char* value = getenv(name);
        // The value is copied into a string before unsetenv, because the pointer from getenv need
        // not stay valid once the environment changes.
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        unsetenv(name);
    }
    TemporaryFolder folder;
    const fs::path picture = folder.path() / "shot.png";
    CommandOutcome r = runCommando({"--data-dir", folder.path().string(), "play", "--capture-after", "3", "--capture", picture.string()});
    // Restored straight after the run and before any check, so that later tests in this process
    // find the environment they started with.
    for (auto& [name, value] : saved) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "commando play: no picture is captured to " + picture.string() + ": there is no window\n");
    EXPECT_EQ(r.out.find("mission"), std::string::npos) << "the bot did not play: " << r.out;
    EXPECT_EQ(r.out.find("falling back"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(picture));
}

// The bot plays on the saved progress: the whole campaign on a new folder, then the last card again;
// a folder that cannot hold the progress is a message and nothing is played.
TEST(Autoplay, PlaysOnTheSavedProgressAndRefusesAFolderThatCannotKeepIt) {
    TemporaryFolder folder;
    const std::string data = (folder.path() / "data").string();
    CommandOutcome first = runCommando({"--data-dir", data, "autoplay"});
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("campaign: 8 of 8 missions completed in this run"), std::string::npos) << first.out;
    EXPECT_EQ(first.out.find("error:"), std::string::npos) << first.out;
    // A separate command reads the count, so it must have reached the stored settings and not just
    // the memory of the first run.
    CommandOutcome stored = runCommando({"--data-dir", data, "prefs", "get", "Level Completed"});
    EXPECT_EQ(stored.out, "8\n");
    CommandOutcome again = runCommando({"--data-dir", data, "autoplay"});
    EXPECT_EQ(again.status, 0) << again.out;
    // With 8 stored there is no next mission, so the second run starts with mission 8 and its line
    // is the first on out. This depends on the first run having finished the campaign in the same
    // folder.
    EXPECT_EQ(again.out.rfind("mission 8/8 \"Watch Tower\": won", 0), 0u) << again.out;
    EXPECT_NE(again.out.find("campaign: 1 of 8 missions completed in this run"), std::string::npos) << again.out;

    // The second half uses its own path, a plain file, so the progress stored above plays no part
    // in the refusal.
    const fs::path file = folder.path() / "file";
    std::ofstream(file) << "a file where the folder should be";
    CommandOutcome refused = runCommando({"--data-dir", file.string(), "autoplay"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out.find("mission"), std::string::npos) << refused.out;
    EXPECT_EQ(refused.err, "commando: the data folder " + file.string() + " cannot hold the stored settings\n");
}

}  // namespace
