#include "app/prefs_command.h"

#include "engine/core/log.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string_view>
#include <variant>

namespace {

constexpr const char* usage =
    "usage: commando prefs COMMAND\n"
    "  get KEY            print the value of KEY; an absent key prints 0, as the game reads it\n"
    "  set KEY VALUE      store the whole 32-bit number VALUE under KEY\n"
    "  set-text KEY TEXT  store TEXT under KEY\n"
    "  delete KEY         remove KEY (nothing happens when it is absent)\n"
    "  dump               print every key and value as one JSON object on one line\n"
    "  reset              remove every key\n"
    "  help               print this text\n"
    "Keys are case-sensitive. Exit status: 0 done, 1 the settings could not be read or saved,\n"
    "2 a bad command line.\n";

struct Command {
    std::string_view name;
    std::string_view arguments;  // as the usage line names them
    std::size_t argumentCount;
};

constexpr Command commands[] = {
    {"get", "KEY", 1},       {"set", "KEY VALUE", 2}, {"set-text", "KEY TEXT", 2}, {"delete", "KEY", 1},
    {"dump", "", 0},         {"reset", "", 0},        {"help", "", 0},
};

int badCommandLine(std::ostream& err, const std::string& message) {
    err << "commando prefs: " << message << '\n';
    return 2;
}

// A JSON string: quotes, backslashes and control characters escaped; other bytes (UTF-8) as they are.
void writeJsonString(std::ostream& out, std::string_view text) {
    out << '"';
    for (const char c : text) {
        switch (c) {
            case '"': out << "\\\""; break;
            case '\\': out << "\\\\"; break;
            case '\b': out << "\\b"; break;
            case '\f': out << "\\f"; break;
            case '\n': out << "\\n"; break;
            case '\r': out << "\\r"; break;
            case '\t': out << "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out << escaped;
                } else {
                    out << c;
                }
        }
    }
    out << '"';
}

void writeDump(std::ostream& out, const engine::StoredSettings& store) {
    out << '{';
    bool first = true;
    for (const auto& [key, value] : store.entries()) {
        if (!first) out << ',';
        first = false;
        writeJsonString(out, key);
        out << ':';
        if (const int* number = std::get_if<int>(&value)) {
            out << *number;
        } else {
            writeJsonString(out, std::get<std::string>(value));
        }
    }
    out << "}\n";
}

}  // namespace

int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                    std::ostream& err) {
    if (args.empty()) return badCommandLine(err, "missing command; 'commando prefs help' lists them");
    const std::string& name = args[0];
    const Command* command = std::find_if(std::begin(commands), std::end(commands),
                                          [&name](const Command& candidate) { return candidate.name == name; });
    if (command == std::end(commands)) return badCommandLine(err, "unknown command '" + name + "'; 'commando prefs help' lists them");
    if (args.size() - 1 != command->argumentCount) {
        std::string expected = "usage: commando prefs " + name;
        if (!command->arguments.empty()) expected += " " + std::string(command->arguments);
        return badCommandLine(err, expected);
    }
    if (name == "help") {
        out << usage;
        return 0;
    }
    std::optional<int> number;
    if (name == "set") {
        number = engine::parseInt(args[2]);
        if (!number) return badCommandLine(err, "'" + args[2] + "' is not a whole 32-bit number");
    }

    // The store's own error lines (a damaged file set aside, a failed save) are shown on err.
    engine::Log log;
    log.setEcho([&err](const engine::Log::Line& line) {
        if (line.level == engine::Log::Level::Error) err << "commando prefs: " << line.text << '\n';
    });
    const auto store = engine::StoredSettings::open(dataDir, log);
    if (!store->persistent()) return 1;

    const std::string key = args.size() > 1 ? args[1] : std::string();
    if (name == "get") {
        const engine::StoredValue* value = store->find(key);
        if (!value) {
            out << "0\n";
        } else if (const int* stored = std::get_if<int>(value)) {
            out << *stored << '\n';
        } else {
            out << std::get<std::string>(*value) << '\n';
        }
    } else if (name == "set") {
        store->setInt(key, *number);
    } else if (name == "set-text") {
        store->setString(key, args[2]);
    } else if (name == "delete") {
        store->deleteKey(key);
    } else if (name == "dump") {
        writeDump(out, *store);
    } else if (name == "reset") {
        store->deleteAll();
    }

    const std::size_t linesBeforeCommit = log.lines().size();
    store->commit();
    return log.lines().size() == linesBeforeCommit ? 0 : 1;
}
