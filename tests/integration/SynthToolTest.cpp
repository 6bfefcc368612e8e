/*
 * Drives the built glimmerfield-sounds program through the shell and judges it by its exit code,
 * its output and the files it leaves, reading the sounds back with the engine's own loader. The
 * fixture gives a test a fresh folder that holds the recipes, the log and the out folder. Run
 * takes recipe text and stores it first, while RunWith takes a raw argument list for testing the
 * command line itself. Both overwrite the same log, so Log must be read before the next run.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

// Runs the recipe renderer the way a build script does: recipe files in, WAV files out.
class SynthToolTest : public ::testing::Test {
protected:
    std::filesystem::path folder;

    // The out folder is deliberately not made here: the failure tests take its absence as proof
    // that nothing was written.
    void SetUp() override {
        // The test's name keeps tests that run at the same time in separate processes out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("glimmerfield-sounds-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed never reached TearDown, and its leftover files would upset the
        // checks for absent ones.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the renderer with arguments, its output going to log.txt; returns its exit code, or
    // 128 + the signal that ended it. One still running after 30 s waits on something it should
    // have refused, and is stopped (exit code 137).
    int RunWith(const std::vector<std::string>& arguments) {
        std::ostringstream command;
        command << "timeout -s KILL 30 " << GLIMMERFIELD_TOOL_DIR << "/glimmerfield-sounds";
        for (const std::string& argument : arguments) {
            // The quotes hand spaces and braces, as in {}, to the tool untouched by the shell; an
            // argument must not itself contain a single quote.
            command << " '" << argument << "'";
        }
        command << " > '" << (folder / "log.txt").string() << "' 2>&1";
        const int status = std::system(command.str().c_str());
        // The -1 is left for a status that is neither an exit nor a signal, such as std::system
        // failing to start the shell.
        return WIFEXITED(status) ? WEXITSTATUS(status)
                                 : (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1);
    }
    std::string Log() const {
        std::ifstream in(folder / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Stores the text as recipes.json and renders it into out. Returns the exit code, or -1 if the
    // command did not exit normally; unlike RunWith it sets no time limit.
    int Run(const std::string& recipes) {
        const std::filesystem::path file = folder / "recipes.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the tool opens it.
        std::ofstream(file) << recipes;
        std::ostringstream command;
        command << GLIMMERFIELD_TOOL_DIR << "/glimmerfield-sounds --out '"
                << (folder / "out").string() << "' '" << file.string() << "' > '"
                << (folder / "log.txt").string() << "' 2>&1";
        const int status = std::system(command.str().c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SynthToolTest, RendersEveryRecipeToAWavFile) {
    ASSERT_EQ(Run(R"({"recipes": [
        {"name": "blip", "sampleRate": 22050,
         "notes": [{"pitch": "E5", "duration": 0.1, "release": 0.1}]},
        {"name": "hum", "sampleRate": 22050, "length": 0.5, "peakDb": -12,
         "notes": [{"wave": "sine", "pitch": "A2", "duration": 1}]}]})"),
              0);
    engine::Log log;
    auto blip = engine::AudioClip::LoadWav((folder / "out" / "blip.wav").string(), log);
    auto hum = engine::AudioClip::LoadWav((folder / "out" / "hum.wav").string(), log);
    ASSERT_NE(blip, nullptr);
    ASSERT_NE(hum, nullptr);
    // Without a length the sound runs to the end of its note's release: 0.1 s + 0.1 s = 0.2 s.
    // With one, hum's 1 s note is cut at 0.5 s.
    EXPECT_NEAR(blip->Length(), 0.2f, 1e-3f);
    EXPECT_NEAR(hum->Length(), 0.5f, 1e-3f);
    // Peaks are compared in decibels relative to full scale: -6 is a sample peak of about 0.50 and
    // is expected where the recipe gives no peakDb, -12 is about 0.25.
    EXPECT_NEAR(20.0f * std::log10(blip->Peak()), -6.0f, 0.05f);
    EXPECT_NEAR(20.0f * std::log10(hum->Peak()), -12.0f, 0.05f);
}

// Long sounds become Ogg Vorbis and short ones stay WAV, which needs no decoding; a sound that
// changed kind leaves no stale file of the other kind for the game to find.
TEST_F(SynthToolTest, VorbisOverWritesLongSoundsAsOggAndShortOnesAsWav) {
    const std::filesystem::path out = folder / "out";
    std::filesystem::create_directories(out);
    // Each stale file has the kind its sound is not about to get, so both must be gone after the
    // run.
    std::ofstream(out / "long.wav") << "stale";
    std::ofstream(out / "short.ogg") << "stale";
    const std::string recipes = (folder / "recipes.json").string();
    std::ofstream(recipes) << R"([
        {"name": "short", "sampleRate": 22050, "length": 0.5,
         "notes": [{"wave": "sine", "pitch": "A3", "duration": 1}]},
        {"name": "long", "sampleRate": 22050, "length": 1.5,
         "notes": [{"wave": "sine", "pitch": "A3", "duration": 2}]}])";
    // The limit of 1 s falls between the two lengths, 0.5 s and 1.5 s.
    ASSERT_EQ(RunWith({"--out", out.string(), "--vorbis-over", "1", recipes}), 0) << Log();
    EXPECT_TRUE(std::filesystem::exists(out / "short.wav"));
    EXPECT_FALSE(std::filesystem::exists(out / "short.ogg"));
    EXPECT_TRUE(std::filesystem::exists(out / "long.ogg"));
    EXPECT_FALSE(std::filesystem::exists(out / "long.wav"));
    engine::Log log;
    // The path has no extension, so the loader has to find the Ogg file by itself.
    auto longSound = engine::AudioClip::LoadSound((out / "long").string(), log);
    ASSERT_NE(longSound, nullptr);
    // 1.5 s at 22050 frames per second is 33075: the compressed sound keeps its exact length, with
    // no padding from the codec.
    EXPECT_EQ(longSound->FrameCount(), 33075);
    EXPECT_NE(Log().find("long.ogg"), std::string::npos) << Log();

    // A negative number, a word, and "nan", which common number parsers accept, so a check for
    // parsing alone would let it through.
    for (const char* bad : {"-1", "soon", "nan"}) {
        EXPECT_EQ(RunWith({"--out", out.string(), "--vorbis-over", bad, recipes}), 2) << bad;
        EXPECT_NE(Log().find("--vorbis-over"), std::string::npos) << Log();
    }
}

TEST_F(SynthToolTest, MalformedOrClashingRecipesFailAndWriteNothing) {
    // The first recipe is valid and the second is not; ok.wav must still be missing, so the whole
    // set has to be checked before the first file is written.
    EXPECT_EQ(Run(R"([{"name": "ok", "notes": [{}]}, {"name": "bad", "notes": [{"volume": 9}]}])"),
              1);
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / "ok.wav"));
    EXPECT_EQ(Run(R"([{"name": "same", "notes": [{}]}, {"name": "same", "notes": [{}]}])"), 1);
    // Used as a file name, this would land outside the out folder.
    EXPECT_EQ(Run(R"([{"name": "../escape", "notes": [{}]}])"), 1);
    EXPECT_EQ(Run("not json"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

}  // namespace

namespace {

TEST_F(SynthToolTest, UsageErrorsExitWithTwoAndFailuresWithOneNamingTheFile) {
    // Nothing ever writes to this pipe, so a tool that simply opened it for reading would hang
    // until RunWith's time limit and return 137 instead of 1.
    const std::string pipe = (folder / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string recipe = (folder / "ok.json").string();
    std::ofstream(recipe) << R"({"name": "ok", "notes": [{}]})";
    const std::string nul = (folder / "nul.json").string();
    // The part before the NUL is a valid recipe, so a reader that stops there would accept the
    // file. The NUL is added as a std::string because streaming a plain literal would end at it.
    std::ofstream(nul, std::ios::binary)
        << std::string(R"({"name": "ok", "notes": [{}]})") + std::string(1, '\0') + "{";
    const std::string out = (folder / "out").string();
    // Code 2 stands for a bad command line, 1 for an input that cannot be used. The file cases
    // begin their expected text with the path and its closing quote, which ties the reason to the
    // right file.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string mentions;
    } cases[] = {
        {{}, 2, "usage:"},
        {{"--out"}, 2, "--out needs a value"},
        {{"--json"}, 2, "--json needs a value"},
        {{"--out", "--json", "{}"}, 2, "--out=--json"},
        {{"--colour", recipe}, 2, "--colour"},
        {{"--out", out, folder.string()}, 1, folder.string() + "\": it is a folder"},
        {{"--out", out, pipe}, 1, pipe + "\": it is not a regular file"},
        {{"--out", out, "/dev/zero"}, 1, "/dev/zero\": it is not a regular file"},
        {{"--out", out, nul}, 1, nul + "\": it holds a NUL byte"},
        {{"--out", out, (folder / "absent.json").string()}, 1, "absent.json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunWith(c.arguments), c.exitCode)
            << ::testing::PrintToString(c.arguments) << Log();
        EXPECT_NE(Log().find(c.mentions), std::string::npos) << Log();
    }
    // This has to come before the good run below, which creates the folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "out")) << "a failed run wrote sounds";
    // The same recipe and out folder now succeed, so the failures above came from the arguments
    // and inputs under test; this also covers the joined --out= form.
    EXPECT_EQ(RunWith({"--out=" + out, recipe}), 0) << Log();
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "ok.wav"));
}

}  // namespace
