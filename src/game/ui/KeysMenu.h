#pragma once

#include "engine/core/Behaviour.h"
#include "engine/input/KeyBindings.h"

#include <array>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Preferences;
class Scene;
class Text;
}  // namespace engine

namespace game {

/// The keys screen of the settings: the player's own key for each action of
/// engine::KeyBindings. A press on an action's button waits for the next key: that key is bound
/// (swapped with the action that had it, so none is left without), Escape or Back cancels, a
/// fixed key (arrows, Enter, Tab, F11) is passed over and the wait goes on. Each binding is
/// stored at once under "KeyUp", "KeyDown", "KeyLeft", "KeyRight", "KeyConfirm" and "KeyBack";
/// "Default keys" puts them all back. The stored keys apply on start in every scene, whether or
/// not the screen is opened. Gamepad buttons keep their fixed meaning.
class KeysMenu : public engine::Behaviour {
public:
    /// The stored key of each action, in engine::KeyAction order.
    static constexpr std::array<std::string_view, engine::kKeyActionCount> kStoredKeys{
        "KeyUp", "KeyDown", "KeyLeft", "KeyRight", "KeyConfirm", "KeyBack"};
    /// The text keys of the actions' names, in the same order.
    static constexpr std::array<std::string_view, engine::kKeyActionCount> kActionNames{
        "keys.up", "keys.down", "keys.left", "keys.right", "keys.confirm", "keys.back"};

    /// The keys screen and the settings panel it opens from (scene objects).
    engine::GameObject* keysMenu = nullptr;
    engine::GameObject* settingsMenu = nullptr;
    /// The label on each action's button (scene widgets), in engine::KeyAction order.
    std::array<engine::Text*, engine::kKeyActionCount> keyLabels{};
    /// The line that asks for a key or tells of a swap (scene widget).
    engine::Text* hint = nullptr;
    /// The help screen's line about the keys, kept naming the bound ones (scene widget).
    engine::Text* helpKeys = nullptr;

    /// key as its cap reads in the scene's language ("W", "Leertaste").
    static std::string KeyCap(engine::Scene& scene, engine::Key key);
    /// The help screen's line about the keys with the scene's bound keys in it.
    static std::string HelpText(engine::Scene& scene);

    /// Reads the stored keys into bindings: a stored value that is no key, or a fixed one, keeps
    /// the default; keys stored twice are swapped apart as a player's binding would be.
    static void ApplyStored(const engine::Preferences* prefs, engine::KeyBindings& bindings);
    /// Stores every action's key of bindings and saves.
    static void Store(engine::Preferences* prefs, const engine::KeyBindings& bindings);

    void OnStart() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    /// Widget handlers: open the screen from the settings; close it back to them; wait for the
    /// key of an action; put every key back to its default.
    void OnKeysButtonClick();
    void OnKeysBackButtonClick();
    void OnKeyButtonClick(engine::KeyAction action);
    void OnDefaultKeysButtonClick();

    /// The action waiting for its key, if any.
    std::optional<engine::KeyAction> Waiting() const { return waiting_; }

private:
    void Refresh();
    void StopWaiting();

    std::optional<engine::KeyAction> waiting_;
    // Set in the frame a wait starts: the key that pressed the button is not the one bound.
    bool freshWait_ = false;
    // The keys stay captured to the end of the frame that bound or cancelled, so that key does
    // nothing else in that frame (close the screen, press a button).
    bool releasePending_ = false;
};

}  // namespace game
