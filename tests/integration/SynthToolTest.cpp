/*
 * Runs the glimmerfield-sounds command on recipe text and checks its exit code and the WAV files
 * it leaves. Each test gets an emptied temporary folder, where Run puts the recipes, the tool's
 * log and the out folder that the tests then inspect.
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
#include <sys/wait.h>

namespace {

// Runs the recipe renderer the way a build script does: recipe files in, WAV files out.
class SynthToolTest : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        // The test's name keeps the two tests apart when they run at once; clearing first drops
        // leftovers of an aborted run.
        folder = std::filesystem::temp_directory_path() /
                 ("glimmerfield-sounds-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    int Run(const std::string& recipes) {
        const std::filesystem::path file = folder / "recipes.json";
        // The temporary stream closes at the end of this statement, so the recipes are written out
        // before the tool starts.
        std::ofstream(file) << recipes;
        std::ostringstream command;
        command << GLIMMERFIELD_TOOL_DIR << "/glimmerfield-sounds --out '"
                << (folder / "out").string() << "' '" << file.string() << "' > '"
                << (folder / "log.txt").string() << "' 2>&1";
        const int status = std::system(command.str().c_str());
        // Anything but a normal exit becomes -1, which matches neither the 0 nor the 1 the tests
        // expect.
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
    // 0.1 s of duration plus 0.1 s of release; hum's length of 0.5 cuts its 1 s note short.
    EXPECT_NEAR(blip->Length(), 0.2f, 1e-3f);
    EXPECT_NEAR(hum->Length(), 0.5f, 1e-3f);
    // Converts the linear peak to decibels: -6 dB is about 0.501, expected here without a peakDb,
    // and -12 dB about 0.251.
    EXPECT_NEAR(20.0f * std::log10(blip->Peak()), -6.0f, 0.05f);
    EXPECT_NEAR(20.0f * std::log10(hum->Peak()), -12.0f, 0.05f);
}

TEST_F(SynthToolTest, MalformedOrClashingRecipesFailAndWriteNothing) {
    EXPECT_EQ(Run(R"([{"name": "ok", "notes": [{}]}, {"name": "bad", "notes": [{"volume": 9}]}])"),
              1);
    // One bad recipe stops the whole batch, even the valid one listed before it.
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / "ok.wav"));
    EXPECT_EQ(Run(R"([{"name": "same", "notes": [{}]}, {"name": "same", "notes": [{}]}])"), 1);
    EXPECT_EQ(Run(R"([{"name": "../escape", "notes": [{}]}])"), 1);
    EXPECT_EQ(Run("not json"), 1);
    // All four runs share this folder, so a single one creating out would fail here.
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

}  // namespace
