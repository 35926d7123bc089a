#include "engine/core/value.h"

#include <cmath>
#include <limits>

namespace engine {

int Value::asInt() const {
    if (auto i = std::get_if<int>(&data_)) return *i;
    if (auto b = std::get_if<bool>(&data_)) return *b ? 1 : 0;
    if (auto f = std::get_if<float>(&data_)) {
        // Truncate toward zero like a cast, but never outside the int range.
        if (std::isnan(*f)) return 0;
        if (*f >= 2147483647.0f) return std::numeric_limits<int>::max();
        if (*f <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(*f);
    }
    return 0;
}

float Value::asFloat() const {
    if (auto f = std::get_if<float>(&data_)) return *f;
    if (auto i = std::get_if<int>(&data_)) return static_cast<float>(*i);
    if (auto b = std::get_if<bool>(&data_)) return *b ? 1.0f : 0.0f;
    return 0.0f;
}

std::string Value::asString() const {
    if (auto s = std::get_if<std::string>(&data_)) return *s;
    return {};
}

Vector3 Value::asVector3() const {
    if (auto v = std::get_if<Vector3>(&data_)) return *v;
    return {};
}

}  // namespace engine
