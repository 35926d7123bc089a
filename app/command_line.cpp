#include "app/command_line.h"

#include <filesystem>
#include <optional>

#include "app/demo.h"
#include "app/prefs_command.h"
#include "engine/core/log.h"
#include "engine/services/configuration.h"
#include "engine/services/data_directory.h"
#include "engine/services/remote_settings.h"

namespace commando {

namespace {

constexpr const char* usage =
    "usage: commando [OPTIONS] COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  demo                     a headless run of the loading screen demo, printing its log\n"
    "  prefs get KEY            print a stored setting (0 when absent)\n"
    "  prefs set KEY VALUE      store a 32-bit integer\n"
    "  prefs set-text KEY TEXT  store a text\n"
    "  prefs delete KEY         delete one stored setting\n"
    "  prefs dump               print every stored setting as one JSON object\n"
    "  prefs reset              delete every stored setting\n"
    "  help                     show this text\n"
    "\n"
    "Options:\n"
    "  --data-dir DIR           where the stored settings live\n"
    "                           (default: $XDG_DATA_HOME/commando, else ~/.local/share/commando)\n"
    "  --config FILE            the configuration file (default: commando.conf in the data folder,\n"
    "                           when there is one): addresses and identifiers as name = value lines\n"
    "  --remote NAME=VALUE      a remote setting (a 32-bit integer); may be given more than once\n"
    "  -h, --help               show this text\n";

int badUsage(std::ostream& err, const std::string& message) {
    err << "commando: " << message << "\n" << "Try 'commando --help'.\n";
    return 2;
}

// A missing file gives the defaults; a line it cannot use is told on err and passed over.
engine::Configuration loadConfiguration(const std::filesystem::path& file, std::ostream& err) {
    engine::Log log;
    engine::Configuration configuration = engine::Configuration::load(file, log);
    for (const auto& line : log.lines()) err << "commando: " << line.text << "\n";
    return configuration;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> configFile;
    std::vector<std::string> remoteAssignments;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            out << usage;
            return 0;
        }
        if (arg == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return badUsage(err, "--data-dir needs a folder");
            dataDir = args[++i];
            continue;
        }
        if (arg.starts_with("--data-dir=")) {
            if (arg.size() == 11) return badUsage(err, "--data-dir needs a folder");
            dataDir = arg.substr(11);
            continue;
        }
        if (arg == "--config") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return badUsage(err, "--config needs a file");
            configFile = args[++i];
            continue;
        }
        if (arg == "--remote") {
            engine::RemoteSettings check;
            if (i + 1 >= args.size() || !check.parseAssignment(args[i + 1]))
                return badUsage(err, "--remote needs NAME=VALUE with a 32-bit integer value");
            remoteAssignments.push_back(args[++i]);
            continue;
        }
        if (arg.starts_with("-")) return badUsage(err, "unknown option " + arg);
        break;
    }
    if (i >= args.size()) return badUsage(err, "no command given");

    const std::string& command = args[i];
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    std::filesystem::path folder = dataDir ? *dataDir : engine::defaultDataDirectory();
    if (command == "help") {
        out << usage;
        return 0;
    }
    if (command == "prefs") return runPrefsCommand(rest, folder, out, err);
    if (command == "demo") {
        if (!rest.empty()) return badUsage(err, "demo takes no arguments");
        engine::AppOptions options;
        options.dataDirectory = folder;
        options.configuration = loadConfiguration(configFile.value_or(folder / "commando.conf"), err);
        // The command line's remote settings go over the configuration file's.
        options.remoteSettings = options.configuration.remoteSettings();
        for (const std::string& assignment : remoteAssignments) options.remoteSettings.parseAssignment(assignment);
        return runDemo(std::move(options), out);
    }
    return badUsage(err, "unknown command " + command);
}

}  // namespace commando
