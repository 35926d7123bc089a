#pragma once

#include <string>
#include <variant>

#include "engine/math/vector.h"

namespace engine {

// The optional argument of a named message.
class Value {
public:
    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(static_cast<float>(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(Vector3 v) : data_(v) {}

    bool empty() const { return std::holds_alternative<std::monostate>(data_); }
    // Numbers convert between int and float; anything else reads as 0.
    int asInt() const;
    float asFloat() const;
    std::string asString() const;
    Vector3 asVector3() const;

private:
    std::variant<std::monostate, bool, int, float, std::string, Vector3> data_;
};

}  // namespace engine
