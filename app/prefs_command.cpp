#include "app/prefs_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <variant>

#include "engine/core/log.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"

namespace commando {

namespace {

enum class Action { Get, Set, SetText, Delete, Dump, Reset };

// What the command line asked of the store.
struct Request {
    Action action = Action::Get;
    std::string key;
    std::string value;  // the number (checked) or the text
};

std::string wholeNumber(const std::string& text) {
    return engine::parseInt(text) ? "" : "'" + text + "' is not a whole 32-bit number";
}

// One JSON object on one line. Texts are UTF-8; bytes that are not are replaced (U+FFFD), so the
// output is always valid JSON.
void writeDump(std::ostream& out, const engine::StoredSettings& store) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : store.entries()) {
        if (const int* number = std::get_if<int>(&value)) {
            object[key] = *number;
        } else {
            object[key] = std::get<std::string>(value);
        }
    }
    out << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

int run(const Request& request, const CommandContext& context) {
    // The store's own error lines (a damaged file set aside, a failed save) are shown on err.
    engine::Log log;
    log.setEcho([&context](const engine::Log::Line& line) {
        if (line.level == engine::Log::Level::Error) context.err << "commando prefs: " << line.text << '\n';
    });
    const auto store = engine::StoredSettings::open(context.options.dataFolder(), log);
    if (!store->persistent()) return 1;

    switch (request.action) {
        case Action::Get:
            if (const engine::StoredValue* value = store->find(request.key)) {
                if (const int* number = std::get_if<int>(value)) {
                    context.out << *number << '\n';
                } else {
                    context.out << std::get<std::string>(*value) << '\n';
                }
            } else {
                context.out << "0\n";
            }
            break;
        case Action::Set: store->setInt(request.key, *engine::parseInt(request.value)); break;
        case Action::SetText: store->setString(request.key, request.value); break;
        case Action::Delete: store->deleteKey(request.key); break;
        case Action::Dump: writeDump(context.out, *store); break;
        case Action::Reset: store->deleteAll(); break;
    }
    // Exit status 0 only once the change is on the disk.
    return store->close() ? 0 : 1;
}

}  // namespace

void addPrefsCommand(CLI::App& commando, CommandRun& chosen) {
    CLI::App* prefs = commando.add_subcommand("prefs", "read and edit the stored settings (keys are case-sensitive)");
    prefs->require_subcommand(1);
    auto request = std::make_shared<Request>();
    const auto add = [prefs, &chosen, request](const char* name, Action action, const char* description) {
        CLI::App* command = prefs->add_subcommand(name, description);
        // Everything after the key is the value, even a text that starts with '-'.
        command->positionals_at_end();
        command->callback([&chosen, request, action] {
            request->action = action;
            chosen = [request](const CommandContext& context) { return run(*request, context); };
        });
        return command;
    };
    const auto key = [request](CLI::App* command) { command->add_option("KEY", request->key, "the key")->required(); };

    key(add("get", Action::Get, "print the value of KEY; an absent key prints 0, as the game reads it"));
    CLI::App* set = add("set", Action::Set, "store the whole 32-bit number VALUE under KEY");
    key(set);
    set->add_option("VALUE", request->value, "a whole 32-bit number")->required()->check(wholeNumber);
    CLI::App* setText = add("set-text", Action::SetText, "store TEXT under KEY");
    key(setText);
    setText->add_option("TEXT", request->value, "any text")->required();
    key(add("delete", Action::Delete, "remove KEY (nothing happens when it is absent)"));
    add("dump", Action::Dump, "print every key and value as one JSON object on one line");
    add("reset", Action::Reset, "remove every key");
}

}  // namespace commando
