/*
 * Fills a key-to-text map from flat JSON and answers lookups from it, trying one fallback table
 * when a key is missing. Load reads the file and hands its bytes to Parse, which replaces the
 * whole map or leaves it empty. Lookup is silent, while Get logs each gap once and keeps that
 * record in mutable members, so even a const lookup changes state. The remaining functions build a
 * lengthened, accented copy for layout checks and put values into numbered places.
 */
#include "engine/assets/StringTable.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonNesting.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// The accented stand-in of each plain letter a to z and A to Z (DejaVu draws them all).
constexpr std::array<const char*, 26> kLower{"á", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "í",
                                             "ĵ", "ķ", "ļ", "ɱ", "ñ", "ö", "þ", "ǫ", "ŕ",
                                             "š", "ţ", "ü", "ṽ", "ŵ", "ẋ", "ý", "ž"};
// Same order as kLower, so a capital's offset from 'A' indexes both arrays; PseudoText relies on
// this when it doubles a capital.
constexpr std::array<const char*, 26> kUpper{"Å", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Í",
                                             "Ĵ", "Ķ", "Ļ", "Ṁ", "Ñ", "Ö", "Þ", "Ǫ", "Ŕ",
                                             "Š", "Ţ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};

}  // namespace

// Everything is cleared first, so each early return leaves an empty table. Clearing unknown_ and
// entries_ also ends the life of references that Get, Find or Lookup handed out earlier.
bool StringTable::Parse(std::string_view text, std::string& error) {
    entries_.clear();
    reported_.clear();
    unknown_.clear();
    // Deeper nesting is refused by the shape check below; this only keeps the parser shallow.
    if (JsonNestingDepth(text, 1) > 1) {
        error = "the table must be one flat JSON object of texts; it nests arrays or objects";
        return false;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the table is no valid JSON (") + e.what() + ")";
        return false;
    }
    if (!root.is_object()) {
        error = "the table must be one JSON object of texts";
        return false;
    }
    // Filled on the side and moved in only after every entry has passed, so a bad entry halfway
    // never leaves a partial table.
    std::map<std::string, std::string, std::less<>> read;
    for (const auto& [key, value] : root.items()) {
        if (key.empty() || key.size() > kMaxKeyBytes) {
            error = "the table has a key that is empty or over " + std::to_string(kMaxKeyBytes) +
                    " bytes";
            return false;
        }
        if (!value.is_string()) {
            error = "the text of \"" + key + "\" must be a string, not " + value.type_name();
            return false;
        }
        // Borrows the string without a copy; get_ref throws on another type, and the is_string
        // check above rules that out outside the try block.
        const std::string& words = value.get_ref<const std::string&>();
        if (words.empty() || words.size() > kMaxTextBytes) {
            error = "the text of \"" + key + "\" is empty or over " +
                    std::to_string(kMaxTextBytes) + " bytes";
            return false;
        }
        read.emplace(key, words);
    }
    entries_ = std::move(read);
    return true;
}

bool StringTable::Load(const std::filesystem::path& path, std::string& error) {
    const InputFile::Contents contents = Assets::ReadText(path, kMaxBytes);
    if (!contents.ok) {
        // Parse has not run on this path, so the old texts must be dropped here.
        entries_.clear();
        error = contents.error;
        return false;
    }
    std::string why;
    if (!Parse(contents.bytes, why)) {
        error = "the text table \"" + path.string() + "\" is refused: " + why;
        return false;
    }
    return true;
}

const std::string* StringTable::Find(std::string_view key) const {
    // The map's transparent comparator lets a string_view be searched without building a
    // std::string.
    const auto it = entries_.find(key);
    return it != entries_.end() ? &it->second : nullptr;
}

const std::string* StringTable::Lookup(std::string_view key) const {
    if (const std::string* own = Find(key)) {
        return own;
    }
    return fallback_ != nullptr ? fallback_->Find(key) : nullptr;
}

const std::string& StringTable::Get(std::string_view key, Log& log) const {
    if (const std::string* own = Find(key)) {
        return *own;
    }
    // Uses Find rather than Lookup, so only one level of fallback is searched and a fallback's own
    // fallback is ignored.
    const std::string* fallen = fallback_ != nullptr ? fallback_->Find(key) : nullptr;
    if (!reported_.contains(key)) {
        reported_.emplace(key);
        const std::string table =
            language_.empty() ? "the text table" : "the \"" + language_ + "\" text table";
        log.Warning(fallen != nullptr
                        ? table + " has no text \"" + std::string(key) + "\"; the English is shown"
                        : "no text table has \"" + std::string(key) + "\"; the key is shown");
    }
    if (fallen != nullptr) {
        return *fallen;
    }
    // The key is stored so that the returned reference outlives the call; map nodes stay put as
    // later keys are added.
    return unknown_.try_emplace(std::string(key), std::string(key)).first->second;
}

void StringTable::Set(std::string key, std::string text) {
    entries_.insert_or_assign(std::move(key), std::move(text));
}

StringTable StringTable::Pseudo() const {
    // The copy gets no fallback, so a key missing here shows as the bare key instead of unaccented
    // text.
    StringTable copy;
    copy.language_ = language_.empty() ? "pseudo" : language_ + "-pseudo";
    for (const auto& [key, text] : entries_) {
        copy.entries_.emplace(key, PseudoText(text));
    }
    return copy;
}

std::string StringTable::PseudoText(std::string_view text) {
    int letters = 0;
    for (const char c : text) {
        letters += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 1 : 0;
    }
    // Two of every five letters doubled: 40 % more, spread through the words as a longer
    // language spreads it, rather than padding only the end.
    int extra = static_cast<int>(std::ceil(static_cast<double>(letters) * 0.4));
    std::string out;
    out.reserve(text.size() * 3);
    int seen = 0;
    bool inPlace = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            inPlace = true;
        } else if (c == '}') {
            inPlace = false;
        }
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        // Bytes of multi-byte UTF-8 characters fall outside both letter ranges, so they pass
        // through unchanged.
        if (inPlace || (!lower && !upper)) {
            out += c;
            continue;
        }
        const char* accented = lower ? kLower[static_cast<std::size_t>(c - 'a')]
                                     : kUpper[static_cast<std::size_t>(c - 'A')];
        out += accented;
        const int place = seen++ % 5;
        // Doubles the second and fourth of each five letters: "Hello" becomes "Ĥééļļļö". Texts
        // under three letters may double their first, so "OK" gives "ÖöĶ", the repeat of a capital
        // being lower case.
        if (extra > 0 && (place == 1 || place == 3 || letters < 3)) {
            out += lower ? accented : kLower[static_cast<std::size_t>(c - 'A')];
            --extra;
        }
    }
    // Texts with few letters may not have reached their share: the rest goes at the end.
    for (; extra > 0; --extra) {
        // "Cancel" needs 3 extra but doubles only 2 letters, so one "~" follows.
        out += "~";
    }
    return out;
}

std::string StringTable::TextOr(const StringTable* table, std::string_view key,
                                std::string_view english) {
    // Lookup keeps this silent, and returning by value means the result depends on neither the
    // table nor english staying alive.
    const std::string* found = table != nullptr ? table->Lookup(key) : nullptr;
    return found != nullptr ? *found : std::string(english);
}

std::string StringTable::Format(std::string_view text, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a single digit fits, so "{12}" stays as written. With the one value "3", "{0} of
        // {1}" becomes "3 of {1}".
        if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
            text[i + 2] == '}') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '0');
            if (n < values.size()) {
                out += values[n];
                // With the loop's own increment this skips all three characters; inserted values
                // are not scanned again, so braces in them stay literal.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string StringTable::Format(std::string_view text, std::string_view value) {
    std::string out;
    out.reserve(text.size() + value.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // compare shortens the range near the end of the text, so a trailing "{0" simply fails to
        // match.
        if (text.compare(i, 3, "{0}") == 0) {
            out += value;
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace engine
