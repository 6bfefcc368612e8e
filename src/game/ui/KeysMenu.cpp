/*
 * Lets the player rebind keys and keeps the choice in the preferences. A click on an action's
 * button starts a wait and sets the bindings' capturing flag; Update then looks for the key press
 * in a later frame, binds and stores it, and LateUpdate drops the flag at the end of that frame.
 * Changes to the bindings or to the wait end in Refresh, which rewrites the button labels and the
 * help line from the live bindings.
 */
#include "game/ui/KeysMenu.h"

#include "engine/assets/StringTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/run/StoredPreferences.h"
#include "game/run/Texts.h"

#include <vector>

namespace game {

using engine::Key;
using engine::KeyAction;
using engine::KeyBindings;

std::string KeysMenu::KeyCap(engine::Scene& scene, Key key) {
    const std::string name = KeyBindings::Name(key);
    // A letter, a digit or F5 reads the same everywhere; the named keys have their own words.
    return engine::StringTable::TextOr(scene.Service<engine::StringTable>(), "keyName." + name,
                                       name);
}

std::string KeysMenu::HelpText(engine::Scene& scene) {
    const KeyBindings& bindings = scene.System<KeyBindings>();
    std::vector<std::string> walk;
    bool letters = true;
    for (const KeyAction action :
         {KeyAction::Up, KeyAction::Left, KeyAction::Down, KeyAction::Right}) {
        walk.push_back(KeyCap(scene, bindings.Bound(action)));
        // The size counts bytes, so the caps run together only if all four are single-byte
        // characters.
        letters = letters && walk.back().size() == 1;
    }
    // W, A, S and D read as the one word players know; other keys one by one.
    std::string walkKeys;
    for (const std::string& cap : walk) {
        // W, A, S, D gives "WASD"; with Up on a key whose cap is "Leertaste" it gives "Leertaste,
        // A, S, D".
        walkKeys += (walkKeys.empty() || letters ? "" : ", ") + cap;
    }
    return engine::StringTable::Format(
        Texts::Get(scene, "help.keys"),
        std::vector<std::string>{walkKeys, KeyCap(scene, bindings.Bound(KeyAction::Confirm)),
                                 KeyCap(scene, bindings.Bound(KeyAction::Back))});
}

void KeysMenu::ApplyStored(const engine::Preferences* prefs, KeyBindings& bindings) {
    // Starting from the defaults makes the result depend on the stored values alone, not on what
    // was bound before. Example with Up on W and Down on S: if both are stored as K, Up takes K
    // first, then Down takes K and Up is handed S.
    bindings.ResetToDefaults();
    for (std::size_t i = 0; i < engine::kKeyActionCount; ++i) {
        const std::optional<int> stored = StoredPreferences::Int(prefs, kStoredKeys[i]);
        // Checked before the cast to Key below; 0 counts as no key, just as the search in Update
        // starts at 1.
        if (!stored || *stored <= 0 || *stored >= static_cast<int>(engine::kKeyCount)) {
            continue;
        }
        // Bind refuses a fixed key, so a hand-edited file cannot take Escape away.
        static_cast<void>(bindings.Bind(static_cast<KeyAction>(i), static_cast<Key>(*stored)));
    }
}

void KeysMenu::Store(engine::Preferences* prefs, const KeyBindings& bindings) {
    // Writes all actions, not just the one changed, because a swap changes two of them.
    for (std::size_t i = 0; i < engine::kKeyActionCount; ++i) {
        StoredPreferences::SetInt(prefs, kStoredKeys[i],
                                  static_cast<int>(bindings.Bound(static_cast<KeyAction>(i))));
    }
    StoredPreferences::Save(prefs);
}

void KeysMenu::OnStart() {
    engine::Scene& scene = GetScene();
    // Comes before Refresh, so the labels and the help line show the stored keys from the start.
    ApplyStored(StoredPreferences::Of(scene), scene.System<KeyBindings>());
    Refresh();
}

void KeysMenu::Update() {
    // The click that began the wait may itself be a key press, which would still read as down in
    // this frame.
    if (!waiting_ || freshWait_) {
        return;
    }
    engine::Scene& scene = GetScene();
    const engine::Input* input = scene.Service<engine::Input>();
    if (input == nullptr) {
        return;
    }
    // Tested ahead of the search below, so these two cancel and are never bound.
    if (input->GetKeyDown(Key::Escape) || input->GetKeyDown(Key::Back)) {
        waiting_.reset();
        releasePending_ = true;
        if (hint != nullptr) {
            hint->text.clear();
        }
        Refresh();
        return;
    }
    KeyBindings& bindings = scene.System<KeyBindings>();
    // If several keys go down in one frame, the one with the lowest number wins.
    for (std::size_t k = 1; k < engine::kKeyCount; ++k) {
        const auto key = static_cast<Key>(k);
        if (KeyBindings::Reserved(key) || !input->GetKeyDown(key)) {
            continue;
        }
        const KeyAction action = *waiting_;
        // Holds the action that lost this key and got the old one in exchange, or nothing if the
        // key was free.
        const std::optional<KeyAction> swapped = bindings.Bind(action, key);
        Store(StoredPreferences::Of(scene), bindings);
        waiting_.reset();
        releasePending_ = true;
        if (hint != nullptr) {
            hint->text =
                swapped ? Texts::Get(
                              scene, "keys.swapped",
                              Texts::Get(scene, kActionNames[static_cast<std::size_t>(*swapped)]))
                        : "";
        }
        Refresh();
        return;
    }
}

void KeysMenu::LateUpdate() {
    // From the next frame on, Update accepts a key.
    freshWait_ = false;
    if (releasePending_) {
        releasePending_ = false;
        GetScene().System<KeyBindings>().capturing = false;
    }
}

void KeysMenu::OnDisable() {
    // A screen closed by a touch elsewhere must not leave the keys captured.
    StopWaiting();
}

void KeysMenu::OnKeysButtonClick() {
    if (settingsMenu != nullptr) {
        settingsMenu->SetActive(false);
    }
    if (keysMenu != nullptr) {
        keysMenu->SetActive(true);
    }
    if (hint != nullptr) {
        hint->text.clear();
    }
    Refresh();
}

void KeysMenu::OnKeysBackButtonClick() {
    StopWaiting();
    if (keysMenu != nullptr) {
        keysMenu->SetActive(false);
    }
    if (settingsMenu != nullptr) {
        settingsMenu->SetActive(true);
    }
}

void KeysMenu::OnKeyButtonClick(KeyAction action) {
    waiting_ = action;
    freshWait_ = true;
    // Cancels a release left over from a wait that ended earlier in this frame; otherwise
    // LateUpdate would drop the capture this new wait needs.
    releasePending_ = false;
    GetScene().System<KeyBindings>().capturing = true;
    if (hint != nullptr) {
        hint->text = Texts::Get(GetScene(), "keys.press");
    }
    Refresh();
}

void KeysMenu::OnDefaultKeysButtonClick() {
    // Ends a running wait first, so the next key press cannot change the defaults just restored.
    StopWaiting();
    KeyBindings& bindings = GetScene().System<KeyBindings>();
    bindings.ResetToDefaults();
    Store(StoredPreferences::Of(GetScene()), bindings);
    if (hint != nullptr) {
        hint->text.clear();
    }
    Refresh();
}

void KeysMenu::Refresh() {
    engine::Scene& scene = GetScene();
    const KeyBindings& bindings = scene.System<KeyBindings>();
    if (helpKeys != nullptr) {
        helpKeys->text = HelpText(scene);
    }
    for (std::size_t i = 0; i < engine::kKeyActionCount; ++i) {
        if (keyLabels[i] == nullptr) {
            continue;
        }
        const auto action = static_cast<KeyAction>(i);
        // Without a wait the empty optional equals no action, so every label shows its key.
        keyLabels[i]->text = waiting_ == action ? "..." : KeyCap(scene, bindings.Bound(action));
    }
}

void KeysMenu::StopWaiting() {
    waiting_.reset();
    freshWait_ = false;
    releasePending_ = false;
    // OnDisable can come before the start; in that case the bindings are touched only if the scene
    // already has them.
    if (Started() || GetScene().FindSystem<KeyBindings>() != nullptr) {
        GetScene().System<KeyBindings>().capturing = false;
    }
}

}  // namespace game
