#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// A keyboard key, independent of the platform layer. Letters and digits are the keys that type
/// them on the player's layout, except W, A, S and D, the usual movement keys: they are the keys in
/// those places on a US keyboard, whatever they type (Z, Q, S and D on a French one).
enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Return,
    KeypadEnter,
    Escape,
    Backspace,
    Tab,
    Delete,
    Insert,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Minus,
    Plus,
    Period,
    Comma,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Back,  // the phone's back button (Android "AC Back")
    Count
};

/// Number of distinct keys, for tables indexed by Key.
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

}  // namespace engine
