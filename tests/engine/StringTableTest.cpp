// Text tables: what a translator's file may hold and what is refused, the fallback to the first
// language and its one report, and the pseudo-locale that checks layouts.
#include "engine/assets/StringTable.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

namespace {

using engine::StringTable;

TEST(StringTableTest, ReadsAFlatObjectOfTexts) {
    StringTable table;
    std::string error;
    ASSERT_TRUE(table.Parse(R"({"menu.title": "Glimmerfield", "hud.timer": "Zeit: {0}",
                                "help": "Größe \u00e9 ñ"})",
                            error))
        << error;
    // ASSERT rather than EXPECT, because the next line dereferences the result and a null pointer
    // there would end the whole test run.
    ASSERT_NE(table.Find("hud.timer"), nullptr);
    EXPECT_EQ(*table.Find("hud.timer"), "Zeit: {0}");
    EXPECT_EQ(*table.Find("help"), "Größe é ñ");
    EXPECT_EQ(table.Find("absent"), nullptr);
}

TEST(StringTableTest, ADamagedTableIsRefusedWithItsCauseAndLeftEmpty) {
    // Each input is paired with a fragment of the message it must cause, so a refusal for the
    // wrong reason fails too. The \xff\xfe case is an ordinary literal because a raw string would
    // keep the backslashes as text; those bytes never occur in valid UTF-8.
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"", "no valid JSON"},
        {R"({"a": "b",})", "no valid JSON"},
        {R"(["a", "b"])", "one JSON object"},
        {R"("just a text")", "one JSON object"},
        {R"({"a": {"b": "c"}})", "nests"},
        {R"({"a": 3})", "\"a\" must be a string, not number"},
        {R"({"a": null})", "not null"},
        {R"({"a": ""})", "\"a\" is empty"},
        {R"({"": "b"})", "key that is empty"},
        {"{\"a\": \"\xff\xfe\"}", "no valid JSON"},
    };
    for (const auto& c : cases) {
        StringTable table;
        std::string error;
        // A table that read well before must not keep its old texts after a refusal.
        ASSERT_TRUE(table.Parse(R"({"old": "text"})", error));
        EXPECT_FALSE(table.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos)
            << "\"" << error << "\" should mention " << c.mentions;
        EXPECT_TRUE(table.Entries().empty()) << c.text;
    }
}

TEST(StringTableTest, AFileIsReadBoundedAndNamedInItsRefusal) {
    engine::test::TempFolder folder;
    const std::string good = folder.Path() + "/de.json";
    const std::string bad = folder.Path() + "/fr.json";
    const std::string huge = folder.Path() + "/es.json";
    // Each unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(good) << R"({"a": "b"})";
    std::ofstream(bad) << R"({"a": 1})";
    // This is well-formed JSON, so only its size can get it refused: 7 bytes before the x's and 2
    // after make it kMaxBytes + 9 long.
    std::ofstream(huge) << "{\"a\": \"" << std::string(StringTable::kMaxBytes, 'x') << "\"}";
    StringTable table;
    std::string error;
    EXPECT_TRUE(table.Load(good, error)) << error;
    EXPECT_FALSE(table.Load(bad, error));
    // The same error string serves every call, so looking for each file's own name also shows that
    // the message belongs to the latest refusal.
    EXPECT_NE(error.find("fr.json"), std::string::npos) << error;
    EXPECT_FALSE(table.Load(huge, error));
    EXPECT_NE(error.find("es.json"), std::string::npos) << error;
    EXPECT_FALSE(table.Load(folder.Path() + "/absent.json", error));
    EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
}

TEST(StringTableTest, AMissingTextFallsBackAndIsReportedOnce) {
    // Declared before german, which is given its address as fallback, so it is destroyed after
    // german.
    StringTable english;
    StringTable german;
    std::string error;
    ASSERT_TRUE(english.Parse(R"({"yes": "Yes", "no": "No"})", error));
    ASSERT_TRUE(german.Parse(R"({"yes": "Ja"})", error));
    german.SetLanguage("de");
    german.SetFallback(&english);
    engine::Log log;
    log.SetEcho(false);
    log.SetCapture(true);

    EXPECT_EQ(german.Get("yes", log), "Ja");
    EXPECT_TRUE(log.Lines().empty());
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(german.Get("no", log), "No");
    }
    EXPECT_EQ(log.CountContaining("\"de\" text table has no text \"no\""), 1);
    // A key no table has shows itself, so the gap is seen, and is reported once too.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(german.Get("maybe", log), "maybe");
    }
    EXPECT_EQ(log.CountContaining("\"maybe\""), 1);
    // One line for "no" and one for "maybe": the total also catches a repeat worded differently
    // from the fragments counted above.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(StringTableTest, TextOrServesTheTableElseTheEnglishGiven) {
    StringTable english;
    StringTable german;
    std::string error;
    ASSERT_TRUE(english.Parse(R"({"close": "Close", "collect": "Collect"})", error));
    ASSERT_TRUE(german.Parse(R"({"close": "Schließen"})", error));
    german.SetFallback(&english);
    EXPECT_EQ(StringTable::TextOr(&german, "close", "Close"), "Schließen");
    // The default is "x", unlike the English table's text, so "Collect" can only have come from
    // the fallback.
    EXPECT_EQ(StringTable::TextOr(&german, "collect", "x"), "Collect");
    // A key in neither table gives the caller's default, where Get would give the key itself.
    EXPECT_EQ(StringTable::TextOr(&german, "other", "Other"), "Other");
    EXPECT_EQ(StringTable::TextOr(nullptr, "close", "Close"), "Close");
}

TEST(StringTableTest, FormatPutsTheValueInItsPlace) {
    EXPECT_EQ(StringTable::Format("Level {0}", "12"), "Level 12");
    EXPECT_EQ(StringTable::Format("{0} s left", "3"), "3 s left");
    // Only {0} is a place; other numbers in braces stay as written.
    EXPECT_EQ(StringTable::Format("{1} and {0}", "a"), "{1} and a");
    EXPECT_EQ(StringTable::Format("no place", "7"), "no place");
}

// Code points of a UTF-8 text.
std::size_t Letters(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 and
        // they are skipped: "é", bytes C3 A9, counts once.
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

TEST(StringTableTest, ThePseudoLocaleLengthensAccentsAndKeepsPlacesAndDigits) {
    const struct {
        const char* text;
        const char* keeps;
    } cases[] = {
        {"Timer: {0}", "{0}"},
        {"Level 80 awaits", "80"},
        {"OK", ""},
        {"Watch a video to go on with full hearts?", "?"},
        {"3 / 7", "3 / 7"},
    };
    for (const auto& c : cases) {
        const std::string pseudo = StringTable::PseudoText(c.text);
        const std::string text = c.text;
        EXPECT_NE(pseudo.find(c.keeps), std::string::npos) << pseudo;
        // Only letters count towards the lengthening. "Level 80 awaits" has 11, so (22 + 4) / 5 =
        // 5 characters are added; "3 / 7" has none and must keep its length.
        int letters = 0;
        for (const char ch : text) {
            // The cast is needed because isalpha is undefined for negative values, which a signed
            // char can hold.
            letters += std::isalpha(static_cast<unsigned char>(ch)) ? 1 : 0;
        }
        // 40 % more of its letters, rounded up; every plain letter became another.
        EXPECT_EQ(Letters(pseudo), Letters(text) + static_cast<std::size_t>((letters * 2 + 4) / 5))
            << pseudo;
        // Going byte by byte is enough: every byte of a multi-byte UTF-8 character is 0x80 or
        // above, so no part of an accented letter passes for a plain one.
        for (const char ch : pseudo) {
            const bool plainLetter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
            EXPECT_FALSE(plainLetter && text.find("{0}") == std::string::npos) << pseudo;
        }
    }
    StringTable table;
    std::string error;
    ASSERT_TRUE(table.Parse(R"({"a": "Save", "b": "Back"})", error));
    const StringTable pseudo = table.Pseudo();
    ASSERT_EQ(pseudo.Entries().size(), 2u);
    // Comparing with PseudoText ties the whole-table conversion to the rules checked above for
    // single texts.
    EXPECT_EQ(*pseudo.Find("a"), StringTable::PseudoText("Save"));
}

}  // namespace
