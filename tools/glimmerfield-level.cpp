// Level tool for designers and for checking the searches.
//
//   glimmerfield-level generate --seed S --level L [--values FILE] [--ascii] [--png FILE]
//       Builds the real terrain headless and prints the level as one JSON object (or, with
//       --ascii, as a text picture); --png also draws the whole level into a PNG file. Same seed
//       and level, same output.
//   glimmerfield-level search --map FILE
//       Reads a map ('.' free, '#' occupied, row 0 first) and answers queries from standard
//       input, one per line, on the same grid in order:
//         path R,C R,C                      shortest route from the first field to the second
//         flee R,C LIMIT R,C                flight from one threat
//         flee-several R,C LIMIT [R,C ...]  flight from every threat listed (none is valid)
//       Each answer is the route as "R,C" pairs, "-" for an empty route or "none" when no
//       route exists.
// Bad arguments, a bad map or a bad query line are reported on standard error (with the line
// number) and end the program with exit code 2.

#include "engine/platform/Headless.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "game/grid/FieldMap.h"
#include "game/scene/LevelScene.h"
#include "game/scene/LevelSummary.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/TheTerrain.h"
#include "game/pathfinding/FieldSearch.h"
#include "game/scene/SceneValues.h"

#include "LevelQueries.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using levelquery::ParseNumber;
using levelquery::QueryRunner;
using levelquery::Words;

constexpr int kExitBadInput = 2;

constexpr const char* kUsage =
    "usage: glimmerfield-level generate --seed S --level L [--values FILE] [--ascii] [--png FILE]\n"
    "       glimmerfield-level search --map FILE   (queries on standard input)\n";

int Fail(const std::string& message) {
    std::cerr << "glimmerfield-level: " << message << "\n";
    return kExitBadInput;
}

// Draws the whole level from above, kPixelsPerField pixels per field with a field's margin.
bool DrawLevel(engine::Headless& host, const game::LevelScene& level, const std::string& path) {
    constexpr int kPixelsPerField = 64;
    const game::TheTerrain& terrain = *level.terrain;
    const int rows = terrain.allFieldInfos.Rows();
    const int columns = terrain.allFieldInfos.Columns();
    const int width = (columns + 2) * kPixelsPerField;
    const int height = (rows + 2) * kPixelsPerField;
    host.GetScreen().width = width;
    host.GetScreen().height = height;
    level.camera->orthographicSize = 0.5f * static_cast<float>(rows + 2) * terrain.fieldDiameter;
    engine::SoftwareTarget target(width, height);
    if (!target.Valid()) {
        std::cerr << "glimmerfield-level: cannot draw: " << target.Error() << "\n";
        return false;
    }
    engine::Renderer renderer(target.Native(), GLIMMERFIELD_ASSET_DIR, host.GetScene().Logger());
    renderer.Draw(host.GetScene(), engine::Letterbox::Full(width, height));
    if (!target.SavePng(path)) {
        std::cerr << "glimmerfield-level: cannot write " << path << ": " << target.Error() << "\n";
        return false;
    }
    return true;
}

int Generate(const std::vector<std::string>& args) {
    std::optional<std::uint64_t> seed;
    std::optional<int> level;
    std::string valuesPath = game::SceneValues::DefaultPath();
    bool ascii = false;
    std::string pngPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--ascii") {
            ascii = true;
        } else if ((arg == "--seed" || arg == "--level" || arg == "--values" || arg == "--png") &&
                   !hasValue) {
            return Fail(arg + " needs a value\n" + kUsage);
        } else if (arg == "--seed") {
            seed = ParseNumber<std::uint64_t>(args[++i]);
            if (!seed) {
                return Fail("--seed takes a non-negative integer, not \"" + args[i] + "\"");
            }
        } else if (arg == "--level") {
            level = ParseNumber<int>(args[++i]);
            if (!level) {
                return Fail("--level takes an integer, not \"" + args[i] + "\"");
            }
        } else if (arg == "--values") {
            valuesPath = args[++i];
        } else if (arg == "--png") {
            pngPath = args[++i];
        } else {
            return Fail("unknown argument \"" + arg + "\"\n" + kUsage);
        }
    }
    if (!seed || !level) {
        return Fail(std::string("generate needs --seed and --level\n") + kUsage);
    }
    game::SceneValues values;
    try {
        values = game::SceneValues::Load(valuesPath);
    } catch (const game::SceneValuesError& error) {
        return Fail(error.what());
    }
    values.levelSystem.level = *level;

    engine::Headless host;
    engine::Scene& scene = host.GetScene();
    scene.Rng().Seed(*seed);
    const game::LevelScene levelScene = game::LevelScene::Build(scene, values);
    host.Step();
    if (!levelScene.terrain->Generated()) {
        return Fail("the terrain was not built");
    }
    const game::LevelSummary summary =
        game::LevelSummary::Of(*levelScene.terrain, levelScene.levelSystem->level);
    if (!pngPath.empty() && !DrawLevel(host, levelScene, pngPath)) {
        return 1;
    }
    if (ascii) {
        std::cout << summary.ToAscii();
    } else {
        std::cout << summary.ToJson().dump() << "\n";
    }
    return 0;
}

int Search(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "--map") {
        return Fail(std::string("search takes --map FILE\n") + kUsage);
    }
    std::ifstream file(args[1]);
    if (!file) {
        return Fail("cannot open the map \"" + args[1] + "\"");
    }
    std::string error;
    const std::optional<game::FieldMap> map = game::FieldMap::Parse(file, error);
    if (!map) {
        return Fail(args[1] + ": " + error);
    }
    QueryRunner runner(*map);
    std::string line;
    int number = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (Words(line).empty()) {
            continue;
        }
        const std::optional<std::string> answer = runner.Answer(line, error);
        if (!answer) {
            std::cout.flush();
            return Fail("query line " + std::to_string(number) + ": " + error);
        }
        std::cout << *answer << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? kExitBadInput : 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "generate") {
        return Generate(rest);
    }
    if (args[0] == "search") {
        return Search(rest);
    }
    return Fail("unknown command \"" + args[0] + "\"\n" + kUsage);
}
