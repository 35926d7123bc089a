/*
 * Keeps the settings in an ordered map whose transparent comparison finds a string_view without
 * building a string; a parsed assignment is stored through set(), so a repeated name keeps its
 * last value.
 */
#include "engine/services/remote_settings.h"

#include <optional>

#include "engine/text/format.h"

namespace engine {

int RemoteSettings::getInt(std::string_view name) const {
    auto found = values_.find(name);
    return found == values_.end() ? 0 : found->second;
}

bool RemoteSettings::has(std::string_view name) const { return values_.find(name) != values_.end(); }

void RemoteSettings::set(std::string_view name, int value) { values_.insert_or_assign(std::string(name), value); }

bool RemoteSettings::parseAssignment(std::string_view assignment) {
    // The first '=' splits: "Speed = 12" gives the name "Speed" and passes " 12" to parseInt.
    std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) return false;
    std::string_view name = trimSpaces(assignment.substr(0, equals));
    std::optional<int> value = parseInt(assignment.substr(equals + 1));
    if (name.empty() || !value) return false;
    set(name, *value);
    return true;
}

}  // namespace engine
