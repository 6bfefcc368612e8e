/*
 * Settles the language the game starts in, builds that language's table and answers text lookups.
 * Choose gives a code, Load turns the code into a table for a scene, and Get reads the scene's
 * table. The English table is shared by the whole process: lookups without a scene table read it,
 * and Load copies it or links to it as the fallback.
 */
#include "game/run/Texts.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/run/StoredPreferences.h"

#include <cctype>
#include <cstdio>

namespace game {
namespace {

// The data folder as the game finds it everywhere (the same search as the scene's data).
const std::filesystem::path& DataFolder() {
    // The search runs on the first call only, so all table paths come from the same folder until
    // the process ends.
    static const engine::Assets::Location location =
        engine::Assets::Locate({"glimmerfield", "GLIMMERFIELD_DATA_DIR", "scene-values.json"});
    return location.folder;
}

engine::StringTable ReadEnglish() {
    engine::StringTable table;
    table.SetLanguage("en");
    std::string error;
    if (!table.Load(Texts::TablePath("en"), error)) {
        std::fprintf(stderr, "glimmerfield: %s; texts show their keys\n", error.c_str());
    }
    return table;
}

}  // namespace

const std::string& Texts::Get(engine::Scene& scene, std::string_view key) {
    const engine::StringTable* table = scene.Service<engine::StringTable>();
    return (table != nullptr ? *table : English()).Get(key, scene.Logger());
}

std::string Texts::Get(engine::Scene& scene, std::string_view key, std::string_view value) {
    return engine::StringTable::Format(Get(scene, key), value);
}

const engine::StringTable& Texts::English() {
    // Built on first use and kept until exit. Load stores this object's address in other tables,
    // so it must stay static.
    static const engine::StringTable english = ReadEnglish();
    return english;
}

std::filesystem::path Texts::TablePath(std::string_view code) {
    return DataFolder() / "lang" / (std::string(code) + ".json");
}

bool Texts::Known(std::string_view code) {
    return code == kPseudo || IndexOf(code).has_value();
}

// Only a shipped language other than English whose file loads returns from inside the branch.
// "en", an unknown code and a failed load all go on to the English copy at the end.
engine::StringTable Texts::Load(std::string_view code, engine::Log& log) {
    const engine::StringTable& english = English();
    if (code == kPseudo) {
        engine::StringTable pseudo = english.Pseudo();
        pseudo.SetLanguage(std::string(kPseudo));
        return pseudo;
    }
    engine::StringTable table;
    table.SetLanguage(std::string(code));
    if (code != "en") {
        std::string error;
        if (!IndexOf(code)) {
            log.Warning("no texts in language \"" + std::string(code) + "\"; English is used");
        } else if (!table.Load(TablePath(code), error)) {
            log.Error(error + "; English is used");
        } else {
            table.SetFallback(&english);
            return table;
        }
        // The label was set to the requested code above; without this reset a failed "de" would
        // hold English texts under the name "de".
        table.SetLanguage("en");
    }
    // English itself: a copy, so a scene's table never aliases the process-wide one.
    for (const auto& [key, text] : english.Entries()) {
        table.Set(key, text);
    }
    return table;
}

std::string Texts::FromLocales(const std::vector<std::string>& preferred) {
    for (const std::string& locale : preferred) {
        std::string language;
        // Keeps the part before the first separator in lower case: "fr_CA.UTF-8" gives "fr". The
        // cast to unsigned char is needed because tolower is undefined for negative char values.
        for (const char c : locale) {
            if (c == '-' || c == '_' || c == '.' || c == '@') {
                break;
            }
            language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (IndexOf(language)) {
            return language;
        }
    }
    return "en";
}

std::string Texts::Choose(const std::optional<std::string>& commandLine,
                          const engine::Preferences* prefs,
                          const std::vector<std::string>& preferredLocales) {
    // Passed on unchecked; Load warns about a code it doesn't know.
    if (commandLine) {
        return *commandLine;
    }
    if (const std::optional<int> stored =
            StoredPreferences::Int(prefs, StoredPreferences::kLanguage)) {
        // 2 gives "fr", while -1 or 4 falls through to the locales.
        if (*stored >= 0 && *stored < static_cast<int>(kLanguages.size())) {
            return std::string(kLanguages[static_cast<std::size_t>(*stored)]);
        }
    }
    return FromLocales(preferredLocales);
}

std::optional<int> Texts::IndexOf(std::string_view code) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (kLanguages[i] == code) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace game
