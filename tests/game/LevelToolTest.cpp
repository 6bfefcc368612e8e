// Runs the glimmerfield-level tool as designers do: generate prints the level, search answers
// route queries. A bad command line ends with exit code 2; a file or a query line that cannot be
// used ends with exit code 1 and a message naming the file or the line.
#include "engine/render/SoftwareTarget.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// posix_spawn takes the environment as an argument, and POSIX leaves it to the program to declare
// this variable. Handing it on lets the tool run in the environment of the test itself.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// What one run of the tool left behind. exitCode keeps -1 when the tool could not be started or
// did not exit by itself. A real exit status lies in 0 to 255, so -1 can never pass for one of the
// codes the tests expect.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string errors;
};

// Gives each test an empty folder and a way to run the tool in it. Write lays down input files;
// Tool stores the query text as a file and passes it to ToolReading, which starts the process with
// its three standard streams bound to files, waits, and reads the results back. The stream files
// have fixed names, so runs must follow one another; a ToolRun holds copies and stays valid after
// the next run.
class LevelTool : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        folder = fs::temp_directory_path() /
                 ("glimmerfield-level-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a run that was killed may have the
        // same name. Removing a path that does not exist is no error.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        // Binary mode keeps every byte as given, which the cases with NUL bytes and exact sizes
        // rely on. The temporary stream closes at the end of this statement, so the text is in the
        // file before a tool run opens it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Returns an empty string for a file that cannot be opened, just as for an empty one. A caller
    // that must tell a missing file apart has to check for that, as the pinned levels do.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Without input the tool reads from an empty file and meets the end at once, instead of
    // sharing the standard input of the test. Each call rewrites stdin.txt, so a test should not
    // use that name for a file of its own.
    ToolRun Tool(std::vector<std::string> arguments, const std::string& input = {}) {
        return ToolReading(std::move(arguments), Write("stdin.txt", input));
    }

    // Runs the tool with standard input read from in. A tool still running after 30 s is
    // stopped and the run fails: it waits on something it should have refused.
    ToolRun ToolReading(std::vector<std::string> arguments, const fs::path& in) {
        const fs::path out = folder / "stdout.txt";
        const fs::path err = folder / "stderr.txt";
        // The program's path goes in first because argv[0] serves both as the file to start and as
        // the name the tool sees. posix_spawn does not search PATH, so the path must be complete.
        arguments.insert(arguments.begin(),
                         std::string(GLIMMERFIELD_TOOL_DIR) + "/glimmerfield-level");
        // These pointers lead into the strings of arguments. Nothing may be added to that vector
        // from here until the process is started, or they could dangle.
        std::vector<char*> argv;
        for (std::string& a : arguments) {
            argv.push_back(a.data());
        }
        // The argument array has to end with a null pointer; that is how its length is known.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Files, not pipes, stand behind the streams: the tool can write any amount without
        // blocking, while this process does nothing but wait for its end.
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = -1;
        ToolRun run;
        // posix_spawn returns an error number and not -1, so anything but 0 is a failure. The test
        // is marked as failed, and the caller gets a run with exit code -1.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            posix_spawn_file_actions_destroy(&actions);
            return run;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        pid_t ended = 0;
        // With WNOHANG, waitpid gives 0 while the tool still runs and its process id once it has
        // ended. 3000 tries with 10 ms between them make up the 30 s; a quick run costs little
        // more than one pause.
        for (int attempt = 0; attempt < 3000 && ended == 0; ++attempt) {
            ended = waitpid(pid, &status, WNOHANG);
            if (ended == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        // A killed process must still be waited for, or it stays behind as a zombie. This second
        // wait blocks, which is fine because SIGKILL cannot be caught or ignored.
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the tool hung: " << ::testing::PrintToString(arguments);
        }
        // WEXITSTATUS means something only after a normal exit. An abort or another signal gives
        // -1, so a test that expects 1 tells an orderly refusal from a crash.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Read(out);
        run.errors = Read(err);
        return run;
    }
};

// Two runs with equal arguments must print the same text, and a neighbouring seed must print
// another. The ASSERT on the exit code comes before the parse, which would throw on the output of
// a failed run.
TEST_F(LevelTool, GenerateIsRepeatableAndComplete) {
    const ToolRun first = Tool({"generate", "--seed", "17", "--level", "250"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    const ToolRun second = Tool({"generate", "--seed", "17", "--level", "250"});
    EXPECT_EQ(first.out, second.out);
    const nlohmann::json level = nlohmann::json::parse(first.out);
    EXPECT_EQ(level["level"], 250);
    EXPECT_EQ(level["rows"], 15);
    EXPECT_EQ(level["columns"], 25);
    // The player stands in the middle field, counted from 0 as row and column: 15 / 2 = 7 and 25 /
    // 2 = 12.
    EXPECT_EQ(level["player"], nlohmann::json({7, 12}));
    EXPECT_EQ(level["dog"].size(), 2u);
    for (const char* list : {"obstacles", "glasses", "decorations", "enemies"}) {
        EXPECT_TRUE(level[list].is_array()) << list;
    }
    EXPECT_TRUE(level["corridorOpened"].is_boolean());
    // The same number shows up in three places that must agree: the length of the list, the count
    // beside it and the value it was spawned from. That is 6 for the glasses and 5 for the
    // enemies.
    EXPECT_EQ(level["glasses"].size(), 6u);
    EXPECT_EQ(level["rainbowglassesCount"], 6);
    EXPECT_EQ(level["enemies"].size(), 5u);
    EXPECT_EQ(level["enemyCount"], 5);
    const nlohmann::json& values = level["values"];
    EXPECT_EQ(values["countOfObstaclesToSpawnPerArea"], 8);
    EXPECT_EQ(values["countOfEnemysToSpawn"], 5);
    EXPECT_EQ(values["countOfObjsToSpawnPerArea"], 3);
    EXPECT_EQ(values["countOfRainbowGlassesToSpawn"], 6);
    EXPECT_EQ(values["StartTime"], 100.0);
    EXPECT_TRUE(values.contains("distanceFromPlayer"));
    EXPECT_TRUE(values.contains("distanceFromPlayerOfEnemy"));

    const ToolRun other = Tool({"generate", "--seed", "18", "--level", "250"});
    EXPECT_NE(first.out, other.out);
}

// The levels a few seeds name, as this build of the game gives them on every platform and with
// every standard library. Each file is the tool's whole output. A change to the generator, the
// random mappings or the default scene values shows here; if it is meant, the files are written
// anew with the tool (`generate --seed S --level L > tests/game/levels/seed-S-level-L.json`), and
// the seeds players have noted give other levels from then on.
TEST_F(LevelTool, GenerateGivesThePinnedLevels) {
    struct Pinned {
        int seed;
        int level;
    };
    const Pinned cases[] = {{1, 1}, {77, 12}, {2024, 300}, {9, 1000}};
    for (const Pinned& c : cases) {
        const std::string name =
            "seed-" + std::to_string(c.seed) + "-level-" + std::to_string(c.level) + ".json";
        const std::string golden = Read(fs::path(GLIMMERFIELD_TESTS_DIR) / "game/levels" / name);
        // Read gives an empty string for an absent file, so a missing level file stops the test
        // here with its name instead of failing in the parser.
        ASSERT_FALSE(golden.empty()) << "missing " << name;
        const ToolRun run = Tool(
            {"generate", "--seed", std::to_string(c.seed), "--level", std::to_string(c.level)});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // Member by member first, so a failure names what moved.
        const nlohmann::json expected = nlohmann::json::parse(golden);
        const nlohmann::json actual = nlohmann::json::parse(run.out);
        for (const auto& [key, value] : expected.items()) {
            // A member the tool no longer prints is read as null and reported as a difference
            // under its key, where plain access would throw or fail without naming it.
            EXPECT_EQ(actual.value(key, nlohmann::json()), value) << name << ": " << key;
        }
        // The loop above sees only members the stored file has. Comparing the whole text also
        // catches added members and changes in order, spacing or number format.
        EXPECT_EQ(run.out, golden) << name;
    }
}

TEST_F(LevelTool, GenerateDrawsAPicture) {
    const ToolRun run = Tool({"generate", "--seed", "3", "--level", "9", "--ascii"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::istringstream lines(run.out);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        // getline drops the line break, so the size is the number of columns. A break after the
        // last row does not count as one more row.
        EXPECT_EQ(line.size(), 25u);
        ++rows;
    }
    EXPECT_EQ(rows, 15);
    EXPECT_NE(run.out.find('P'), std::string::npos);
}

TEST_F(LevelTool, GenerateDrawsTheWholeLevelIntoAPng) {
    const fs::path png = folder / "level.png";
    const ToolRun run = Tool({"generate", "--seed", "3", "--level", "9", "--png", png.string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Asking for a picture does not replace the normal output: the level must still arrive on
    // standard output as JSON.
    EXPECT_NO_THROW(nlohmann::json::parse(run.out));
    const auto picture = engine::SoftwareTarget::Load(png);
    // The checks below go through this pointer, so the test has to stop here if the picture could
    // not be loaded.
    ASSERT_NE(picture, nullptr);
    // 25 × 15 fields and a field's margin all round, 64 pixels each.
    EXPECT_EQ(picture->Width(), 27 * 64);
    EXPECT_EQ(picture->Height(), 17 * 64);
    // Grass fills the grid: the corner field is green, the margin is not.
    const engine::Pixel grass = picture->PixelAt(64 + 8, 64 + 8);
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
    // The margin covers pixels 0 to 63, so 8,8 lies within it. The grass sample at 64 + 8 = 72
    // lies 8 pixels inside the first field.
    const engine::Pixel margin = picture->PixelAt(8, 8);
    EXPECT_LT(margin.g, grass.g);
}

TEST_F(LevelTool, GenerateUsesTheGivenValuesAndRefusesBadOnes) {
    // Starting from the shipped values keeps everything but the terrain valid, so the outcome can
    // only depend on the two members changed here.
    std::ifstream shipped(std::string(GLIMMERFIELD_ASSET_DIR) + "/scene-values.json");
    nlohmann::json values = nlohmann::json::parse(shipped);
    values["terrain"]["width"] = 1;
    values["terrain"]["height"] = 1;
    const fs::path good = Write("small.json", values.dump());
    const ToolRun small =
        Tool({"generate", "--seed", "1", "--level", "1", "--values", good.string()});
    ASSERT_EQ(small.exitCode, 0) << small.errors;
    const nlohmann::json level = nlohmann::json::parse(small.out);
    // A terrain of 1 by 1 gives 5 rows, and the player is again in the middle: 5 / 2 = 2.
    EXPECT_EQ(level["rows"], 5);
    EXPECT_EQ(level["player"], nlohmann::json({2, 2}));

    values["terrain"]["width"] = 0;
    const fs::path bad = Write("bad.json", values.dump());
    const ToolRun refused =
        Tool({"generate", "--seed", "1", "--level", "1", "--values", bad.string()});
    // The command line itself is well formed, so this is exit code 1 and not 2. The message has to
    // name the member at fault, not just the file.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("terrain.width"), std::string::npos) << refused.errors;
}

// Values the JSON library itself rejects, or that would exhaust the stack or the memory: a
// refusal naming the file, never an abort.
TEST_F(LevelTool, GenerateRefusesHostileValueFiles) {
    const std::string shipped = Read(std::string(GLIMMERFIELD_ASSET_DIR) + "/scene-values.json");
    std::string huge = shipped;
    // 11 is the length of the text being replaced. If the shipped file is ever laid out
    // differently, find returns npos and replace throws, so this case cannot silently test an
    // unchanged file. 1e400 is beyond the range of a double, which ends near 1.8e308.
    huge.replace(huge.find("\"height\": 3"), 11, "\"height\": 1e400");
    // Each text breaks one rule. The nested arrays are balanced and the padded file is valid JSON
    // with 2 MiB of spaces after it, so only the limits on depth and size can refuse them. The NUL
    // byte is added as a string of length 1 because a plain literal would end there.
    const struct {
        const char* name;
        std::string text;
        const char* mentions;
    } cases[] = {
        {"huge.json", huge, "not valid JSON"},
        {"deep.json", std::string(100'000, '[') + std::string(100'000, ']'), "deeper than"},
        {"trailing.json", shipped + "}", "not valid JSON"},
        {"nul.json", shipped + std::string(1, '\0') + "}", "NUL byte"},
        {"padded.json", shipped + std::string(2 * 1024 * 1024, ' '), "larger than"},
    };
    for (const auto& c : cases) {
        const fs::path path = Write(c.name, c.text);
        const ToolRun run =
            Tool({"generate", "--seed", "1", "--level", "1", "--values", path.string()});
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.mentions), std::string::npos) << c.name << ": " << run.errors;
        EXPECT_NE(run.errors.find(path.string()), std::string::npos)
            << c.name << ": " << run.errors;
    }
}

// Files the tool is pointed at that are no files at all: refused at once, without waiting on a
// pipe or reading a device without end.
TEST_F(LevelTool, InputsThatAreNoRegularFileAreRefusedAtOnce) {
    const fs::path pipe = folder / "pipe";
    // Nobody ever opens this pipe for writing, so a tool that simply opened it for reading would
    // block until the 30 s limit stops it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* mentions;
    } inputs[] = {
        {folder.string(), "a folder"},
        {pipe.string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {(folder / "absent.txt").string(), "No such file or directory"},
    };
    for (const auto& input : inputs) {
        // Each path is tried both as a value file and as a map, which makes 8 runs, and both ways
        // must refuse it with the same words.
        for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
                 {"generate", "--seed", "1", "--level", "1", "--values", input.path},
                 {"search", "--map", input.path}}) {
            const ToolRun run = Tool(arguments);
            EXPECT_EQ(run.exitCode, 1) << ::testing::PrintToString(arguments) << run.errors;
            EXPECT_NE(run.errors.find(input.mentions), std::string::npos) << run.errors;
            EXPECT_NE(run.errors.find(input.path), std::string::npos) << run.errors;
            // An input that cannot be read must not be taken for an empty map and blamed for its
            // missing rows.
            EXPECT_EQ(run.errors.find("no rows"), std::string::npos) << run.errors;
        }
    }
}

TEST_F(LevelTool, BadArgumentsExitWithTwo) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {},
             {"generate", "--seed", "1"},
             {"generate", "--seed", "-1", "--level", "3"},
             {"generate", "--seed", "1", "--level", "x"},
             {"generate", "--seed", "1", "--level", "1", "--colour"},
             // A path whose value was forgotten: the next option is no file name.
             {"generate", "--seed", "1", "--level", "1", "--png", "--ascii"},
             {"generate", "--seed", "1", "--level", "1", "--values", "--ascii"},
             {"search"},
             {"search", "--map", "--help"},
             {"explode"}}) {
        const ToolRun run = Tool(arguments);
        // The code matters as much as the refusal: had --ascii been taken for the name of a value
        // file, the run would look for that file and end with 1.
        EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(run.errors.empty());
    }
}

TEST_F(LevelTool, SearchAnswersEveryQueryOnTheSameGrid) {
    // The wall fills column 1 in rows 0 to 3, so row 4 is the only way across. The first path
    // therefore runs down to 3,0, through 4,1 and up again from 3,2.
    const fs::path map = Write("wall.txt", ".#...\n.#...\n.#...\n.#...\n.....\n");
    const ToolRun run = Tool({"search", "--map", map.string()},
                             "path 0,0 0,2\n"
                             "\n"
                             "path 2,2 2,2\n"
                             "path 0,0 0,1\n"
                             "flee 2,3 20 2,2\n"
                             "flee-several 2,3 0 2,2 2,4\n"
                             "flee-several 4,4 20 3,3 3,3\n"
                             "flee-several 4,2 20\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Answers come in the order of the queries, and the blank line gets none. A path leaves out
    // its start, so going from 2,2 to 2,2 is "-", while a target inside the wall is "none". A
    // limit of 0 also gives "-".
    EXPECT_EQ(run.out,
              "1,0 2,0 3,0 4,1 3,2 2,2 1,2 0,2\n"
              "-\n"
              "none\n"
              "3,4\n"
              "-\n"
              "4,3 4,2\n"
              "4,3 4,4\n");
}

// Repeats row as it stands, so the caller has to include the line break. A count of 0 gives an
// empty text.
std::string Rows(int count, const std::string& row) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += row;
    }
    return text;
}

TEST_F(LevelTool, BadMapOrQueryNamesTheLine) {
    // One run that must fail. answered is what the tool prints before it reaches the bad line:
    // queries are answered as they come, so a good first line still yields "1,1".
    struct Case {
        std::string map;
        std::string queries;
        std::string message;
        std::string answered;
    };
    const Case cases[] = {
        {"...\n.o.\n", "", "line 2:", ""},
        {"...\n..\n", "", "line 2:", ""},
        {"...\n\n...\n", "", "line 2:", ""},
        {"", "", "line 1:", ""},
        {"...\n...\n", "path 0,0 1,1\nwalk 0,0 1,1\n", "query line 2:", "1,1\n"},
        {"...\n...\n", "path 0,0\n", "query line 1:", ""},
        {"...\n...\n", "path 0,0 2,0\n", "query line 1: field 2,0 lies outside", ""},
        {"...\n...\n", "\npath 0 1,1\n", "query line 2:", ""},
        {"...\n...\n", "flee 0,0 ten 1,1\n", "query line 1: the limit", ""},
        {"...\n...\n", "flee 0,0 10 1,1 1,2\n", "query line 1:", ""},
        {"...\n...\n", "flee-several 0,0\n", "query line 1:", ""},
        {"...\n...\n", "path 0,-1 1,1\n", "query line 1:", ""},
        // Text after a NUL byte is no more hidden than any other.
        {"...\n...\n", std::string("path 0,0 1,1\0 walk\n", 19), "query line 1: holds a NUL byte",
         ""},
        {"...\n...\n", "path 0,0 1,1\n" + std::string(5000, ' ') + "path 0,0 1,0\n",
         "query line 2: longer than 4096 bytes", "1,1\n"},
        {std::string("...\n.\0.\n", 8), "", "line 2: column 1 is a NUL byte", ""},
        // 501 × 501 fields would take far more memory than any level; refused before any is made.
        {Rows(501, std::string(501, '.') + "\n"), "",
         "line 500: the map has more than 250000 fields", ""},
    };
    for (const Case& c : cases) {
        const fs::path map = Write("map.txt", c.map);
        const ToolRun run = Tool({"search", "--map", map.string()}, c.queries);
        // Only the start of each text is shown, as the largest map here has 251502 bytes.
        EXPECT_EQ(run.exitCode, 1) << c.map.substr(0, 40) << c.queries.substr(0, 40);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(run.out, c.answered);
    }
}

// Standard input without end and without a line break: refused after one line's worth.
TEST_F(LevelTool, SearchRefusesAnEndlessQueryLine) {
    const fs::path map = Write("map.txt", "...\n...\n");
    // Goes past Tool, which would first have to write the input to a file. The device delivers NUL
    // bytes, which are refused in a query as well, so the expected message also fixes that the
    // length is reported first.
    const ToolRun run = ToolReading({"search", "--map", map.string()}, "/dev/zero");
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("query line 1: longer than 4096 bytes"), std::string::npos)
        << run.errors;
}

TEST_F(LevelTool, AMapLargerThanAnyMapOfAllowedSizeIsRefusedUnread) {
    // This single row also has far more than 250000 fields. The message about the size shows that
    // the file is turned down before its rows are counted; even 250000 rows of one field with a
    // line break need only 500000 bytes.
    const fs::path map = Write("map.txt", std::string(2 * 1024 * 1024, '.'));
    const ToolRun run = Tool({"search", "--map", map.string()});
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("larger than"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(map.string()), std::string::npos) << run.errors;
}

}  // namespace
