/*
 * Turns one line of text into words, and one word into a value. splitWords walks the line once and
 * strips the outer quotes and escapes of quoted words; parseValue then takes one of those words
 * and yields either a plain literal or a list of pieces, each some text and possibly a parsed
 * path. Both give back an empty optional when the input is wrong, with the reason written through
 * the error pointer. No state is kept between calls.
 */
#include "app/script/script_parser.h"

#include <charconv>

namespace commando {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// T has to be named at the call, since the arguments do not reveal it. With a null error the
// reason is dropped.
template <class T>
std::optional<T> failed(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

std::optional<engine::Value> number(std::string_view text) {
    // Digits, a sign and a point only: no "nan", "inf" or exponents.
    if (text.empty() || text.find_first_not_of("0123456789.-") != std::string_view::npos) return std::nullopt;
    int whole = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
    // The whole text must be used up: "1.5" stops at the point here and goes on to the float
    // below, while "1-2" fails both ways.
    if (ec == std::errc() && end == text.data() + text.size()) return engine::Value(whole);
    // An integer too large for int, such as 3000000000, is refused instead of becoming a rounded
    // float.
    if (ec == std::errc::result_out_of_range && end == text.data() + text.size()) return std::nullopt;
    float real = 0;
    auto [fend, fec] = std::from_chars(text.data(), text.data() + text.size(), real, std::chars_format::fixed);
    if (fec == std::errc() && fend == text.data() + text.size()) return engine::Value(real);
    return std::nullopt;
}

// The index just past the } that closes the { at start, skipping quoted parts of the path.
std::optional<std::size_t> closingBrace(std::string_view text, std::size_t start) {
    bool quoted = false;
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Skips the escaped character, so \" does not end the quoted part.
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '}') {
            return i + 1;
        } else if (c == '{') {
            // Braces do not nest: a second { outside quotes makes the first count as left open.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<Word>> splitWords(std::string_view line, std::string* error) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        // Tested only where a word starts, so a#b stays one word with its # in it.
        if (line[i] == '#') break;
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            // Without an end condition: only the closing quote or a failure leaves this loop.
            for (++i;; ++i) {
                if (i >= line.size()) return failed<std::vector<Word>>(error, "a quote is left open");
                char c = line[i];
                if (c == '"') break;
                if (c == '\\') {
                    if (++i >= line.size()) return failed<std::vector<Word>>(error, "a quote is left open");
                    char e = line[i];
                    if (e == 'n') c = '\n';
                    else if (e == '"' || e == '\\') c = e;
                    else return failed<std::vector<Word>>(error, std::string("unknown escape \\") + e);
                }
                word.text += c;
            }
            ++i;
            // Otherwise "a"b would silently become the two words a and b.
            if (i < line.size() && !isSpace(line[i]))
                return failed<std::vector<Word>>(error, "a space must follow a closing quote");
        } else {
            // A quoted part inside a word (an object's name in a path) is kept as written.
            bool quoted = false;
            for (; i < line.size() && (quoted || !isSpace(line[i])); ++i) {
                char c = line[i];
                word.text += c;
                // The backslash and the character after it are both kept, so an escaped quote
                // neither flips quoted here nor ends the quoted part in closingBrace later.
                if (quoted && c == '\\' && i + 1 < line.size()) word.text += line[++i];
                else if (c == '"') quoted = !quoted;
            }
            if (quoted) return failed<std::vector<Word>>(error, "a quote is left open");
        }
        // An empty pair of quotes also gets here and gives a word with empty text.
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<ScriptValue> parseValue(const Word& word, std::string* error) {
    ScriptValue value;
    value.written = word.quoted ? "\"" + word.text + "\"" : word.text;
    const std::string_view text = word.text;
    if (text.find('{') == std::string_view::npos && text.find('}') == std::string_view::npos) {
        // Comes before the other kinds, so a quoted "5" or "true" stays a text.
        if (word.quoted) {
            value.literal = word.text;
            return value;
        }
        if (text == "true" || text == "false") {
            value.literal = text == "true";
            return value;
        }
        if (std::optional<engine::Value> n = number(text)) {
            value.literal = *n;
            return value;
        }
        return failed<ScriptValue>(error, "'" + word.text + "' is not a value (texts are quoted)");
    }
    // Text gathers in literal until a path closes the piece: "HP {A.b}/{C.d}!" gives "HP " with
    // A.b, "/" with C.d, and "!" without a path.
    std::size_t at = 0;
    std::string literal;
    while (at < text.size()) {
        char c = text[at];
        if (c == '}') return failed<ScriptValue>(error, "a } without its {");
        if (c != '{') {
            literal += c;
            ++at;
            continue;
        }
        std::optional<std::size_t> end = closingBrace(text, at);
        if (!end) return failed<ScriptValue>(error, "a { is left open");
        std::string reason;
        // at is on the { and *end just past the }, so both braces are left out: for {A.b}, at is
        // 0, *end is 5, and 3 characters are taken from index 1.
        std::optional<engine::InspectorPath> path = engine::parsePath(text.substr(at + 1, *end - at - 2), &reason);
        if (!path) return failed<ScriptValue>(error, "bad path in {}: " + reason);
        value.pieces.push_back(ScriptValue::Piece{std::move(literal), std::move(path)});
        // A moved-from string may hold anything, so it is emptied before the next piece.
        literal.clear();
        at = *end;
    }
    if (!literal.empty()) value.pieces.push_back(ScriptValue::Piece{std::move(literal), std::nullopt});
    // Judged after the trailing text is added, so {A.b}x has two pieces and is not lone. A single
    // piece with an empty literal must have a path, which evaluate relies on.
    value.lonePath = !word.quoted && value.pieces.size() == 1 && value.pieces[0].literal.empty();
    return value;
}

}  // namespace commando
