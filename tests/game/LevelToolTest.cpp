// Runs the glimmerfield-level tool as designers do: generate prints the level, search answers
// route queries, and bad input ends with exit code 2 and a message naming the line.
#include "engine/render/SoftwareTarget.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawn so that the
// tool runs with the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    // Stays -1 when the tool could not be started or was ended by a signal, a value no normal exit
    // can report.
    int exitCode = -1;
    std::string out;
    std::string errors;
};

// Gives each test a folder of its own and runs the tool there as a child process. Input, output
// and errors go through files instead of pipes, so a large output cannot fill a pipe and block the
// child while the test waits for it.
class LevelTool : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("glimmerfield-level-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left; a folder that does not
        // exist is no error here.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before a child opens it.
        std::ofstream(path) << text;
        return path;
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the tool to its end and returns its exit code and both outputs. The arguments are taken
    // by value because the program path is inserted in front and the strings are then passed as
    // writable pointers.
    ToolRun Tool(std::vector<std::string> arguments, const std::string& input = {}) {
        const fs::path in = Write("stdin.txt", input);
        const fs::path out = folder / "stdout.txt";
        const fs::path err = folder / "stderr.txt";
        arguments.insert(arguments.begin(),
                         std::string(GLIMMERFIELD_TOOL_DIR) + "/glimmerfield-level");
        // The pointers refer into the strings of arguments, so they are collected after the
        // insertion, which may move the strings. The list must end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : arguments) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input comes from a file even when it is empty, so a tool that reads queries
        // meets the end of input instead of waiting on the terminal.
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        // Truncation matters when a test runs the tool more than once: a shorter output would
        // otherwise keep the tail of the longer one before it.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = -1;
        ToolRun run;
        // posix_spawn returns an error number directly, and 0 means success. On failure there is
        // no child to wait for, so the default result goes back.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            posix_spawn_file_actions_destroy(&actions);
            return run;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // The files are read only after the child has ended, when its output is complete.
        waitpid(pid, &status, 0);
        // The exit status is defined only for a normal exit. A crash becomes -1 and therefore
        // cannot pass as the expected 2.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Read(out);
        run.errors = Read(err);
        return run;
    }
};

TEST_F(LevelTool, GenerateIsRepeatableAndComplete) {
    const ToolRun first = Tool({"generate", "--seed", "17", "--level", "250"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    // The same seed and level must give the same text byte for byte, while a different seed at the
    // end must change it.
    const ToolRun second = Tool({"generate", "--seed", "17", "--level", "250"});
    EXPECT_EQ(first.out, second.out);
    const nlohmann::json level = nlohmann::json::parse(first.out);
    EXPECT_EQ(level["level"], 250);
    EXPECT_EQ(level["rows"], 15);
    EXPECT_EQ(level["columns"], 25);
    // The player stands on the middle field: 15 / 2 = 7 and 25 / 2 = 12 in whole numbers.
    EXPECT_EQ(level["player"], nlohmann::json({7, 12}));
    EXPECT_EQ(level["dog"].size(), 2u);
    for (const char* list : {"obstacles", "glasses", "decorations", "enemies"}) {
        EXPECT_TRUE(level[list].is_array()) << list;
    }
    EXPECT_TRUE(level["corridorOpened"].is_boolean());
    // Level 250 sets 6 glasses and 5 enemies. The lists must really hold that many entries, and
    // the separate counters must agree with them.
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

TEST_F(LevelTool, GenerateDrawsAPicture) {
    const ToolRun run = Tool({"generate", "--seed", "3", "--level", "9", "--ascii"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::istringstream lines(run.out);
    std::string line;
    int rows = 0;
    // getline strips the line break, so 25 is the number of columns. Any extra line, such as JSON
    // printed beside the picture, would break the width or the row count.
    while (std::getline(lines, line)) {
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
    // The picture goes to the named file, so standard output must still be one parsable JSON
    // document.
    EXPECT_NO_THROW(nlohmann::json::parse(run.out));
    const auto picture = engine::SoftwareTarget::Load(png);
    ASSERT_NE(picture, nullptr);
    // 25 × 15 fields and a field's margin all round, 64 pixels each.
    EXPECT_EQ(picture->Width(), 27 * 64);
    EXPECT_EQ(picture->Height(), 17 * 64);
    // Grass fills the grid: the corner field is green, the margin is not.
    const engine::Pixel grass = picture->PixelAt(64 + 8, 64 + 8);
    // The sampled pixel is 72,72: the margin covers 0 to 63, and 8 more pixels lead inside the
    // corner field.
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
    const engine::Pixel margin = picture->PixelAt(8, 8);
    EXPECT_LT(margin.g, grass.g);
}

TEST_F(LevelTool, GenerateUsesTheGivenValuesAndRefusesBadOnes) {
    // Starting from the shipped values keeps the file complete, so that only the two changed sizes
    // can affect the result.
    std::ifstream shipped(std::string(GLIMMERFIELD_ASSET_DIR) + "/scene-values.json");
    nlohmann::json values = nlohmann::json::parse(shipped);
    values["terrain"]["width"] = 1;
    values["terrain"]["height"] = 1;
    const fs::path good = Write("small.json", values.dump());
    const ToolRun small =
        Tool({"generate", "--seed", "1", "--level", "1", "--values", good.string()});
    ASSERT_EQ(small.exitCode, 0) << small.errors;
    const nlohmann::json level = nlohmann::json::parse(small.out);
    // A terrain of one by one gives 5 rows, with the player again in the middle at 5 / 2 = 2.
    EXPECT_EQ(level["rows"], 5);
    EXPECT_EQ(level["player"], nlohmann::json({2, 2}));

    // Height stays valid, so the refusal must come from the width, and the message has to name
    // that key.
    values["terrain"]["width"] = 0;
    const fs::path bad = Write("bad.json", values.dump());
    const ToolRun refused =
        Tool({"generate", "--seed", "1", "--level", "1", "--values", bad.string()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.errors.find("terrain.width"), std::string::npos) << refused.errors;
}

// Values the JSON library itself rejects, or that would exhaust the stack: a refusal naming the
// file, never an abort.
TEST_F(LevelTool, GenerateRefusesHostileValueFiles) {
    // The file is handled as plain text, because these inputs are meant to be broken in ways a
    // JSON value could not carry.
    const std::string shipped = Read(std::string(GLIMMERFIELD_ASSET_DIR) + "/scene-values.json");
    std::string huge = shipped;
    // The 11 characters replaced are the whole searched text, quotes included. 1e400 is beyond the
    // range of a double. Were the text absent, replace would throw and the test would fail instead
    // of running with unchanged values.
    huge.replace(huge.find("\"height\": 3"), 11, "\"height\": 1e400");
    // The nested brackets are balanced and thus well-formed JSON, so they must be refused for
    // their depth. The trailing case is a complete document with one brace too many.
    const struct {
        const char* name;
        std::string text;
        const char* mentions;
    } cases[] = {
        {"huge.json", huge, "not valid JSON"},
        {"deep.json", std::string(100'000, '[') + std::string(100'000, ']'), "deeper than"},
        {"trailing.json", shipped + "}", "not valid JSON"},
    };
    for (const auto& c : cases) {
        const fs::path path = Write(c.name, c.text);
        const ToolRun run =
            Tool({"generate", "--seed", "1", "--level", "1", "--values", path.string()});
        EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.mentions), std::string::npos) << c.name << ": " << run.errors;
        EXPECT_NE(run.errors.find(path.string()), std::string::npos)
            << c.name << ": " << run.errors;
    }
}

TEST_F(LevelTool, BadArgumentsExitWithTwo) {
    // The first entry is an empty list, which runs the tool without a command. The others cover a
    // missing level, a negative seed, a level that is no number, an unknown option, a search
    // without a map or with an unreadable one, and an unknown command.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {},
             {"generate", "--seed", "1"},
             {"generate", "--seed", "-1", "--level", "3"},
             {"generate", "--seed", "1", "--level", "x"},
             {"generate", "--seed", "1", "--level", "1", "--colour"},
             {"search"},
             {"search", "--map", "/nonexistent/map.txt"},
             {"explode"}}) {
        const ToolRun run = Tool(arguments);
        EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(run.errors.empty());
    }
}

TEST_F(LevelTool, SearchAnswersEveryQueryOnTheSameGrid) {
    // Column 1 is blocked in rows 0 to 3, so the first route has to go down and through 4,1. Seven
    // answers come from eight input lines, as the blank one is skipped. A dash is an empty route,
    // for a start equal to the target or a limit of 0, while none means that no route exists.
    // Routes leave out the start field.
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
    EXPECT_EQ(run.out,
              "1,0 2,0 3,0 4,1 3,2 2,2 1,2 0,2\n"
              "-\n"
              "none\n"
              "3,4\n"
              "-\n"
              "4,3 4,2\n"
              "4,3 4,4\n");
}

TEST_F(LevelTool, BadMapOrQueryNamesTheLine) {
    struct Case {
        std::string map;
        std::string queries;
        std::string message;
        // What standard output holds when the tool stops: the answers to the queries before the
        // bad one.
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
    };
    for (const Case& c : cases) {
        const fs::path map = Write("map.txt", c.map);
        const ToolRun run = Tool({"search", "--map", map.string()}, c.queries);
        EXPECT_EQ(run.exitCode, 2) << c.map << c.queries;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        // An exact comparison, so that nothing may be printed for the failing query itself.
        EXPECT_EQ(run.out, c.answered);
    }
}

}  // namespace
