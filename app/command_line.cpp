#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/autoplay/autoplay_command.h"
#include "app/demo.h"
#include "app/play_command.h"
#include "app/prefs_command.h"
#include "app/replay/replay_command.h"
#include "app/scene_command.h"
#include "app/script_command.h"
#include "app/shots_command.h"
#include "engine/core/log.h"
#include "engine/services/configuration.h"
#include "engine/services/data_directory.h"
#include "engine/services/remote_settings.h"

namespace commando {

namespace {

// `commando help [COMMAND]`: the executable's help, or a command's.
void addHelpCommand(CLI::App& commando, CommandRun& chosen) {
    CLI::App* help = commando.add_subcommand("help", "show this text, or a command's (as COMMAND --help does)");
    auto command = std::make_shared<std::string>();
    help->add_option("COMMAND", *command, "a command")->check([&commando](const std::string& name) {
        for (const CLI::App* known : commando.get_subcommands({}))
            if (known->get_name() == name) return std::string();
        return "unknown command '" + name + "'";
    });
    help->callback([&commando, &chosen, command] {
        chosen = [&commando, command](const CommandContext& context) {
            // Straight from the formatter: App::help() would describe the help command itself.
            const CLI::App* about = command->empty() ? &commando : commando.get_subcommand(*command);
            const std::string name = command->empty() ? "commando" : "commando " + *command;
            context.out << commando.get_formatter()->make_help(about, name, CLI::AppFormatMode::Normal);
            return 0;
        };
    });
}

// Every command of the executable, in the order its help lists them.
constexpr AddCommand commands[] = {addAutoplayCommand, addDemoCommand, addPlayCommand, addReplayCommand, addShotsCommand, addScriptCommand, addSceneCommand, addPrefsCommand,
                                   addHelpCommand};

// --config must name a file that can be read as one: a pipe or a device would hold the run up.
std::string regularFile(const std::string& path) {
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0) return path + ": " + std::strerror(errno);
    if (S_ISDIR(status.st_mode)) return path + " is a folder";
    if (!S_ISREG(status.st_mode)) return path + " is not a regular file";
    return "";
}

std::string notEmpty(const std::string& value) { return value.empty() ? "needs a value" : ""; }

std::string remoteAssignment(const std::string& value) {
    engine::RemoteSettings check;
    return check.parseAssignment(value) ? "" : "'" + value + "' is not NAME=VALUE with a whole 32-bit number";
}

// The command the parse reached: the executable, or the deepest subcommand chosen.
const CLI::App* reached(const CLI::App& commando) {
    const CLI::App* app = &commando;
    while (!app->get_subcommands().empty()) app = app->get_subcommands().front();
    return app;
}

std::string commandPath(const CLI::App& commando) {
    std::string path;
    for (const CLI::App* app = reached(commando); app; app = app->get_parent())
        path = path.empty() ? app->get_name() : app->get_name() + " " + path;
    return path;
}

// Whether an option of that long name ("data-dir") that takes a value is known to the command or
// to any below it.
bool takesValue(const CLI::App& app, const std::string& name) {
    for (const CLI::Option* option : app.get_options())
        if (option->check_lname(name) && option->get_items_expected_max() != 0) return true;
    for (const CLI::App* command : app.get_subcommands({}))
        if (takesValue(*command, name)) return true;
    return false;
}

// An "--option=" with nothing after the "=" would have the next word taken as its value: it is
// refused for every option, before the parse. The message as a bad command line prints it, or "".
std::string emptyValue(const CLI::App& commando, const std::vector<std::string>& args, std::string& path) {
    const CLI::App* at = &commando;
    path = "commando";
    for (const std::string& word : args) {
        if (word == "--") break;
        const std::vector<const CLI::App*> inner = at->get_subcommands([&word](const CLI::App* c) { return c->check_name(word); });
        if (!inner.empty()) {
            at = inner.front();
            path += " " + word;
            continue;
        }
        if (word.size() > 3 && word.starts_with("--") && word.back() == '=' &&
            word.find('=') == word.size() - 1 && takesValue(commando, word.substr(2, word.size() - 3)))
            return word.substr(0, word.size() - 1) + " needs a value";
    }
    return "";
}

// One line: where, what, and where to look.
int badCommandLine(const CLI::App& commando, const CLI::ParseError& error, std::ostream& err) {
    const CLI::App* app = reached(commando);
    std::string message = error.what();
    // Where a command was expected: none, or an unknown word (handed up to the executable).
    if (dynamic_cast<const CLI::RequiredError*>(&error) && !app->get_subcommands({}).empty()) {
        const std::vector<std::string> left = commando.remaining();
        message = left.empty() ? "a command is needed" : "unknown command '" + left.front() + "'";
    }
    for (char& c : message) {
        if (c == '\n') c = ' ';
    }
    const std::string path = commandPath(commando);
    err << path << ": " << message << " (see '" << path << " --help')\n";
    return 2;
}

}  // namespace

std::filesystem::path GlobalOptions::dataFolder() const {
    return dataDirectory ? *dataDirectory : engine::defaultDataDirectory();
}

engine::AppOptions GlobalOptions::appOptions(std::ostream& err) const {
    engine::AppOptions options;
    options.dataDirectory = dataFolder();
    engine::Log log;
    options.configuration = engine::Configuration::load(configFile.value_or(dataFolder() / "commando.conf"), log);
    for (const auto& line : log.lines()) err << "commando: " << line.text << "\n";
    // The command line's remote settings go over the configuration file's.
    options.remoteSettings = options.configuration.remoteSettings();
    for (const std::string& assignment : remoteAssignments) options.remoteSettings.parseAssignment(assignment);
    return options;
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App commando("Commando, a commando and sniper shooting game, headless.", "commando");
    commando.require_subcommand(1);
    commando.get_formatter()->label("SUBCOMMAND", "COMMAND");
    commando.get_formatter()->label("Subcommands", "Commands");

    std::string dataDirectory, configFile;
    GlobalOptions options;
    commando.add_option("--data-dir", dataDirectory, "where the stored settings live\n"
                                                     "(default: $XDG_DATA_HOME/commando, else ~/.local/share/commando)")
        ->type_name("DIR")
        ->check(notEmpty);
    commando.add_option("--config", configFile, "the configuration file: addresses and identifiers as name = value\n"
                                                "lines (default: commando.conf in the data folder, when there is one)")
        ->type_name("FILE")
        ->check(regularFile);
    commando.add_option("--remote", options.remoteAssignments, "a remote setting (a 32-bit integer); may be repeated")
        ->type_name("NAME=VALUE")
        ->check(remoteAssignment);

    CommandRun chosen;
    for (AddCommand add : commands) add(commando, chosen);
    commando.footer(
        "Options take their value as --option VALUE or --option=VALUE, before the command's arguments.\n"
        "Exit status: 0 done, 1 the command failed, 2 a bad command line.");
    // Options given after a command (and before its arguments) are the executable's too.
    for (CLI::App* command : commando.get_subcommands({})) {
        command->fallthrough();
        for (CLI::App* inner : command->get_subcommands({})) inner->fallthrough();
    }

    std::string path;
    if (const std::string empty = emptyValue(commando, args, path); !empty.empty()) {
        err << path << ": " << empty << " (see '" << path << " --help')\n";
        return 2;
    }
    // CLI11 takes the words from the last to the first.
    std::vector<std::string> words(args.rbegin(), args.rend());
    try {
        commando.parse(words);
    } catch (const CLI::CallForHelp&) {
        out << commando.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << commando.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& error) {
        return badCommandLine(commando, error, err);
    }
    if (!dataDirectory.empty()) options.dataDirectory = dataDirectory;
    if (!configFile.empty()) options.configFile = configFile;
    return chosen ? chosen(CommandContext{options, out, err}) : 0;
}

}  // namespace commando
