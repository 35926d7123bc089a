/*
 * Reads a typed value as another type, writes it as text and parses that text back. The getters
 * look at which alternative the variant holds and fall back to a zero or default result instead of
 * failing. Parsing is strict: the whole text must fit the requested kind, or the caller gets
 * nothing. The two local helpers do the float work for the Float, Vector and Colour kinds.
 */
#include "engine/core/value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/text/format.h"

namespace engine {

namespace {

// Succeeds only when the number uses up the whole text, so "1.5x", " 1.5" and "" fail; out is
// written on success alone.
bool parseFloat(std::string_view text, float& out) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

// "x, y, z", "x y z" or "(x, y, z)" into n floats.
bool parseFloats(std::string_view text, float* out, int n) {
    for (int i = 0; i < n; ++i) {
        while (!text.empty() && (text.front() == ' ' || text.front() == ',' || text.front() == '(')) text.remove_prefix(1);
        // The number ends at the next separator or at the end of the text. With too few numbers
        // the piece is empty and fails: "1, 2" read as three floats stops at i = 2, with out[0]
        // and out[1] already written.
        std::size_t cut = text.find_first_of(" ,)");
        if (!parseFloat(text.substr(0, cut), out[i])) return false;
        text.remove_prefix(cut == std::string_view::npos ? text.size() : cut);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == ')')) text.remove_prefix(1);
    // Anything left over, such as a fourth number for a vector, rejects the text.
    return text.empty();
}

}  // namespace

int Value::asInt() const {
    if (auto i = std::get_if<int>(&data_)) return *i;
    if (auto b = std::get_if<bool>(&data_)) return *b ? 1 : 0;
    if (auto f = std::get_if<float>(&data_)) {
        // Truncate toward zero like a cast, but never outside the int range.
        if (std::isnan(*f)) return 0;
        // As a float this limit rounds up to 2147483648, one past the largest int, so the test
        // must be >=; the next float below, 2147483520, still casts safely.
        if (*f >= 2147483647.0f) return std::numeric_limits<int>::max();
        if (*f <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(*f);
    }
    return 0;
}

float Value::asFloat() const {
    if (auto f = std::get_if<float>(&data_)) return *f;
    // Ints beyond 2^24 may round: 16777217 reads as 16777216.
    if (auto i = std::get_if<int>(&data_)) return static_cast<float>(*i);
    if (auto b = std::get_if<bool>(&data_)) return *b ? 1.0f : 0.0f;
    return 0.0f;
}

// Gives only held text; a number yields "" here, while text() would format it.
std::string Value::asString() const {
    if (auto s = std::get_if<std::string>(&data_)) return *s;
    return {};
}

Vector3 Value::asVector3() const {
    if (auto v = std::get_if<Vector3>(&data_)) return *v;
    return {};
}

Color Value::asColor() const {
    if (auto c = std::get_if<Color>(&data_)) return *c;
    return {};
}

std::string Value::text() const {
    switch (kind()) {
        case Kind::None: return {};
        case Kind::Bool: return std::get<bool>(data_) ? "true" : "false";
        case Kind::Integer: return decimal(std::get<int>(data_));
        case Kind::Float: return shortestFloat(std::get<float>(data_));
        case Kind::Text: return std::get<std::string>(data_);
        case Kind::Vector: {
            Vector3 v = std::get<Vector3>(data_);
            return "(" + shortestFloat(v.x) + ", " + shortestFloat(v.y) + ", " + shortestFloat(v.z) + ")";
        }
        case Kind::Colour: {
            Color c = std::get<Color>(data_);
            return "RGBA(" + shortestFloat(c.r) + ", " + shortestFloat(c.g) + ", " + shortestFloat(c.b) + ", " +
                   shortestFloat(c.a) + ")";
        }
    }
    return {};
}

std::optional<Value> Value::parse(Kind kind, std::string_view text) {
    switch (kind) {
        case Kind::None: return text.empty() ? std::optional<Value>(Value()) : std::nullopt;
        case Kind::Bool:
            if (text == "true" || text == "1") return Value(true);
            if (text == "false" || text == "0") return Value(false);
            return std::nullopt;
        case Kind::Integer: {
            int v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // Rejects "12.5", where parsing stops at the point, and numbers outside the int range.
            if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
            return Value(v);
        }
        case Kind::Float: {
            float v = 0;
            if (!parseFloat(text, v)) return std::nullopt;
            return Value(v);
        }
        case Kind::Text: return Value(std::string(text));
        case Kind::Vector: {
            float v[3];
            if (!parseFloats(text, v, 3)) return std::nullopt;
            return Value(Vector3{v[0], v[1], v[2]});
        }
        case Kind::Colour: {
            // The prefix is optional; parseFloats skips the bracket that follows it.
            if (text.starts_with("RGBA")) text.remove_prefix(4);
            float v[4];
            if (!parseFloats(text, v, 4)) return std::nullopt;
            return Value(Color{v[0], v[1], v[2], v[3]});
        }
    }
    return std::nullopt;
}

}  // namespace engine
