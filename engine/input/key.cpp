/*
 * Converts between keys and their names through one table indexed by the key's value, so the table
 * and the enumeration must change together.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {

namespace {

// In the order of the enumeration.
constexpr std::array<std::string_view, keyCount> keyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Escape", "Space", "Return", "LeftShift", "RightShift", "LeftControl", "Tab", "Backspace",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// A missing name would leave the last element empty and fail here. Two swapped names would still
// pass.
static_assert(keyNames.back() == "F12", "one name per key");

}  // namespace

std::string_view keyName(Key key) {
    // A negative value becomes a huge index, so the one comparison below covers both ends.
    auto index = static_cast<std::size_t>(key);
    return index < keyNames.size() ? keyNames[index] : "?";
}

// Case matters: "space" finds nothing.
std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < keyNames.size(); ++i)
        if (keyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace engine
