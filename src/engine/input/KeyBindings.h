#pragma once

#include "engine/core/SceneSystem.h"
#include "engine/input/Key.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Input;
class Scene;

/// What a bindable key does: walk one way, press the widget in the focus ring, go back.
enum class KeyAction : std::uint8_t { Up, Down, Left, Right, Confirm, Back, Count };
inline constexpr std::size_t kKeyActionCount = static_cast<std::size_t>(KeyAction::Count);

/// The player's own key for each action, on top of keys that always work and cannot be bound:
/// the arrows walk and move the focus ring, Enter presses, Escape and the phone's Back go back,
/// Tab moves the ring and F11 switches the full screen, and a gamepad's buttons arrive as those
/// fixed keys. Every action has exactly one bound key and no key serves two actions: binding a
/// key another action holds gives that action the key the first one had (a swap), so no action
/// is ever left without a key.
///
/// One per scene (Scene::System<KeyBindings>()), at the defaults until the game applies the
/// player's stored choice.
class KeyBindings : public SceneSystem {
public:
    KeyBindings() { ResetToDefaults(); }
    explicit KeyBindings(Scene& /*scene*/) : KeyBindings() {}

    /// The key each action has before the player binds another: W, S, A, D (by their place on
    /// the keyboard), Space, Backspace.
    static Key Default(KeyAction action);
    /// True for the keys that keep their fixed meaning and cannot be bound (see above), and for
    /// Key::Unknown.
    static bool Reserved(Key key);
    /// The key's name as a keyboard labels it ("W", "Space", "Backspace", "F5").
    static std::string Name(Key key);

    /// The key bound to action.
    Key Bound(KeyAction action) const { return keys_[static_cast<std::size_t>(action)]; }
    /// Binds key to action; the action that held key, if any, gets action's old key. Returns
    /// that other action (none when key was free or already action's), or none with nothing
    /// changed when key is reserved.
    std::optional<KeyAction> Bind(KeyAction action, Key key);
    /// Puts every action back on its default key.
    void ResetToDefaults();
    /// True when every action has its default key.
    bool AreDefaults() const;

    /// True while key went down this frame for action, or (Held) is held: the bound key only;
    /// the fixed keys are the readers' own.
    bool Pressed(const Input& input, KeyAction action) const;
    bool Held(const Input& input, KeyAction action) const;

    /// While a screen waits for a key to bind, no key acts on the menus or the hero (the focus
    /// ring, the way back, walking): the key pressed is the screen's.
    bool capturing = false;

private:
    std::array<Key, kKeyActionCount> keys_{};
};

}  // namespace engine
