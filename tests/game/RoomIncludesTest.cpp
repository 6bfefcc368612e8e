// The folders of src/ stack: a room includes only the rooms below it. The table below is the one
// place that says which room may reach which; an include that the table does not allow fails
// here with the file and the line, so a new upward arrow is caught before it is merged.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = GLIMMERFIELD_SOURCE_DIR;

// Each stack from the bottom up: a room may include the rooms before it in its own stack, and
// the rooms of the stacks it stands on.
const std::vector<std::string> kEngineStack = {
    "src/engine/core",  "src/engine/prefs", "src/engine/assets",   "src/engine/audio",
    "src/engine/input", "src/engine/ui",    "src/engine/render",   "src/engine/physics",
    "src/engine/anim",  "src/engine/ads",   "src/engine/platform",
};
const std::vector<std::string> kGameStack = {
    "src/game/grid", "src/game/pathfinding", "src/game/run", "src/game/actors", "src/game/controls",
    "src/game/flow", "src/game/ui",          "src/game/ads", "src/game/scene",  "src/game/autoplay",
};

// Rooms outside the two stacks and what they stand on. The command line reads only the engine's
// advert settings and its number reader; main, the tools, the benchmarks and the fuzz targets stand
// on everything in src/ and never on the tests or on one another.
std::map<std::string, std::set<std::string>> AllowedIncludes() {
    std::map<std::string, std::set<std::string>> allowed;
    for (std::size_t i = 0; i < kEngineStack.size(); ++i) {
        allowed[kEngineStack[i]].insert(kEngineStack.begin(),
                                        kEngineStack.begin() + static_cast<long>(i));
    }
    for (std::size_t i = 0; i < kGameStack.size(); ++i) {
        allowed[kGameStack[i]].insert(kEngineStack.begin(), kEngineStack.end());
        allowed[kGameStack[i]].insert(kGameStack.begin(),
                                      kGameStack.begin() + static_cast<long>(i));
    }
    allowed["src/game/launch"] = {"src/engine/core", "src/engine/ads"};
    for (const char* top : {"src/app", "tools", "bench", "fuzz"}) {
        allowed[top].insert(kEngineStack.begin(), kEngineStack.end());
        allowed[top].insert(kGameStack.begin(), kGameStack.end());
        allowed[top].insert("src/game/launch");
    }
    return allowed;
}

// Arrows that still run upward and are to be turned round; each must still exist, so a pair that
// has been mended is struck from this list rather than left to allow its return.
// None is left: every room of the game reaches a higher one only through run/.
const std::set<std::pair<std::string, std::string>> kStillUpward = {};

struct Include {
    fs::path file;
    int line;
    std::string fromRoom;
    std::string toRoom;  // empty when the include is not a file of this tree
};

std::string RoomOf(const fs::path& file) {
    return fs::relative(file.parent_path(), kSourceDir).generic_string();
}

// Every quoted include of the .h and .cpp files under src/, tools/, bench/ and fuzz/, resolved the
// way the build resolves it: against src/, then against the including file's folder.
std::vector<Include> ReadIncludes() {
    const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> includes;
    for (const char* top : {"src", "tools", "bench", "fuzz"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / top)) {
            const fs::path& file = entry.path();
            if (!entry.is_regular_file() ||
                (file.extension() != ".h" && file.extension() != ".cpp")) {
                continue;
            }
            std::ifstream in(file);
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                std::smatch match;
                // The plain search first: a regular expression on every line is slow.
                if (text.find("#") == std::string::npos ||
                    !std::regex_search(text, match, quoted)) {
                    continue;
                }
                Include include{file, line, RoomOf(file), ""};
                for (const fs::path& base : {kSourceDir / "src", file.parent_path()}) {
                    const fs::path target = (base / match[1].str()).lexically_normal();
                    if (fs::exists(target)) {
                        include.toRoom = RoomOf(target);
                        break;
                    }
                }
                includes.push_back(include);
            }
        }
    }
    return includes;
}

TEST(RoomIncludes, EveryIncludeStaysInItsRoomOrReachesARoomBelow) {
    const auto allowed = AllowedIncludes();
    const std::vector<Include> includes = ReadIncludes();
    ASSERT_FALSE(includes.empty()) << "no sources under " << kSourceDir;

    std::set<std::pair<std::string, std::string>> upwardSeen;
    for (const Include& include : includes) {
        SCOPED_TRACE(include.file.generic_string() + ":" + std::to_string(include.line));
        ASSERT_TRUE(allowed.count(include.fromRoom))
            << "room " << include.fromRoom << " has no row in the table";
        EXPECT_FALSE(include.toRoom.empty()) << "includes a file this tree does not have";
        if (include.toRoom.empty() || include.toRoom == include.fromRoom)
            continue;
        const std::pair<std::string, std::string> arrow{include.fromRoom, include.toRoom};
        if (kStillUpward.count(arrow)) {
            upwardSeen.insert(arrow);
            continue;
        }
        EXPECT_TRUE(allowed.at(include.fromRoom).count(include.toRoom))
            << include.fromRoom << " may not include " << include.toRoom;
    }
    for (const auto& arrow : kStillUpward) {
        EXPECT_TRUE(upwardSeen.count(arrow))
            << arrow.first << " -> " << arrow.second
            << " no longer runs upward: strike it from the list of upward arrows";
    }
}

// The table itself: the stacks name each room once, and no arrow that is still waiting to be
// turned round is also allowed by the order (it would then never need striking).
TEST(RoomIncludes, TheTableNamesEachRoomOnceAndItsUpwardArrowsRunUp) {
    std::vector<std::string> rooms = kEngineStack;
    rooms.insert(rooms.end(), kGameStack.begin(), kGameStack.end());
    std::vector<std::string> sorted = rooms;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (const std::string& room : rooms) {
        EXPECT_TRUE(fs::is_directory(kSourceDir / room)) << room;
    }
    const auto allowed = AllowedIncludes();
    for (const auto& [from, to] : kStillUpward) {
        EXPECT_FALSE(allowed.at(from).count(to)) << from << " -> " << to;
    }
}

}  // namespace
