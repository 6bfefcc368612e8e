#pragma once

#include <optional>
#include <string_view>

namespace engine {
class Preferences;
class Scene;
}  // namespace engine

namespace game {

/// The keys the game keeps between launches, and typed reads of them. A key that holds the other
/// type than its own (an int where a float belongs, or the reverse) counts as absent, so a file
/// edited by hand or written by an older build falls back to the reader's default instead of
/// reading as 0.
///
/// Keys and their meaning:
/// - "currLevel" (int): the level number, 1 or more.
/// - "Sound", "Music" (int): 1 on, 0 off; absent counts as on.
/// - "fixCamera" (int): 1 the camera follows at once, 0 with a delay.
/// - "fixJoystick" (int): 1 the fixed joystick, 0 the floating one.
/// - "JoystickXPos", "JoystickYPos" (float): the fixed joystick's place in screen pixels; used only
///   when both are stored.
/// - "MusicVolume", "EffectsVolume" (float, 0 to 1): the volume sliders; absent counts as 1.
/// - "JoystickSize" (float, a scale of the joysticks' pictures and the fixed stick's reach) and
///   "JoystickOpacity" (float, 0 to 1): absent counts as 1.
/// - "LeftHanded" (int): 1 puts the fixed joystick's default place on the left.
/// - "Language" (int): the texts' language chosen in the settings, a position in
///   Texts::kLanguages (0 English, 1 German, 2 French, 3 Spanish); absent or out of range: the
///   system's language.
class StoredPreferences {
public:
    static constexpr std::string_view kCurrLevel = "currLevel";
    static constexpr std::string_view kSound = "Sound";
    static constexpr std::string_view kMusic = "Music";
    static constexpr std::string_view kFixCamera = "fixCamera";
    static constexpr std::string_view kFixJoystick = "fixJoystick";
    static constexpr std::string_view kJoystickXPos = "JoystickXPos";
    static constexpr std::string_view kJoystickYPos = "JoystickYPos";
    static constexpr std::string_view kMusicVolume = "MusicVolume";
    static constexpr std::string_view kEffectsVolume = "EffectsVolume";
    static constexpr std::string_view kJoystickSize = "JoystickSize";
    static constexpr std::string_view kJoystickOpacity = "JoystickOpacity";
    static constexpr std::string_view kLeftHanded = "LeftHanded";
    static constexpr std::string_view kLanguage = "Language";

    /// The scene's preference store; null when the host gave none.
    static engine::Preferences* Of(const engine::Scene& scene);
    /// The int stored at key; none when the store is null, the key absent or not an int.
    static std::optional<int> Int(const engine::Preferences* prefs, std::string_view key);
    /// The float stored at key; none when the store is null, the key absent or not a float.
    static std::optional<float> Float(const engine::Preferences* prefs, std::string_view key);
    /// Writes an int or a float, replacing a value of the other type; does nothing without a
    /// store.
    static void SetInt(engine::Preferences* prefs, std::string_view key, int value);
    static void SetFloat(engine::Preferences* prefs, std::string_view key, float value);
    /// Asks the store to save; does nothing without one. A failure is logged by the store and the
    /// values stay in memory for the next save.
    static void Save(engine::Preferences* prefs);
};

}  // namespace game
