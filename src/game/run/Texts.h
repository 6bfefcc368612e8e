#pragma once

#include "engine/assets/StringTable.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
class Preferences;
class Scene;
}  // namespace engine

namespace game {

/// The texts the player reads, in the player's language. Each language has a table in the data
/// folder, lang/<code>.json, a flat JSON object of keys to texts; English is complete and every
/// other table falls back to it key by key. The scene's table is its engine::StringTable
/// service; a scene without one (a test's small scene) reads English.
class Texts {
public:
    /// The languages the game ships, in the order of the settings' language row; English first.
    static constexpr std::array<std::string_view, 4> kLanguages{"en", "de", "fr", "es"};
    /// The code of the lengthened, accented table made from English to check layouts.
    static constexpr std::string_view kPseudo = "pseudo";

    /// The text under key in the scene's language (see engine::StringTable::Get for a missing
    /// key).
    static const std::string& Get(engine::Scene& scene, std::string_view key);
    /// As Get, with "{0}" in the text replaced by value (a number, a key's name).
    static std::string Get(engine::Scene& scene, std::string_view key, std::string_view value);

    /// The English table, read once from the data folder. A missing or damaged file is reported
    /// on standard error and leaves it empty, so every text shows its key.
    static const engine::StringTable& English();
    /// The file of code's table in the data folder.
    static std::filesystem::path TablePath(std::string_view code);
    /// True for a code the game ships (kLanguages) or kPseudo.
    static bool Known(std::string_view code);

    /// The table of code, leaning on English, ready to hand to a scene. A code the game does not
    /// ship, or a table that is missing or damaged, is reported to log with the cause and gives
    /// English, so the game always starts.
    static engine::StringTable Load(std::string_view code, engine::Log& log);

    /// The first of the system's preferred locales ("de-AT", "fr_CA", "es") whose language the
    /// game ships, as its code; English when none is.
    static std::string FromLocales(const std::vector<std::string>& preferred);
    /// The language to start in: the command line's when given, else the one stored under
    /// "Language" (when it holds a position of kLanguages), else the first of the system's
    /// preferred locales the game ships, else English.
    static std::string Choose(const std::optional<std::string>& commandLine,
                              const engine::Preferences* prefs,
                              const std::vector<std::string>& preferredLocales);
    /// The position of code in kLanguages, as stored under "Language"; none for another code.
    static std::optional<int> IndexOf(std::string_view code);
};

}  // namespace game
