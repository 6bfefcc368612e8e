#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;

class AudioClipFileTest : public ::testing::Test {
protected:
    std::filesystem::path folder;
    engine::Log log;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("glimmerfield-clip-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        log.SetEcho(false);
        log.SetCapture(true);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST(AudioClipTest, FromSamplesChecksItsShapeAndCleansSamples) {
    EXPECT_EQ(AudioClip::FromSamples("x", {0.0f}, 3, 44100), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("x", {0.0f}, 1, 0), nullptr);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto clip = AudioClip::FromSamples("swish", {0.5f, -2.0f, nan, 0.25f, 0.1f}, 2, 4);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FrameCount(), 2);  // the half frame at the end is dropped
    EXPECT_EQ(clip->Samples(), (std::vector<float>{0.5f, -1.0f, 0.0f, 0.25f}));
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_FLOAT_EQ(clip->Peak(), 1.0f);
    EXPECT_NE(clip->Id(), AudioClip::FromSamples("swish", {}, 1, 4)->Id());
}

TEST(AudioClipTest, FromPcm16ScalesToUnitRange) {
    auto clip = AudioClip::FromPcm16("pcm", {-32768, 0, 16384}, 1, 8000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), (std::vector<float>{-1.0f, 0.0f, 0.5f}));
}

TEST_F(AudioClipFileTest, SavedWavLoadsBackWithItsShapeAndSamples) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::vector<float> samples;
        for (int i = 0; i < 2000 * channels; ++i) {
            samples.push_back(0.5f * static_cast<float>((i % 200) - 100) / 100.0f);
        }
        auto clip = AudioClip::FromSamples("tone", samples, channels, 22050);
        const std::string path = (folder / ("tone" + std::to_string(channels) + ".wav")).string();
        std::string error;
        ASSERT_TRUE(clip->SaveWav(path, error)) << error;
        EXPECT_EQ(std::filesystem::file_size(path), 44u + samples.size() * 2);

        auto loaded = AudioClip::LoadWav(path, log);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Name(), "tone" + std::to_string(channels));
        EXPECT_EQ(loaded->Channels(), channels);
        EXPECT_EQ(loaded->SampleRate(), 22050);
        ASSERT_EQ(loaded->Samples().size(), samples.size());
        for (std::size_t i = 0; i < samples.size(); i += 97) {
            EXPECT_NEAR(loaded->Samples()[i], samples[i], 1.0f / 16384.0f) << i;
        }
    }
}

TEST_F(AudioClipFileTest, MissingOrBrokenFileIsReportedAndGivesNoClip) {
    EXPECT_EQ(AudioClip::LoadWav((folder / "missing.wav").string(), log), nullptr);
    const std::string broken = (folder / "broken.wav").string();
    std::FILE* file = std::fopen(broken.c_str(), "wb");
    std::fputs("RIFF not really", file);
    std::fclose(file);
    EXPECT_EQ(AudioClip::LoadWav(broken, log), nullptr);
    EXPECT_EQ(log.CountContaining("cannot load sound"), 2);
}

// An opened WAV tells its shape and length from the header alone and decodes at first use into
// the same samples a whole load gives; a file cut short keeps the length it really holds.
TEST_F(AudioClipFileTest, AnOpenedWavKnowsItsLengthAtOnceAndDecodesAtFirstUse) {
    struct Case {
        int channels;
        int rate;
        int frames;
        std::uintmax_t cutTo;  // 0: the file whole
        int framesKept;
    };
    for (const Case& c : {Case{1, 22050, 2000, 0, 2000}, Case{2, 44100, 1500, 0, 1500},
                          Case{2, 8000, 1000, 44 + 400 * 4 + 2, 400}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, cut to " + std::to_string(c.cutTo));
        std::vector<float> samples;
        for (int i = 0; i < c.frames * c.channels; ++i) {
            samples.push_back(0.5f * static_cast<float>((i % 200) - 100) / 100.0f);
        }
        const std::string path = (folder / ("open" + std::to_string(c.rate) + ".wav")).string();
        std::string error;
        ASSERT_TRUE(
            AudioClip::FromSamples("open", samples, c.channels, c.rate)->SaveWav(path, error))
            << error;
        if (c.cutTo > 0) {
            std::filesystem::resize_file(path, c.cutTo);
        }
        const auto opened = AudioClip::OpenWav(path, log);
        ASSERT_NE(opened, nullptr);
        EXPECT_FALSE(opened->Decoded());
        EXPECT_EQ(opened->Name(), "open" + std::to_string(c.rate));
        EXPECT_EQ(opened->Channels(), c.channels);
        EXPECT_EQ(opened->SampleRate(), c.rate);
        EXPECT_EQ(opened->FrameCount(), c.framesKept);
        EXPECT_FALSE(opened->Decoded()) << "the length needs no samples";
        const auto loaded = AudioClip::LoadWav(path, log);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(opened->Samples(), loaded->Samples());
        EXPECT_TRUE(opened->Decoded());
        EXPECT_EQ(opened->Samples().size(),
                  static_cast<std::size_t>(c.framesKept) * static_cast<std::size_t>(c.channels));
    }
    EXPECT_EQ(AudioClip::OpenWav((folder / "missing.wav").string(), log), nullptr);
    EXPECT_EQ(log.CountContaining("cannot load sound"), 1);
}

TEST_F(AudioClipFileTest, SavingIntoAMissingFolderFailsWithAMessage) {
    auto clip = AudioClip::FromSamples("x", {0.0f}, 1, 8000);
    std::string error;
    EXPECT_FALSE(clip->SaveWav((folder / "no" / "such" / "x.wav").string(), error));
    EXPECT_NE(error.find("x.wav"), std::string::npos);
}

}  // namespace
