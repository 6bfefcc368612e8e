/*
 * Checks engine::AudioClip from raw samples to files and back: clips are built in memory, saved as
 * WAV or Ogg, then loaded or opened again and compared in shape and sound. Tests that touch the
 * disk share a fixture holding a scratch folder and a capturing log. The two directions report
 * failure differently: a load that fails gives null and a line in the log, while a save that fails
 * gives false and fills the caller's error string. Clips can also be opened without their samples,
 * which are decoded at first use, so the order of calls matters in the tests that look at Decoded.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;

// The folder carries the running test's name, so tests running side by side do not write into each
// other's files. Capturing is switched on before the test body because the bodies count log lines,
// and the log starts fresh for each test, so those counts cover that test alone.
class AudioClipFileTest : public ::testing::Test {
protected:
    // The kept log lines, one a line, for failure messages.
    std::string Captured() const {
        std::string text;
        for (const engine::LogLine& line : log.Lines()) {
            text += line.text + "\n";
        }
        return text;
    }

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
    // GoogleTest runs this after a failed ASSERT too, so a test that stops halfway still leaves no
    // folder behind.
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST(AudioClipTest, FromSamplesChecksItsShapeAndCleansSamples) {
    // Three channels and a sample rate of zero are each refused with null.
    EXPECT_EQ(AudioClip::FromSamples("x", {0.0f}, 3, 44100), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("x", {0.0f}, 1, 0), nullptr);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Five values in two channels make 5 / 2 = 2 whole frames, so 0.1 goes. At 4 frames a second
    // the length is 2 / 4 = 0.5 s. Of the four values kept, -2 is clamped to -1 and NaN becomes 0;
    // the peak of 1 is therefore the size of the clamped value, not 2.
    auto clip = AudioClip::FromSamples("swish", {0.5f, -2.0f, nan, 0.25f, 0.1f}, 2, 4);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FrameCount(), 2);  // the half frame at the end is dropped
    EXPECT_EQ(clip->Samples(), (std::vector<float>{0.5f, -1.0f, 0.0f, 0.25f}));
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_FLOAT_EQ(clip->Peak(), 1.0f);
    // An id belongs to the clip and not to its name. The second clip also shows that an empty
    // sample list is accepted, since its id is read without a null check.
    EXPECT_NE(clip->Id(), AudioClip::FromSamples("swish", {}, 1, 4)->Id());
}

TEST(AudioClipTest, FromPcm16ScalesToUnitRange) {
    // The divisor is 32768: -32768 gives exactly -1 and 16384 exactly 0.5. Dividing by 32767 would
    // miss the exact comparison.
    auto clip = AudioClip::FromPcm16("pcm", {-32768, 0, 16384}, 1, 8000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), (std::vector<float>{-1.0f, 0.0f, 0.5f}));
}

TEST_F(AudioClipFileTest, SavedWavLoadsBackWithItsShapeAndSamples) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::vector<float> samples;
        for (int i = 0; i < 2000 * channels; ++i) {
            // A ramp from -0.5 to 0.495 that repeats after 200 values. It runs over samples, not
            // frames, so in stereo left and right differ by 0.005 within a ramp, far more than the
            // tolerance below, and swapped channels would show.
            samples.push_back(0.5f * static_cast<float>((i % 200) - 100) / 100.0f);
        }
        auto clip = AudioClip::FromSamples("tone", samples, channels, 22050);
        const std::string path = (folder / ("tone" + std::to_string(channels) + ".wav")).string();
        std::string error;
        ASSERT_TRUE(clip->SaveWav(path, error)) << error;
        // A 44-byte header and 2 bytes a sample: 4044 bytes for mono, 8044 for stereo.
        EXPECT_EQ(std::filesystem::file_size(path), 44u + samples.size() * 2);

        auto loaded = AudioClip::LoadWav(path, log);
        ASSERT_NE(loaded, nullptr);
        // The name comes from the file's stem; the clip was saved under the name "tone" alone.
        EXPECT_EQ(loaded->Name(), "tone" + std::to_string(channels));
        EXPECT_EQ(loaded->Channels(), channels);
        EXPECT_EQ(loaded->SampleRate(), 22050);
        ASSERT_EQ(loaded->Samples().size(), samples.size());
        // The odd stride lands on both channels in turn. The tolerance of 1/16384 is two steps of
        // a 16-bit sample.
        for (std::size_t i = 0; i < samples.size(); i += 97) {
            EXPECT_NEAR(loaded->Samples()[i], samples[i], 1.0f / 16384.0f) << i;
        }
    }
}

TEST_F(AudioClipFileTest, MissingOrBrokenFileIsReportedAndGivesNoClip) {
    EXPECT_EQ(AudioClip::LoadWav((folder / "missing.wav").string(), log), nullptr);
    const std::string broken = (folder / "broken.wav").string();
    std::FILE* file = std::fopen(broken.c_str(), "wb");
    // The text begins with a WAV file's first four letters, so the refusal has to come from what
    // follows them. The file is closed before loading so that the buffered bytes are on disk.
    std::fputs("RIFF not really", file);
    std::fclose(file);
    EXPECT_EQ(AudioClip::LoadWav(broken, log), nullptr);
    EXPECT_EQ(log.CountContaining("cannot load sound"), 2);
}

// Vorbis is lossy but keeps the shape exactly: a loop's length in frames must not change, or its
// seam would move.
TEST_F(AudioClipFileTest, SavedOggLoadsBackWithItsShapeAndCloseToItsSamples) {
    const struct {
        int channels;
        int sampleRate;
        // None of these lengths is a multiple of a Vorbis block, whose size is a power of two of
        // at least 64. A decoder that kept the padding of the last block would return too many
        // frames.
        int frames;
    } cases[] = {{1, 22050, 30001}, {2, 44100, 44100}, {1, 48000, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.channels << " channels, " << c.frames << " frames");
        std::vector<float> samples;
        for (int i = 0; i < c.frames; ++i) {
            for (int channel = 0; channel < c.channels; ++channel) {
                const float t = static_cast<float>(i) / static_cast<float>(c.sampleRate);
                // Channel 0 sounds at 330 Hz and channel 1 at 440 Hz, so swapped channels cannot
                // pass as the same sound.
                samples.push_back(
                    0.4f *
                    std::sin(6.2831853f * (330.0f + 110.0f * static_cast<float>(channel)) * t));
            }
        }
        auto clip = AudioClip::FromSamples("tone", samples, c.channels, c.sampleRate);
        const std::string path = (folder / "tone.ogg").string();
        std::string error;
        ASSERT_TRUE(clip->SaveOgg(path, 0.4f, error)) << error;
        // Far smaller than the 16-bit WAV of the same clip, for all but a tiny one.
        if (c.frames > 10000) {
            // A quarter of the 16-bit size: 30001 mono frames must fit in under 15000 bytes.
            EXPECT_LT(std::filesystem::file_size(path), samples.size() * 2 / 4);
        }
        auto loaded = AudioClip::LoadOgg(path, log);
        ASSERT_NE(loaded, nullptr) << Captured();
        EXPECT_EQ(loaded->Name(), "tone");
        EXPECT_EQ(loaded->Channels(), c.channels);
        EXPECT_EQ(loaded->SampleRate(), c.sampleRate);
        // Stops the test on a mismatch, because the loop below indexes the loaded samples by the
        // original's count.
        ASSERT_EQ(loaded->FrameCount(), c.frames);
        double error2 = 0.0;
        double energy = 0.0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double d = loaded->Samples()[i] - samples[i];
            error2 += d * d;
            energy += static_cast<double>(samples[i]) * samples[i];
        }
        // Below -20 dB the error holds less than a hundredth of the tone's energy. Swapped
        // channels would give about twice the tone's energy, or +3 dB.
        EXPECT_LT(10.0 * std::log10(error2 / energy), -20.0) << "the decoded sound is not the tone";
        // The same clip encodes to the same bytes: a rebuild changes no installed file.
        std::ifstream first(path, std::ios::binary);
        // Read in full before the second save overwrites the same path.
        const std::string firstBytes{std::istreambuf_iterator<char>(first), {}};
        ASSERT_TRUE(clip->SaveOgg(path, 0.4f, error)) << error;
        std::ifstream second(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), firstBytes);
    }
}

TEST_F(AudioClipFileTest, BrokenOggIsReportedAndGivesNoClip) {
    auto clip = AudioClip::FromSamples("x", std::vector<float>(20000, 0.1f), 1, 22050);
    std::string error;
    ASSERT_TRUE(clip->SaveOgg((folder / "whole.ogg").string(), 0.3f, error)) << error;
    // WAV content under an .ogg name: the refusal must come from the bytes, not the extension.
    ASSERT_TRUE(clip->SaveWav((folder / "a-wav.ogg").string(), error)) << error;
    std::ifstream whole(folder / "whole.ogg", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(whole), {}};
    // Forty bytes end inside the first Ogg page, which takes 58 with its Vorbis identification
    // header. The temporary stream closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(folder / "cut.ogg", std::ios::binary) << bytes.substr(0, 40);
    std::filesystem::create_directories(folder / "folder.ogg");
    const struct {
        const char* file;
        const char* cause;
    } cases[] = {
        {"missing.ogg", "No such file or directory"},
        {"folder.ogg", "it is a folder, not a file"},
        {"a-wav.ogg", "it is not Ogg Vorbis"},
        {"cut.ogg", "\": it "},
    };
    for (const auto& c : cases) {
        // Without this, lines from earlier cases would add to the counts of one below.
        log.ClearCaptured();
        EXPECT_EQ(AudioClip::LoadOgg((folder / c.file).string(), log), nullptr) << c.file;
        EXPECT_EQ(log.CountContaining("cannot load sound \"" + (folder / c.file).string()), 1)
            << Captured();
        EXPECT_EQ(log.CountContaining(c.cause), 1) << c.file << ": " << Captured();
    }
}

// The build writes long sounds as Ogg and short ones as WAV; a loader takes whichever is there,
// the Ogg first.
TEST_F(AudioClipFileTest, LoadSoundTakesTheOggElseTheWav) {
    std::string error;
    auto mono = AudioClip::FromSamples("x", std::vector<float>(3000, 0.1f), 1, 8000);
    // The channel count tells which file was taken: the same 3000 values are 3000 mono frames in
    // the WAV but 1500 stereo frames in the Ogg.
    auto stereo = AudioClip::FromSamples("x", std::vector<float>(3000, 0.1f), 2, 8000);
    ASSERT_TRUE(mono->SaveWav((folder / "both.wav").string(), error)) << error;
    ASSERT_TRUE(stereo->SaveOgg((folder / "both.ogg").string(), 0.3f, error)) << error;
    ASSERT_TRUE(mono->SaveWav((folder / "short.wav").string(), error)) << error;
    auto both = AudioClip::LoadSound((folder / "both").string(), log);
    ASSERT_NE(both, nullptr) << Captured();
    EXPECT_EQ(both->Channels(), 2);
    // Opened, not decoded: its headers give the length, the samples come at first use.
    EXPECT_FALSE(both->Decoded());
    EXPECT_EQ(both->FrameCount(), 1500);
    // Asking for the samples is what decodes the clip, so the check for an undecoded clip has to
    // come earlier.
    EXPECT_EQ(both->Samples().size(), 3000u);
    EXPECT_TRUE(both->Decoded());
    auto shortOne = AudioClip::LoadSound((folder / "short").string(), log);
    ASSERT_NE(shortOne, nullptr) << Captured();
    EXPECT_EQ(shortOne->Name(), "short");
    EXPECT_EQ(AudioClip::LoadSound((folder / "none").string(), log), nullptr);
    // With neither file there, the one line logged names the WAV, the last one tried.
    EXPECT_EQ(log.CountContaining("none.wav"), 1) << Captured();
}

// An opened WAV tells its shape and length from the header alone and decodes at first use into
// the same samples a whole load gives; a file cut short keeps the length it really holds.
TEST_F(AudioClipFileTest, AnOpenedWavKnowsItsLengthAtOnceAndDecodesAtFirstUse) {
    struct Case {
        int channels;
        int rate;
        int frames;
        // The third case cuts to 44 + 400 * 4 + 2 = 1646 bytes: the header, 400 stereo frames of 4
        // bytes and half a frame. The header was written for 1000 frames, yet 400 must be reported
        // and the half frame dropped.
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
        // Exact equality holds because both clips decode the same 16-bit data; the cut file must
        // give the same 400 frames either way.
        EXPECT_EQ(opened->Samples(), loaded->Samples());
        EXPECT_TRUE(opened->Decoded());
        EXPECT_EQ(opened->Samples().size(),
                  static_cast<std::size_t>(c.framesKept) * static_cast<std::size_t>(c.channels));
    }
    EXPECT_EQ(AudioClip::OpenWav((folder / "missing.wav").string(), log), nullptr);
    // The single line belongs to the missing file, so the shortened WAV loaded without such an
    // error.
    EXPECT_EQ(log.CountContaining("cannot load sound"), 1);
}

TEST_F(AudioClipFileTest, SavingIntoAMissingFolderFailsWithAMessage) {
    auto clip = AudioClip::FromSamples("x", {0.0f}, 1, 8000);
    std::string error;
    // Saving does not create the folders on the way, and the message must name the file.
    EXPECT_FALSE(clip->SaveWav((folder / "no" / "such" / "x.wav").string(), error));
    EXPECT_NE(error.find("x.wav"), std::string::npos);
}

}  // namespace
