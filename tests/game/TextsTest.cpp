// The game's text tables as shipped, and how the language is chosen at start.
#include "game/run/Texts.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/run/StoredPreferences.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using game::Texts;

// The "{0}"-style places of a text.
std::multiset<std::string> Places(const std::string& text) {
    // A multiset ignores order but keeps repeats: "{0} / {1}" matches "{1} / {0}", as word order
    // may differ between languages, while "{0} {0}" does not match "{0}".
    std::multiset<std::string> places;
    const std::regex place(R"(\{[0-9]+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), place);
         it != std::sregex_iterator(); ++it) {
        places.insert(it->str());
    }
    return places;
}

TEST(TextsTest, EveryShippedTableHasEachEnglishKeyWithItsPlacesAndNoOther) {
    const engine::StringTable& english = Texts::English();
    // With an empty English table the loops below would compare nothing, so the test stops here
    // instead of passing.
    ASSERT_FALSE(english.Entries().empty());
    for (const std::string_view code : Texts::kLanguages) {
        SCOPED_TRACE(std::string(code));
        engine::StringTable table;
        std::string error;
        ASSERT_TRUE(table.Load(Texts::TablePath(code), error)) << error;
        for (const auto& [key, text] : english.Entries()) {
            const std::string* translated = table.Find(key);
            // A missing key is recorded and skipped, since the pointer cannot be read; going on
            // lets one run list further gaps in the table.
            if (translated == nullptr) {
                ADD_FAILURE() << "no \"" << key << "\"";
                continue;
            }
            // A translation that drops or adds a place shows a wrong or no number.
            EXPECT_EQ(Places(*translated), Places(text)) << key << ": " << *translated;
        }
        // The loop above starts from the English keys and cannot see extra ones, so this one goes
        // the other way.
        for (const auto& [key, text] : table.Entries()) {
            EXPECT_NE(english.Find(key), nullptr) << "\"" << key << "\" is not a key of English";
        }
    }
}

TEST(TextsTest, LoadingAnUnshippedLanguageGivesEnglishAndSaysSo) {
    engine::Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    const engine::StringTable table = Texts::Load("xx", log);
    // The fallback table names itself "en", not the "xx" that was asked for, and has the same
    // entries as the English one.
    EXPECT_EQ(table.Language(), "en");
    EXPECT_EQ(table.Entries(), Texts::English().Entries());
    EXPECT_EQ(log.CountContaining("\"xx\""), 1);

    const engine::StringTable german = Texts::Load("de", log);
    EXPECT_EQ(german.Language(), "de");
    ASSERT_NE(german.Find("settings.title"), nullptr);
    EXPECT_EQ(*german.Find("settings.title"), "Einstellungen");

    const engine::StringTable pseudo = Texts::Load(Texts::kPseudo, log);
    // The pseudo table has to cover the English keys too, and an entry left equal to the English
    // text counts as a failure.
    for (const auto& [key, text] : Texts::English().Entries()) {
        ASSERT_NE(pseudo.Find(key), nullptr) << key;
        EXPECT_NE(*pseudo.Find(key), text) << key;
    }
}

TEST(TextsTest, TheSystemsFirstShippedLanguageIsChosen) {
    const struct {
        std::vector<std::string> locales;
        const char* chosen;
    } cases[] = {
        {{}, "en"},
        {{"de"}, "de"},
        {{"de-AT", "en-GB"}, "de"},
        {{"fr_CA"}, "fr"},
        {{"es-419"}, "es"},
        {{"ES"}, "es"},
        {{"ja-JP", "fr-FR", "de"}, "fr"},
        {{"ja", "zh-Hant"}, "en"},
        {{"pseudo"}, "en"},
        {{""}, "en"},
    };
    // The list is walked in the system's order and regions are dropped: "de-AT" gives "de" before
    // "en-GB" is considered, and "ja-JP" is passed over for "fr-FR". "pseudo" gives "en" here,
    // although Load accepts that table by name.
    for (const auto& c : cases) {
        EXPECT_EQ(Texts::FromLocales(c.locales), c.chosen)
            << (c.locales.empty() ? std::string("(none)") : c.locales.front());
    }
}

TEST(TextsTest, TheCommandLineBeatsTheStoredChoiceWhichBeatsTheSystem) {
    // Never saved: the store only holds the values in memory.
    engine::Preferences prefs =
        engine::Preferences::Open(::testing::TempDir() + "glimmerfield-no-such-folder/texts.json");
    const std::vector<std::string> system{"fr-FR"};
    EXPECT_EQ(Texts::Choose(std::nullopt, &prefs, system), "fr");
    EXPECT_EQ(Texts::Choose(std::nullopt, nullptr, system), "fr");
    // The stored choice is a number, and 3 stands for "es"; it stays in place below, where the
    // command line's "de" still wins over it.
    game::StoredPreferences::SetInt(&prefs, game::StoredPreferences::kLanguage, 3);
    EXPECT_EQ(Texts::Choose(std::nullopt, &prefs, system), "es");
    EXPECT_EQ(Texts::Choose(std::string("de"), &prefs, system), "de");
    // A stored value of no language the game has, or of the other type, leaves it to the system.
    for (const int stored : {-1, 4, 99}) {
        // These lie just below the range, just above it and far above it.
        game::StoredPreferences::SetInt(&prefs, game::StoredPreferences::kLanguage, stored);
        EXPECT_EQ(Texts::Choose(std::nullopt, &prefs, system), "fr") << stored;
    }
    game::StoredPreferences::SetFloat(&prefs, game::StoredPreferences::kLanguage, 1.0f);
    EXPECT_EQ(Texts::Choose(std::nullopt, &prefs, system), "fr");
}

}  // namespace
