/*
 * Checks voices, pausing and clip caching in the mixer backend, then which backend
 * AudioBackend::Create picks. The fixture opens a mixer on SDL's dummy driver for each of its
 * tests and plays clips long enough that a voice ends in a test only by being stopped. The Create
 * tests stand outside the fixture, because they need drivers that fail or no driver at all. Both
 * groups steer SDL through environment variables, which belong to the whole process and so are
 * cleared again after use.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::MixerAudioBackend;

// SDL's dummy driver is a real device as far as the mixer is concerned, but needs no hardware.
class MixerAudioBackendTest : public ::testing::Test {
protected:
    engine::Log log;
    // Declared after log, so it is destroyed first: members go in reverse order of declaration.
    std::unique_ptr<MixerAudioBackend> mixer;
    // 22050 * 20 samples in one channel at 22050 Hz last twenty seconds, far longer than a test
    // advances the mixer.
    std::shared_ptr<const AudioClip> longClip =
        AudioClip::FromSamples("long", std::vector<float>(22050 * 20, 0.0f), 1, 22050);

    void SetUp() override {
        log.SetEcho(false);
        log.SetCapture(true);
        // Must come before Open, since SDL reads the driver name when its audio starts. The last
        // argument replaces a value the environment already had.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = MixerAudioBackend::Open(log);
        // The test stops here on null, because each test body uses mixer unchecked. The last log
        // line serves as the reason, and the empty check keeps back() off an empty list.
        ASSERT_NE(mixer, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
    void TearDown() override {
        mixer.reset();
        // Later tests in this process would otherwise inherit the dummy driver.
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(MixerAudioBackendTest, StartStopAndIsPlayingAgree) {
    const engine::VoiceId looping = mixer->Start({longClip, 0.5f, true, false});
    const engine::VoiceId once = mixer->Start({longClip, 1.0f, false, true});
    // Zero is what Start returns when nothing starts, as the null clip at the end of this test
    // shows.
    ASSERT_NE(looping, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_TRUE(mixer->IsPlaying(looping));
    EXPECT_TRUE(mixer->IsPlaying(once));
    mixer->SetVolume(looping, 0.25f);
    mixer->Stop(looping);
    EXPECT_FALSE(mixer->IsPlaying(looping));
    EXPECT_TRUE(mixer->IsPlaying(once));
    mixer->Advance(0.016f);
    mixer->StopAll();
    EXPECT_FALSE(mixer->IsPlaying(once));
    EXPECT_EQ(mixer->Start({nullptr, 1.0f, false, false}), 0u);
}

TEST_F(MixerAudioBackendTest, ManyOverlappingVoicesGetMoreChannels) {
    std::vector<engine::VoiceId> voices;
    // Eight voices more than the initial channels, so the mixer has to grow. The voices are
    // checked after the last Start, which also catches one that lost its channel to a later voice.
    for (int i = 0; i < MixerAudioBackend::kInitialChannels + 8; ++i) {
        voices.push_back(mixer->Start({longClip, 1.0f, true, true}));
    }
    EXPECT_GT(mixer->ChannelCount(), MixerAudioBackend::kInitialChannels);
    for (engine::VoiceId voice : voices) {
        EXPECT_TRUE(mixer->IsPlaying(voice));
    }
}

TEST_F(MixerAudioBackendTest, PausedVoicesStillCountAsPlaying) {
    const engine::VoiceId voice = mixer->Start({longClip, 1.0f, false, false});
    mixer->SetPaused(engine::PauseReason::kBackground, true);
    EXPECT_TRUE(mixer->Paused());
    EXPECT_TRUE(mixer->IsPlaying(voice));
    // The two reasons overlap on purpose: with a single flag, clearing the background pause on the
    // next line would also end the advert's.
    mixer->SetPaused(engine::PauseReason::kAdvert, true);
    mixer->SetPaused(engine::PauseReason::kBackground, false);
    EXPECT_TRUE(mixer->Paused()) << "the advert still holds it";
    mixer->SetPaused(engine::PauseReason::kAdvert, false);
    EXPECT_FALSE(mixer->Paused());
    EXPECT_TRUE(mixer->IsPlaying(voice));
}

TEST_F(MixerAudioBackendTest, AFreedClipPlaysOnAndItsCacheIsDroppedLater) {
    auto clip = AudioClip::FromSamples("temp", std::vector<float>(22050 * 20, 0.0f), 1, 22050);
    const engine::VoiceId voice = mixer->Start({clip, 1.0f, false, false});
    mixer->Start({longClip, 1.0f, false, false});
    mixer->Start({longClip, 1.0f, false, false});  // converted once, played twice
    // Three voices but two distinct clips, so two entries.
    EXPECT_EQ(mixer->CachedClipCount(), 2);
    // Gives up the test's own reference while the voice plays. The entry must outlast the next
    // Advance, since the voice still needs its sound.
    clip.reset();
    mixer->Advance(0.016f);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    EXPECT_EQ(mixer->CachedClipCount(), 2);
    // With its voice stopped, the freed clip has no user left, and the count falls from 2 to 1.
    // The entry that stays is longClip's, which the fixture still holds.
    mixer->Stop(voice);
    mixer->Advance(0.016f);
    EXPECT_FALSE(mixer->IsPlaying(voice));
    EXPECT_EQ(mixer->CachedClipCount(), 1);
}

TEST(AudioBackendCreateTest, FallsBackToSilentWithOneWarningWhenThereIsNoDevice) {
    // ALSA with a configuration that names no device stands for a machine without a sound card,
    // where ALSA itself would print its own errors.
    const std::string noDevices = ::testing::TempDir() + "glimmerfield-no-sound-devices.conf";
    std::ofstream(noDevices).close();
    const struct {
        const char* driver;
        const char* alsaConfig;
    } cases[] = {
        {"no-such-driver", nullptr},
        {"alsa", noDevices.c_str()},
    };
    for (const auto& c : cases) {
        // A new log for each driver, so that the count of exactly one line below covers this case
        // alone.
        engine::Log log;
        log.SetEcho(false);
        log.SetCapture(true);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.alsaConfig != nullptr) {
            setenv("ALSA_CONFIG_PATH", c.alsaConfig, 1);
        }
        ::testing::internal::CaptureStderr();
        auto backend = engine::AudioBackend::Create(false, log);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        // Cleared before the first ASSERT, which would leave the test at once and let the settings
        // reach later tests.
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("ALSA_CONFIG_PATH");
        ASSERT_NE(backend, nullptr) << c.driver;
        EXPECT_NE(dynamic_cast<engine::SilentAudioBackend*>(backend.get()), nullptr) << c.driver;
        ASSERT_EQ(log.Lines().size(), 1u) << c.driver;
        EXPECT_EQ(log.Lines().front().level, engine::LogLevel::Warning) << c.driver;
        EXPECT_NE(log.Lines().front().text.find("sounds are silent"), std::string::npos)
            << log.Lines().front().text;
        // The one warning is all the player reads: the sound system adds nothing of its own.
        EXPECT_EQ(printed, "") << c.driver;
    }
    std::remove(noDevices.c_str());
}

TEST(AudioBackendCreateTest, MuteNeverOpensADevice) {
    engine::Log log;
    log.SetCapture(true);
    auto backend = engine::AudioBackend::Create(true, log);
    EXPECT_NE(dynamic_cast<engine::SilentAudioBackend*>(backend.get()), nullptr);
    // An empty log tells silence that was asked for from the fallback above, which warns.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
