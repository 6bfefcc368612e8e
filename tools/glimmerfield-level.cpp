// Level tool for designers and for checking the searches.
//
//   glimmerfield-level generate --seed S --level L [--values FILE] [--ascii] [--png FILE]
//       Builds the real terrain headless and prints the level as one JSON object (or, with
//       --ascii, as a text picture); --png also draws the whole level into a PNG file. Same seed
//       and level, same output.
//   glimmerfield-level search --map FILE
//       Reads a map ('.' free, '#' occupied, row 0 first; at most 250,000 fields) and answers
//       queries from standard input, one per line of at most 4096 bytes, on the same grid in
//       order:
//         path R,C R,C                      shortest route from the first field to the second
//         flee R,C LIMIT R,C                flight from one threat
//         flee-several R,C LIMIT [R,C ...]  flight from every threat listed (none is valid)
//       Each answer is the route as "R,C" pairs, "-" for an empty route or "none" when no
//       route exists.
// Every option taking a value also takes it as --option=VALUE; a path starting with "--" must
// be given that way. A bad command line ends the program with exit code 2; a file that cannot be
// read or written, a bad map or a bad query line with exit code 1, reported on standard error
// with the file's name or the line's number.

#include "engine/core/InputFile.h"
#include "engine/platform/Headless.h"
#include "engine/render/Camera.h"
#include "engine/core/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "game/grid/FieldMap.h"
#include "game/scene/GameData.h"
#include "game/scene/LevelScene.h"
#include "game/scene/LevelSummary.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/TheTerrain.h"
#include "game/pathfinding/FieldSearch.h"
#include "game/pathfinding/LevelQueries.h"
#include "game/scene/SceneValues.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The largest map allowed (FieldMap::kMaxFields) is far smaller, also with CR LF line ends.
constexpr std::size_t kMaxMapBytes = 1024 * 1024;
constexpr std::size_t kMaxQueryLineBytes = 4096;

constexpr const char* kUsage =
    "usage: glimmerfield-level generate --seed S --level L [--values FILE] [--ascii] [--png FILE]\n"
    "       glimmerfield-level search --map FILE   (queries on standard input)\n"
    "Options also take --option=VALUE (so --png=--odd.png names a file starting with --).\n"
    "Exit codes: 0 success, 1 a file or a query could not be used, 2 bad command line.\n";

int Fail(const std::string& message) {
    std::cerr << "glimmerfield-level: " << message << "\n";
    return kExitFailure;
}

int Usage(const std::string& message) {
    std::cerr << "glimmerfield-level: " << message << "\n" << kUsage;
    return kExitUsage;
}

// What has been printed must have reached standard output: a full disk there is a failure too.
int Finish(int status) {
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "glimmerfield-level: cannot write standard output\n";
        return kExitFailure;
    }
    return status;
}

// Reads the options of a command: "--flag value" or "--flag=value" for those in withValue,
// "--flag" for the others. A separate value starting with "--" of a path option is taken for a
// forgotten value rather than for a file name.
class Options {
public:
    Options(const std::vector<std::string>& args, std::vector<std::string_view> withValue,
            std::vector<std::string_view> paths)
        : args_(args), withValue_(std::move(withValue)), paths_(std::move(paths)) {}

    /// The next option, its value in value; false at the end or on a usage error (in error).
    bool Next(std::string& flag, std::string& value) {
        if (index_ >= args_.size() || !error_.empty()) {
            return false;
        }
        flag = args_[index_++];
        value.clear();
        std::optional<std::string> inlineValue;
        if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        const bool takesValue = Has(withValue_, flag);
        if (!takesValue) {
            if (inlineValue) {
                error_ = flag + " takes no value";
                return false;
            }
            return true;
        }
        if (inlineValue) {
            value = *inlineValue;
        } else if (index_ >= args_.size()) {
            error_ = flag + " needs a value";
            return false;
        } else {
            value = args_[index_++];
            if (Has(paths_, flag) && value.starts_with("--")) {
                error_ = flag + " needs a file path, not the option \"" + value + "\" (write " +
                         flag + "=" + value + " for a file of that name)";
                return false;
            }
        }
        if (value.empty() && Has(paths_, flag)) {
            error_ = flag + " needs a file path";
            return false;
        }
        return true;
    }
    const std::string& Error() const { return error_; }

private:
    static bool Has(const std::vector<std::string_view>& list, std::string_view flag) {
        for (const std::string_view item : list) {
            if (item == flag) {
                return true;
            }
        }
        return false;
    }

    const std::vector<std::string>& args_;
    std::vector<std::string_view> withValue_;
    std::vector<std::string_view> paths_;
    std::size_t index_ = 0;
    std::string error_;
};

// Query lines read straight from standard input, each at most kMaxQueryLineBytes long, so an
// endless stream without a line break (a device, a runaway program) is refused after one line's
// worth instead of filling the memory.
class QueryLines {
public:
    enum class Next { Line, End, TooLong, Failed };

    Next Read(std::string& line) {
        line.clear();
        while (true) {
            if (position_ == filled_) {
                if (ended_) {
                    return line.empty() ? Next::End : Next::Line;
                }
                if (!Fill()) {
                    return Next::Failed;
                }
                continue;
            }
            const char c = buffer_[position_++];
            if (c == '\n') {
                return Next::Line;
            }
            if (line.size() == kMaxQueryLineBytes) {
                return Next::TooLong;
            }
            line.push_back(c);
        }
    }
    /// Why the last Read failed.
    const std::string& Error() const { return error_; }

private:
    bool Fill() {
        for (int interrupted = 0;; ++interrupted) {
            const ssize_t got = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
            if (got < 0 && errno == EINTR && interrupted < 64) {
                continue;
            }
            if (got < 0) {
                error_ = std::strerror(errno);
                return false;
            }
            position_ = 0;
            filled_ = static_cast<std::size_t>(got);
            ended_ = got == 0;
            return true;
        }
    }

    char buffer_[64 * 1024];
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    std::string error_;
};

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
    engine::Renderer renderer(target.Native(), game::GameData::Folder(), host.GetScene().Logger());
    renderer.Draw(host.GetScene(), engine::Letterbox::Full(width, height));
    if (!target.SavePng(path)) {
        std::cerr << "glimmerfield-level: " << target.Error() << "\n";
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
    Options options(args, {"--seed", "--level", "--values", "--png"}, {"--values", "--png"});
    std::string flag;
    std::string value;
    while (options.Next(flag, value)) {
        if (flag == "--ascii") {
            ascii = true;
        } else if (flag == "--seed") {
            seed = ParseNumber<std::uint64_t>(value);
            if (!seed) {
                return Usage("--seed takes a non-negative integer, not \"" + value + "\"");
            }
        } else if (flag == "--level") {
            level = ParseNumber<int>(value);
            if (!level) {
                return Usage("--level takes an integer, not \"" + value + "\"");
            }
        } else if (flag == "--values") {
            valuesPath = value;
        } else if (flag == "--png") {
            pngPath = value;
        } else {
            return Usage("unknown argument \"" + flag + "\"");
        }
    }
    if (!options.Error().empty()) {
        return Usage(options.Error());
    }
    if (!seed || !level) {
        return Usage("generate needs --seed and --level");
    }
    // The game's own values and sprites come from its data folder, which must then be found.
    const bool needsData = valuesPath == game::SceneValues::DefaultPath() || !pngPath.empty();
    if (needsData && !game::GameData::Location().ok()) {
        return Fail(game::GameData::Location().error);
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
        return kExitFailure;
    }
    if (ascii) {
        std::cout << summary.ToAscii();
    } else {
        std::cout << summary.ToJson().dump() << "\n";
    }
    return Finish(0);
}

int Search(const std::vector<std::string>& args) {
    Options options(args, {"--map"}, {"--map"});
    std::string flag;
    std::string mapPath;
    while (options.Next(flag, mapPath)) {
        if (flag != "--map" || args.size() > 2) {
            return Usage("search takes --map FILE");
        }
    }
    if (!options.Error().empty()) {
        return Usage(options.Error());
    }
    if (mapPath.empty()) {
        return Usage("search takes --map FILE");
    }
    const engine::InputFile::Contents file = engine::InputFile::Read(mapPath, kMaxMapBytes);
    if (!file.ok) {
        return Fail(file.error);
    }
    std::istringstream text(file.bytes);
    std::string error;
    const std::optional<game::FieldMap> map = game::FieldMap::Parse(text, error);
    if (!map) {
        return Fail(mapPath + ": " + error);
    }
    QueryRunner runner(*map);
    QueryLines lines;
    std::string line;
    int number = 0;
    for (QueryLines::Next next; (next = lines.Read(line)) != QueryLines::Next::End;) {
        ++number;
        const std::string where = "query line " + std::to_string(number) + ": ";
        if (next == QueryLines::Next::Failed) {
            Finish(0);
            return Fail("cannot read standard input: " + lines.Error());
        }
        if (next == QueryLines::Next::TooLong) {
            Finish(0);
            return Fail(where + "longer than " + std::to_string(kMaxQueryLineBytes) + " bytes");
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find('\0') != std::string::npos) {
            Finish(0);
            return Fail(where + "holds a NUL byte; queries are text");
        }
        if (Words(line).empty()) {
            continue;
        }
        const std::optional<std::string> answer = runner.Answer(line, error);
        if (!answer) {
            Finish(0);
            return Fail(where + error);
        }
        std::cout << *answer << "\n";
    }
    return Finish(0);
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write fails and is reported like a full disk, instead
    // of the signal ending the tool with a core dump.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? kExitUsage : Finish(0);
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "generate") {
        return Generate(rest);
    }
    if (args[0] == "search") {
        return Search(rest);
    }
    return Usage("unknown command \"" + args[0] + "\"");
}
