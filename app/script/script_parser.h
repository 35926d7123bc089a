#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_paths.h"
#include "engine/core/value.h"

namespace commando {

// One word of a scenario line. A quoted word ("two words") is unescaped (\" \\ \n) and marked;
// an unquoted word keeps quoted parts inside it as written (Text@"Play button".text).
struct Word {
    std::string text;
    bool quoted = false;
    friend bool operator==(const Word&, const Word&) = default;
};

// Splits a line into words at spaces and tabs; a word starting with # starts a comment that runs to
// the end of the line. Nothing and the reason in error for a quote left open, an unknown escape, or
// text right after a closing quote.
std::optional<std::vector<Word>> splitWords(std::string_view line, std::string* error);

// A value as a scenario writes it: true or false, an integer, a float, or a text; {PATH} anywhere in
// it (also inside a quoted text) stands for that path's current value. A lone unquoted {PATH} keeps
// the path's type; anywhere else the value is a text with the path's text form put in.
struct ScriptValue {
    struct Piece {
        std::string literal;                        // text before the path, or the whole text
        std::optional<engine::InspectorPath> path;  // then this path's value, if any
    };
    engine::Value literal;     // a bool, integer or float, or a text without paths
    std::vector<Piece> pieces; // a value with paths in it
    bool lonePath = false;     // the whole value is one unquoted {PATH}

    bool hasPaths() const { return !pieces.empty(); }
    // The value as written, for messages.
    std::string written;
};

// Parses a word as a value; nothing and the reason when it is not one (a bare word, a brace left
// open, a bad path).
std::optional<ScriptValue> parseValue(const Word& word, std::string* error);

}  // namespace commando
