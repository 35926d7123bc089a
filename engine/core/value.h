#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

// A typed value: the optional argument of a named message, and a leaf field as the inspector reads
// and writes it (integer, float, bool, text, vector or colour).
class Value {
public:
    enum class Kind { None, Bool, Integer, Float, Text, Vector, Colour };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(static_cast<float>(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(Vector3 v) : data_(v) {}
    Value(Color v) : data_(v) {}

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool empty() const { return kind() == Kind::None; }
    // Numbers convert between int and float; anything else reads as 0.
    int asInt() const;
    float asFloat() const;
    std::string asString() const;
    Vector3 asVector3() const;
    Color asColor() const;

    // The text form: "12", "62.5", "true", the text itself, "(1, 2, 3)", "RGBA(1, 0, 0, 1)"; "" when empty.
    std::string text() const;
    // Parses the text form of a value of this kind: "12" as an Integer, "1, 2, 3" or "(1, 2, 3)" as a
    // Vector, "RGBA(1, 0, 0, 1)" or "1 0 0 1" as a Colour. Nothing when the text does not fit.
    static std::optional<Value> parse(Kind kind, std::string_view text);

    friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

private:
    // In the order of Kind.
    std::variant<std::monostate, bool, int, float, std::string, Vector3, Color> data_;
};

}  // namespace engine
