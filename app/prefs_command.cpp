#include "app/prefs_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string_view>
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

// The length of the UTF-8 sequence that starts at text[at], or 0 when none valid does: a stray
// continuation byte, an overlong form, a surrogate, a code point beyond U+10FFFF, a cut sequence.
std::size_t utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // below: overlong
        if (lead == 0xED) high = 0x9F;  // above: a surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // below: overlong
        if (lead == 0xF4) high = 0x8F;  // above: beyond U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// What the game shows and the dump prints is UTF-8: a key or text of other bytes is refused.
std::string utf8Text(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceAt(text, at);
        if (length == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[at]));
            return "not valid UTF-8 (byte " + std::string(byte) + " at offset " + std::to_string(at) + ")";
        }
        at += length;
    }
    return "";
}

// A stored key or text as the dump prints it, so that two different ones never print the same.
// UTF-8 is printed as it is, but for U+FFFD, the mark of a byte that is not UTF-8: such a byte is
// printed as the mark and its two hex digits (byte FF as U+FFFD "FF"), and so is each byte of a
// stored mark (U+FFFD "EF", U+FFFD "BF", U+FFFD "BD").
std::string dumpedText(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBF\xBD";
    std::string printed;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceAt(text, at);
        if (length > 0 && text.substr(at, length) != mark) {
            printed += text.substr(at, length);
            at += length;
            continue;
        }
        for (const std::size_t end = at + (length > 0 ? length : 1); at < end; ++at) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(text[at]));
            printed.append(mark).append(hex);
        }
    }
    return printed;
}

// One JSON object on one line, a member per key, losslessly: bytes that are not UTF-8 are
// printed as dumpedText() says.
void writeDump(std::ostream& out, const engine::StoredSettings& store) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : store.entries()) {
        if (const int* number = std::get_if<int>(&value)) {
            object[dumpedText(key)] = *number;
        } else {
            object[dumpedText(key)] = dumpedText(std::get<std::string>(value));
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
    const auto key = [request](CLI::App* command) {
        return command->add_option("KEY", request->key, "the key")->required();
    };

    key(add("get", Action::Get, "print the value of KEY; an absent key prints 0, as the game reads it"));
    CLI::App* set = add("set", Action::Set, "store the whole 32-bit number VALUE under KEY (UTF-8)");
    key(set)->check(utf8Text);
    set->add_option("VALUE", request->value, "a whole 32-bit number")->required()->check(wholeNumber);
    CLI::App* setText = add("set-text", Action::SetText, "store TEXT under KEY (both UTF-8)");
    key(setText)->check(utf8Text);
    setText->add_option("TEXT", request->value, "any UTF-8 text")->required()->check(utf8Text);
    key(add("delete", Action::Delete, "remove KEY (nothing happens when it is absent)"));
    add("dump", Action::Dump,
        "print every key and value as one JSON object on one line; a byte that is not UTF-8 prints as "
        "U+FFFD and its two hex digits");
    add("reset", Action::Reset, "remove every key");
}

}  // namespace commando
