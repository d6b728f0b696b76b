/*
 * Numbers the keys and mouse buttons and maps each number to its name and back. The enum's order
 * is the index into kKeyNames, so the two lists have to change together, along with kKeyCount,
 * which also sizes KeyboardState::keys.
 */
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ferrovane {

// clang-format off
/// Every key and mouse button.
enum class Key : int {
    Error, Escape,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right, Tab, Enter, Back, Delete, Insert, Home, End, PageUp, PageDown, Space,
    LeftShift, LeftControl, LeftMenu, RightShift, RightControl, RightMenu,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Apostrophe, Comma, Period, Slash, Backslash, Grave,
    // These run downwards: Pad9 is 81 and Pad0 is 90, so the key of digit d is 90 - d.
    Pad9, Pad8, Pad7, Pad6, Pad5, Pad4, Pad3, Pad2, Pad1, Pad0,
    PadStar, PadMinus, PadPlus, PadSlash, PadEnter, PadDelete,
    MouseNone, MouseLeft, MouseRight, MouseMiddle, Mouse3, Mouse4, Mouse5, Mouse6, Mouse7,
};

inline constexpr std::size_t kKeyCount = 106;
using KeyNameTable = std::array<std::string_view, kKeyCount>;

/// The names that bindings and scripts use, by key code.
inline constexpr KeyNameTable kKeyNames{
    "key_error", "escape",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "up", "down", "left", "right", "tab", "enter", "back", "delete", "insert", "home", "end", "pgup", "pgdown",
    "space", "lshift", "lcontrol", "lmenu", "rshift", "rcontrol", "rmenu",
    "minus", "equals", "lbracket", "rbracket", "semicolon", "apostrophe", "comma", "period", "slash",
    "backslash", "grave",
    "np_9", "np_8", "np_7", "np_6", "np_5", "np_4", "np_3", "np_2", "np_1", "np_0",
    "np_star", "np_minus", "np_plus", "np_slash", "np_enter", "np_del",
    "mbtn_none", "mbtn_0", "mbtn_1", "mbtn_2", "mbtn_3", "mbtn_4", "mbtn_5", "mbtn_6", "mbtn_7",
};
// clang-format on

constexpr std::string_view nameOfKey(Key key)
{
    // The code is used directly as an index and has to lie between 0 and 105.
    return kKeyNames[static_cast<std::size_t>(key)];
}

/// The key of exactly that name.
constexpr std::optional<Key> keyCodeOf(std::string_view name)
{
    // Case counts: "a" gives Key::A, while "A" gives nothing. "key_error" is a name like the
    // others and gives Key::Error.
    for (std::size_t code = 0; code < kKeyCount; ++code)
        if (kKeyNames[code] == name)
            return static_cast<Key>(code);
    return std::nullopt;
}

constexpr bool isMouseButton(Key key)
{
    // Relies on the mouse block ending the enum: a key added after Mouse7 would pass for a button.
    // MouseNone passes too.
    return key >= Key::MouseNone;
}

// A name left out of the list makes the last entry empty and fails here; two names swapped in the
// middle go unnoticed.
static_assert(nameOfKey(Key::Mouse7) == kKeyNames.back() && kKeyNames.back() == "mbtn_7");

} // namespace ferrovane
