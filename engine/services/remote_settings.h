#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Named 32-bit integers that come from outside the game (configuration or the command line).
class RemoteSettings {
public:
    int getInt(std::string_view name) const;  // 0 when absent
    bool has(std::string_view name) const;
    void set(std::string_view name, int value);

    // Takes "Name=12" (spaces around either part allowed). A text without a name, without '=' or with
    // a value that is not a whole 32-bit number changes nothing and returns false.
    bool parseAssignment(std::string_view assignment);

    // Every setting, by name.
    const std::map<std::string, int, std::less<>>& values() const { return values_; }

private:
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace engine
