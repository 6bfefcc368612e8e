// The level tool's map reader and query language on arbitrary text: the input is a map, a line
// "%%", then query lines (no "%%": the whole input is a map, asked a fixed set of queries). Every
// map is read or refused with a message, and every query answered or refused with one.

#include "game/pathfinding/LevelQueries.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("%%\n");
    const std::string_view mapText =
        split == std::string_view::npos ? input : input.substr(0, split);
    const std::string_view queries = split == std::string_view::npos
                                         ? std::string_view(
                                               "path 0,0 1,1\nflee 0,0 30 0,1\n"
                                               "flee-several 0,0 40 1,0 0,1\n")
                                         : input.substr(split + 3);
    std::istringstream in{std::string(mapText)};
    std::string error;
    const std::optional<game::FieldMap> map = game::FieldMap::Parse(in, error);
    if (!map) {
        fuzzcheck::Check(!error.empty(), "a map was refused without a message");
        return 0;
    }
    fuzzcheck::Check(map->Rows() >= 1 && map->Columns() >= 1, "accepted an empty map");
    levelquery::QueryRunner runner(*map);
    std::size_t start = 0;
    while (start < queries.size()) {
        std::size_t end = queries.find('\n', start);
        if (end == std::string_view::npos) {
            end = queries.size();
        }
        const std::string_view line = queries.substr(start, end - start);
        start = end + 1;
        if (levelquery::Words(line).empty()) {
            continue;
        }
        error.clear();
        const std::optional<std::string> answer = runner.Answer(line, error);
        fuzzcheck::Check(answer ? !answer->empty() : !error.empty(),
                         "a query got neither an answer nor a message");
    }
    return 0;
}
