#include "game/run/StoredPreferences.h"

#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"

#include <string>

namespace game {

engine::Preferences* StoredPreferences::Of(const engine::Scene& scene) {
    return scene.Service<engine::Preferences>();
}

std::optional<int> StoredPreferences::Int(const engine::Preferences* prefs, std::string_view key) {
    const std::string name(key);
    if (prefs == nullptr || !prefs->HasKey(name)) {
        return std::nullopt;
    }
    // A float here reads as 0 and the store reports the mismatch, naming the key, once.
    const int value = prefs->GetInt(name);
    if (prefs->TypeOf(name) != engine::Preferences::ValueType::Int) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> StoredPreferences::Float(const engine::Preferences* prefs,
                                              std::string_view key) {
    const std::string name(key);
    if (prefs == nullptr || !prefs->HasKey(name)) {
        return std::nullopt;
    }
    const float value = prefs->GetFloat(name);  // an int is reported by the store, as above
    if (prefs->TypeOf(name) != engine::Preferences::ValueType::Float) {
        return std::nullopt;
    }
    return value;
}

void StoredPreferences::SetInt(engine::Preferences* prefs, std::string_view key, int value) {
    if (prefs == nullptr) {
        return;
    }
    const std::string name(key);
    // A value of the wrong type was never usable; the player's new choice takes its place.
    if (prefs->TypeOf(name) == engine::Preferences::ValueType::Float) {
        prefs->Remove(name);
    }
    prefs->SetInt(name, value);
}

void StoredPreferences::SetFloat(engine::Preferences* prefs, std::string_view key, float value) {
    if (prefs == nullptr) {
        return;
    }
    const std::string name(key);
    if (prefs->TypeOf(name) == engine::Preferences::ValueType::Int) {
        prefs->Remove(name);
    }
    prefs->SetFloat(name, value);
}

void StoredPreferences::Save(engine::Preferences* prefs) {
    if (prefs != nullptr) {
        static_cast<void>(prefs->Save());
    }
}

}  // namespace game
