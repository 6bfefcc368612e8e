#pragma once

// The query language of `glimmerfield-level search`: one query per line on a map read by
// game::FieldMap::Parse. Shared by the tool, its fuzz target and anything that wants to ask a map
// the same questions.

#include "game/grid/FieldMap.h"
#include "game/pathfinding/FieldSearch.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levelquery {

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Splits a query line into words separated by blanks.
inline std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

class QueryRunner {
public:
    explicit QueryRunner(const game::FieldMap& map) : map_(map) {}

    /// Answers one query; on a fault returns nothing and sets error.
    std::optional<std::string> Answer(std::string_view line, std::string& error) {
        const std::vector<std::string_view> words = Words(line);
        const std::string_view verb = words.front();
        if (verb == "path") {
            if (words.size() != 3) {
                error = "path takes a start and a target: path R,C R,C";
                return std::nullopt;
            }
            game::FieldInfo* start = Field(words[1], error);
            game::FieldInfo* target = start ? Field(words[2], error) : nullptr;
            if (target == nullptr) {
                return std::nullopt;
            }
            game::FieldSearch::Path path;
            if (!search_.FindPath(map_.Grid(), *start, *target, path)) {
                return "none";
            }
            return Route(path);
        }
        if (verb == "flee" || verb == "flee-several") {
            const bool several = verb == "flee-several";
            // An empty threat list is a valid flight: every field scores by its distance alone.
            if (words.size() < 3 || (!several && words.size() != 4)) {
                error = several ? "flee-several takes a start, a limit and any threats: "
                                  "flee-several R,C LIMIT [R,C ...]"
                                : "flee takes a start, a limit and one threat: flee R,C LIMIT R,C";
                return std::nullopt;
            }
            game::FieldInfo* start = Field(words[1], error);
            if (start == nullptr) {
                return std::nullopt;
            }
            const std::optional<int> limit = ParseNumber<int>(words[2]);
            if (!limit) {
                error = "the limit must be an integer, not \"" + std::string(words[2]) + "\"";
                return std::nullopt;
            }
            std::vector<game::FieldInfo*> threats;
            for (std::size_t i = 3; i < words.size(); ++i) {
                game::FieldInfo* threat = Field(words[i], error);
                if (threat == nullptr) {
                    return std::nullopt;
                }
                threats.push_back(threat);
            }
            return Route(
                several ? search_.FindFleeingPath(map_.Grid(), *start, threats, *limit)
                        : search_.FindFleeingPath(map_.Grid(), *start, *threats.front(), *limit));
        }
        error = "unknown query \"" + std::string(verb) + "\"; expected path, flee or flee-several";
        return std::nullopt;
    }

private:
    game::FieldInfo* Field(std::string_view word, std::string& error) const {
        const std::size_t comma = word.find(',');
        const auto row = comma == std::string_view::npos ? std::nullopt
                                                         : ParseNumber<int>(word.substr(0, comma));
        const auto column = comma == std::string_view::npos
                                ? std::nullopt
                                : ParseNumber<int>(word.substr(comma + 1));
        if (!row || !column) {
            // Built without a one-letter literal copied in: on "\"" + std::string(...), and on
            // error = "\"", GCC 12 at -O3 sees a copy that may overlap (-Wrestrict), a false
            // positive: a string never shares a literal's bytes.
            error.assign(1, '"').append(word).append("\" is not a field; write ROW,COLUMN");
            return nullptr;
        }
        if (*row < 0 || *row >= map_.Rows() || *column < 0 || *column >= map_.Columns()) {
            error = "field " + std::string(word) + " lies outside the " +
                    std::to_string(map_.Rows()) + " x " + std::to_string(map_.Columns()) + " map";
            return nullptr;
        }
        return &map_.At(*row, *column);
    }

    static std::string Route(const game::FieldSearch::Path& path) {
        if (path.empty()) {
            return "-";
        }
        std::string text;
        for (const game::FieldInfo* field : path) {
            if (!text.empty()) {
                text += ' ';
            }
            text += std::to_string(field->heightIndex) + "," + std::to_string(field->widthIndex);
        }
        return text;
    }

    const game::FieldMap& map_;
    game::FieldSearch search_;
};

}  // namespace levelquery
