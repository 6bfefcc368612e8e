/*
 * Gives typed access to the engine's preferences and copes with a scene that has none: reads then
 * return nothing, while writes and saves do nothing. Each read compares the stored type first, so
 * the caller chooses the default for a missing key or one of another type.
 */
#include "game/ui/StoredPreferences.h"

#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"

#include <string>

namespace game {

engine::Preferences* StoredPreferences::Of(const engine::Scene& scene) {
    return scene.Service<engine::Preferences>();
}

std::optional<int> StoredPreferences::Int(const engine::Preferences* prefs, std::string_view key) {
    const std::string name(key);
    // No conversion takes place: a float 1.0 under the key gives nothing here, not 1.
    if (prefs == nullptr || prefs->TypeOf(name) != engine::Preferences::ValueType::kInt) {
        return std::nullopt;
    }
    return prefs->GetInt(name);
}

std::optional<float> StoredPreferences::Float(const engine::Preferences* prefs,
                                              std::string_view key) {
    const std::string name(key);
    if (prefs == nullptr || prefs->TypeOf(name) != engine::Preferences::ValueType::kFloat) {
        return std::nullopt;
    }
    return prefs->GetFloat(name);
}

void StoredPreferences::SetInt(engine::Preferences* prefs, std::string_view key, int value) {
    if (prefs != nullptr) {
        prefs->SetInt(std::string(key), value);
    }
}

void StoredPreferences::SetFloat(engine::Preferences* prefs, std::string_view key, float value) {
    if (prefs != nullptr) {
        prefs->SetFloat(std::string(key), value);
    }
}

void StoredPreferences::Save(engine::Preferences* prefs) {
    if (prefs != nullptr) {
        // The cast drops the result deliberately, so callers are not told whether the save worked.
        static_cast<void>(prefs->Save());
    }
}

}  // namespace game
