/*
 * Keeps a table with one key for each action and asks Input about the key found there. The table
 * is indexed by the number of the action, starts from the defaults and changes through Bind, which
 * swaps keys instead of copying them, so distinct keys stay distinct. The queries look the key up
 * at each call, so a new binding counts from the next query on.
 */
#include "engine/input/KeyBindings.h"

#include "engine/input/Input.h"

namespace engine {

Key KeyBindings::Default(KeyAction action) {
    // In the order of KeyAction: Left is 2 and so finds Key::A, the third entry. The keys must
    // differ from each other, as Bind relies on that; KeyAction::Count would read past the end.
    static constexpr std::array<Key, kKeyActionCount> kDefaults{Key::W, Key::S,     Key::A,
                                                                Key::D, Key::Space, Key::Backspace};
    return kDefaults[static_cast<std::size_t>(action)];
}

bool KeyBindings::Reserved(Key key) {
    switch (key) {
        case Key::Unknown:
        case Key::Count:
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::Return:
        case Key::KeypadEnter:
        case Key::Escape:
        case Key::Back:
        case Key::Tab:
        case Key::F11:
            return true;
        default:
            return false;
    }
}

std::string KeyBindings::Name(Key key) {
    const auto index = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) {
        // Relies on the letters standing in a row in Key: Key::C is 3 and Key::A is 1, so 'A' + 2
        // gives "C".
        return std::string(1, static_cast<char>('A' + (index - static_cast<int>(Key::A))));
    }
    if (key >= Key::Digit0 && key <= Key::Digit9) {
        return std::string(1, static_cast<char>('0' + (index - static_cast<int>(Key::Digit0))));
    }
    if (key >= Key::F1 && key <= Key::F12) {
        // Appended rather than "F" + ...: GCC 12 at -O3 reports a false overlap (-Wrestrict).
        std::string name = "F";
        name += std::to_string(index - static_cast<int>(Key::F1) + 1);
        return name;
    }
    switch (key) {
        case Key::Space:
            return "Space";
        case Key::Return:
            return "Enter";
        case Key::KeypadEnter:
            return "Keypad Enter";
        case Key::Escape:
            return "Esc";
        case Key::Backspace:
            return "Backspace";
        case Key::Tab:
            return "Tab";
        case Key::Delete:
            return "Delete";
        case Key::Insert:
            return "Insert";
        case Key::Left:
            return "Left";
        case Key::Right:
            return "Right";
        case Key::Up:
            return "Up";
        case Key::Down:
            return "Down";
        case Key::Home:
            return "Home";
        case Key::End:
            return "End";
        case Key::PageUp:
            return "Page Up";
        case Key::PageDown:
            return "Page Down";
        case Key::Back:
            return "Back";
        default:
            return "Key " + std::to_string(index);
    }
}

std::optional<KeyAction> KeyBindings::Bind(KeyAction action, Key key) {
    if (Reserved(key)) {
        return std::nullopt;
    }
    const auto self = static_cast<std::size_t>(action);
    for (std::size_t other = 0; other < kKeyActionCount; ++other) {
        if (other != self && keys_[other] == key) {
            // The old key must move over before it is overwritten. With Up on W and Down on S,
            // Bind(Up, S) puts Down on W, then Up on S, and returns Down.
            keys_[other] = keys_[self];
            keys_[self] = key;
            return static_cast<KeyAction>(other);
        }
    }
    keys_[self] = key;
    return std::nullopt;
}

void KeyBindings::ResetToDefaults() {
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        keys_[i] = Default(static_cast<KeyAction>(i));
    }
}

bool KeyBindings::AreDefaults() const {
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        if (keys_[i] != Default(static_cast<KeyAction>(i))) {
            return false;
        }
    }
    return true;
}

bool KeyBindings::Pressed(const Input& input, KeyAction action) const {
    // While a screen captures a key, that key must not also trigger the action it is bound to.
    return !capturing && input.GetKeyDown(Bound(action));
}

bool KeyBindings::Held(const Input& input, KeyAction action) const {
    return !capturing && input.GetKey(Bound(action));
}

}  // namespace engine
