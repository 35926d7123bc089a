/*
 * Runs scenario files line by line and sums their checks up in an exit status. runScripts loads
 * the configuration once and gives each readable file to runFile, which builds a new app and a
 * ScriptRun for it; runScriptLines then looks up and calls the command of each line. It needs only
 * a ScriptRun and a stream, so a caller with its own app can use it too. The tally is shared by
 * all files, and a file that stops early does not keep the later ones from running.
 */
#include "app/script/script_runner.h"

#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/script/script_commands.h"
#include "app/script/script_run.h"
#include "engine/run/app.h"
#include "engine/services/regular_file.h"
#include "scenes/build_scenes.h"
#include "scenes/component_index.h"

namespace commando {

namespace {

// One file, one app run. Whether every line could run.
bool runFile(const ScriptOptions& options, const engine::Configuration& configuration, const std::string& name,
             std::istream& text, std::ostream& out, ScriptTally& tally) {
    engine::AppOptions appOptions;
    appOptions.seed = options.seed;
    appOptions.dataDirectory = options.dataDirectory;
    appOptions.configuration = configuration;
    appOptions.remoteSettings = configuration.remoteSettings();
    // Applied after the configuration's own remote settings, so that these assignments come on
    // top.
    for (const std::string& assignment : options.remoteSettings) appOptions.remoteSettings.parseAssignment(assignment);
    engine::App app(std::move(appOptions));
    app.log().setEcho([&out](const engine::Log::Line& line) {
        out << (line.level == engine::Log::Level::Error ? "error: " : "log: ") << line.text << "\n";
    });
    addBuildScenes(app.scenes(), app.configuration());

    // Declared after app, so it is destroyed first and its reference to the app stays valid.
    ScriptRun run(app, componentIndex(), name, out, tally);
    return runScriptLines(run, text);
}

}  // namespace

// Ends at the first line that cannot run; failed checks only count in the tally and let the lines
// go on.
bool runScriptLines(ScriptRun& run, std::istream& text) {
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        run.setLine(number);
        std::string reason;
        std::optional<std::vector<Word>> words = splitWords(line, &reason);
        // stop prints the reason; the comma drops its Step and returns false.
        if (!words) return run.stop(reason), false;
        if (words->empty()) continue;
        // A copy, because the word is erased from the list below while its text is still needed
        // for readsOnly and the messages.
        const Word first = words->front();
        // A quoted first word is not looked up, so it always ends as an unknown command.
        const ScriptCommand* command = first.quoted ? nullptr : findScriptCommand(first.text);
        if (!command) return run.stop("unknown command " + first.text), false;
        if (!command->handler) return run.stop(first.text + " is not available yet: it comes with " + std::string(command->comesWith)), false;
        words->erase(words->begin());
        // The targets found stay known over consecutive expect lines only: any other command may
        // run game code or frames that add, move or remove components.
        const bool readsOnly = first.text == "expect";
        // Drops what earlier expect lines found, so this command looks its targets up afresh.
        if (!readsOnly) run.inspector().forgetTargets();
        Step step = Step::Next;
        try {
            step = command->handler(run, *words);
        } catch (const std::exception& e) {
            // Game code reached through a path (a computed field) that fails stops this file only.
            step = run.stop(first.text + " failed: " + e.what());
        }
        // Drops what the command itself found, since it may have changed the components
        // afterwards. This also runs after an exception, which the catch above has turned into a
        // Step.
        if (!readsOnly) run.inspector().forgetTargets();
        if (step == Step::EndFile) return false;
    }
    return true;
}

int runScripts(const ScriptOptions& options, std::ostream& out, std::ostream& err) {
    engine::Configuration configuration = engine::Configuration::defaults();
    if (options.configFile) {
        engine::Log log;
        configuration = engine::Configuration::load(*options.configFile, log);
        for (const auto& line : log.lines()) err << "commando: " << line.text << "\n";
    }
    ScriptTally tally;
    bool allRan = true;
    for (const std::string& file : options.files) {
        if (file == "-") {
            std::istream& in = options.standardInput ? *options.standardInput : std::cin;
            // runFile stands left of the &&, so the file runs even when an earlier one has failed.
            allRan = runFile(options, configuration, "stdin", in, out, tally) && allRan;
            // A read error ends the line loop just as the end of the input does; only bad() tells
            // them apart.
            if (in.bad()) {
                out << "stdin: cannot be read: a read error stopped it\n";
                allRan = false;
            }
            continue;
        }
        // A regular file or a pipe: a folder reads as empty and a device without end.
        struct stat status{};
        // When stat itself fails, as for a missing file, the open below fails and reports it.
        if (::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
            out << file << ": cannot be read: it is " << engine::fileKindName(status.st_mode) << "\n";
            allRan = false;
            continue;
        }
        std::ifstream text(file);
        if (!text) {
            out << file << ": cannot be read\n";
            allRan = false;
            continue;
        }
        allRan = runFile(options, configuration, file, text, out, tally) && allRan;
        if (text.bad()) {
            out << file << ": cannot be read: a read error stopped it\n";
            allRan = false;
        }
    }
    out << tally.passed << " passed, " << tally.failed << " failed\n";
    // Comes before the failed checks: with 3 failed checks and one file that could not run, the
    // status is 2.
    if (!allRan) return 2;
    return tally.failed > 0 ? 1 : 0;
}

}  // namespace commando
