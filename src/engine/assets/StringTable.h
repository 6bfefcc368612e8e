#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

namespace engine {

class Log;

/// The texts a player reads, in one language, under keys the program names: a flat JSON object
/// of string keys to string values, the form a translator edits with any text editor. A table
/// may lean on a fallback (the program's first language): a key the table lacks is taken from
/// the fallback and reported once to the log, so a half-done translation still plays.
class StringTable {
public:
    /// Largest table file read, in bytes; a larger one is refused.
    static constexpr std::size_t kMaxBytes = 256 * 1024;
    /// Longest key and longest text accepted, in bytes.
    static constexpr std::size_t kMaxKeyBytes = 100;
    static constexpr std::size_t kMaxTextBytes = 2000;

    /// Parses the table in text. False, with a sentence naming the cause in error, when the text
    /// is no JSON object, nests anything, holds a value that is no string, an empty or too long
    /// key or text, or invalid UTF-8; the table is then left empty.
    bool Parse(std::string_view text, std::string& error);
    /// Reads and parses the table file at path (through the asset reader, at most kMaxBytes);
    /// the error names the file.
    bool Load(const std::filesystem::path& path, std::string& error);

    /// The text under key in this table alone; null when it has none.
    const std::string* Find(std::string_view key) const;
    /// The text under key in this table, else in the fallback; null when neither has it.
    /// Nothing is reported.
    const std::string* Lookup(std::string_view key) const;
    /// The text under key: this table's, else the fallback's (reported once to log as a missing
    /// translation), else the key itself (reported once as an unknown key) so the gap shows.
    const std::string& Get(std::string_view key, Log& log) const;

    /// The table keys missing here are taken from; null for none. Kept, not copied: it must
    /// outlive this table.
    void SetFallback(const StringTable* fallback) { fallback_ = fallback; }
    /// The table's language code ("en", "de"), as its owner names it.
    const std::string& Language() const { return language_; }
    void SetLanguage(std::string code) { language_ = std::move(code); }

    /// Every key and its text, in key order.
    const std::map<std::string, std::string, std::less<>>& Entries() const { return entries_; }
    /// Sets key's text (a table built in code, such as a test's or a pseudo-locale).
    void Set(std::string key, std::string text);

    /// A copy whose every text is longer by about 40 % and has its letters accented, keeping
    /// digits, "{0}"-style places, spaces and punctuation, so a layout can be checked for longer
    /// translations and for texts that never went through the table.
    StringTable Pseudo() const;
    /// text lengthened and accented as Pseudo does it.
    static std::string PseudoText(std::string_view text);

    /// The text under key in table (or its fallback) when there is a table that has it, else
    /// english: for the engine's own few words, which read English in a program without tables.
    static std::string TextOr(const StringTable* table, std::string_view key,
                              std::string_view english);

    /// text with every "{0}" replaced by value (other braces kept as they are).
    static std::string Format(std::string_view text, std::string_view value);
    /// text with every "{n}" replaced by values[n] (a place past the values kept as it is).
    static std::string Format(std::string_view text, const std::vector<std::string>& values);

private:
    std::map<std::string, std::string, std::less<>> entries_;
    const StringTable* fallback_ = nullptr;
    std::string language_;
    // Keys already reported, so a text looked up every frame is logged once.
    mutable std::set<std::string, std::less<>> reported_;
    mutable std::map<std::string, std::string, std::less<>> unknown_;
};

}  // namespace engine
