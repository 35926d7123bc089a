#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The keyboard keys the game and the scenario runner use.
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Space, Return, LeftShift, RightShift, LeftControl, Tab, Backspace,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

inline constexpr int keyCount = static_cast<int>(Key::F12) + 1;

// The key's name as scripts write it: "Z", "Alpha0", "Escape", "LeftShift", "F9".
std::string_view keyName(Key key);
// The key with exactly that name, or none.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine
