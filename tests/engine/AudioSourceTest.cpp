/*
 * Plays short clips through AudioSource components in a Scene and checks what a SilentAudioBackend
 * reports about them. A source starts its sounds in the backend, which keeps a list of what was
 * started beside the voices playing now, and scene.Frame moves time on until voices run out. The
 * expected results rest on frame arithmetic, so another frame or clip length shifts many of them.
 * The bus and detached-sound tests also go through the scene's AudioSystem, which holds the bus
 * volumes and switches and the shared pool of detached voices.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Scene;
using engine::SilentAudioBackend;

// An eighth of a second is exact in binary, so frames add up without rounding: two make exactly
// 0.25 s and four exactly 0.5 s, the lengths of the two fixture clips. A step such as 0.1f could
// leave a clip ending a frame early or late.
constexpr float kFrame = 0.125f;
constexpr int kRate = 1000;

// The length is set by the sample count, cut to a whole number: 0.25 s gives 250 samples at a rate
// of 1000. Use lengths that are whole milliseconds, or the clip comes out shorter than asked.
std::shared_ptr<const AudioClip> ClipOf(const std::string& name, float seconds) {
    return AudioClip::FromSamples(name, std::vector<float>(static_cast<int>(seconds * kRate), 0.1f),
                                  1, kRate);
}

class AudioSourceTest : public ::testing::Test {
protected:
    SilentAudioBackend audio;  // before the scene: a service outlives its scene
    Scene scene;
    std::shared_ptr<const AudioClip> pat = ClipOf("pat", 0.5f);
    std::shared_ptr<const AudioClip> chime = ClipOf("chime", 0.25f);

    // Capture lets tests count warnings with CountContaining, while echo is off to keep the test
    // output short. The backend is registered before a test adds its first source; without it the
    // scene falls back to its own internal backend and audio would see nothing.
    void SetUp() override {
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
        scene.SetService<engine::AudioBackend>(&audio);
    }

    // The scene owns the object and its source, so the returned reference is good only until the
    // object is removed. Left out, the clip is null, which suits tests of detached sounds and of
    // the missing-clip warning.
    AudioSource& AddSource(std::shared_ptr<const AudioClip> clip = {}, const char* name = "hero") {
        return scene.CreateObject(name).AddComponent<AudioSource>(std::move(clip));
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Frame(kFrame);
        }
    }
};

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLength) {
    AudioSource& source = AddSource(pat);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Frames(3);  // 0.375 s of 0.5 s
    EXPECT_TRUE(source.IsPlaying());
    // The fourth frame brings the time to exactly 0.5 s, and reaching the length counts as the
    // end.
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0);
    // Started keeps its entries after the voices have ended. The ASSERT leaves the test here if
    // the list is empty, before the index below would read past its end.
    ASSERT_EQ(audio.Started().size(), 1u);
    EXPECT_EQ(audio.Started()[0].clip, "pat");
    EXPECT_FALSE(audio.Started()[0].oneShot);
}

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStoppedAndStopAndIsPlayingAgree) {
    AudioSource& source = AddSource(pat);
    source.loop = true;
    source.Play();
    // 40 frames are 5 s, ten times the clip's length, so only looping can keep it playing.
    Frames(40);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(audio.IsClipPlaying("pat"));
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(audio.IsClipPlaying("pat"));
    source.Stop();  // stopping twice is harmless
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
    AudioSource& source = AddSource(pat);
    source.Play();
    source.PlayOneShot(chime);
    Frames(1);
    source.PlayOneShot(chime, 0.5f);
    // At 0.125 s the main clip and both chimes sound together. The first chime ends at 0.25 s, the
    // second at 0.375 s and the main clip at 0.5 s, which gives the counts that follow.
    EXPECT_EQ(audio.PlayingCount(), 3);
    Frames(1);  // the first chime has played its 0.25 s; the second goes on
    EXPECT_EQ(audio.PlayingCount(), 2);
    EXPECT_EQ(audio.CountStarted("chime"), 2);
    EXPECT_TRUE(audio.Started()[1].oneShot);
    EXPECT_FLOAT_EQ(audio.Started()[2].volume, 0.5f);
    Frames(2);  // the main clip ends; only one-shots could keep the source playing, and they ended
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, IsPlayingCoversOneShotsAndStopEndsThemToo) {
    AudioSource& source = AddSource(pat);
    // Play is never called here, so IsPlaying can be true only because of the one-shots, even
    // though the first uses the source's own clip.
    source.PlayOneShot(pat);
    source.PlayOneShot(chime);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainClip) {
    AudioSource& source = AddSource(pat);
    source.Play();
    Frames(2);
    source.Play();
    // One voice, not two: the second Play replaces the first. Had the old one simply run on, it
    // would have reached 0.25 + 0.375 = 0.625 s after the next three frames and ended.
    EXPECT_EQ(audio.PlayingCount(), 1);
    Frames(3);  // 0.375 s after the restart
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyToWhatPlays) {
    AudioSource& source = AddSource(pat);
    source.loop = true;
    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(pat, 0.5f);
    EXPECT_FLOAT_EQ(audio.Started()[0].volume, 0.5f);
    // A one-shot's volume is the source's volume times its own scale: 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio.Started()[1].volume, 0.25f);
    source.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    // Voices are numbered from 1 while Started is indexed from 0, so voice 1 is Started()[0].
    // Raising the source to its limit of 1 moves the playing one-shot as well, to 1 × 0.5, since
    // its scale is kept apart from the source's volume.
    EXPECT_FLOAT_EQ(audio.VoiceVolume(1), 1.0f);
    EXPECT_FLOAT_EQ(audio.VoiceVolume(2), 0.5f);
    source.SetMuted(true);
    EXPECT_FLOAT_EQ(audio.VoiceVolume(1), 0.0f);
    // Muting takes the volume to zero but does not end the voice.
    EXPECT_TRUE(source.IsPlaying());
    source.SetMuted(false);
    source.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.VoiceVolume(1), 0.0f);
}

TEST_F(AudioSourceTest, DeactivationAndRemovalStopTheSource) {
    AudioSource& walking = AddSource(pat, "hero");
    walking.loop = true;
    walking.Play();
    walking.Object().SetActive(false);
    EXPECT_FALSE(walking.IsPlaying());

    AudioSource& chase = AddSource(pat, "enemy");
    chase.loop = true;
    chase.Play();
    scene.Destroy(chase.Object());
    // No frame has run since Destroy, so the chase must fall silent at once and not when the
    // object is finally removed. Both clips loop, so neither could have ended by itself.
    EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnEnableStartsWhenTheSourceBecomesActive) {
    GameObject& music = scene.CreateObject("music");
    // The object is switched off before the component is added, so that clip, loop and
    // playOnEnable are all set by the time activation reads them.
    music.SetActive(false);
    AudioSource& source = music.AddComponent<AudioSource>();
    source.clip = pat;
    source.loop = true;
    source.playOnEnable = true;
    EXPECT_EQ(audio.PlayingCount(), 0);
    music.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(audio.Started()[0].loop);
}

TEST_F(AudioSourceTest, InactiveSourceOrMissingClipWarnsOnceAndPlaysNothing) {
    AudioSource& source = AddSource(nullptr, "spit");
    source.Play();
    source.Play();
    source.PlayOneShot(nullptr);
    // Three calls without a clip give one warning between them, so a sound asked for repeatedly
    // does not flood the log. The inactive case below has its own message and is counted
    // separately.
    EXPECT_EQ(scene.Logger().CountContaining("has no clip"), 1);
    source.clip = pat;
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(chime);
    EXPECT_EQ(scene.Logger().CountContaining("is not active"), 1);
    EXPECT_TRUE(audio.Started().empty());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SoundRunsInRealTimeWhileTheGameIsPausedByTimeScale) {
    AudioSource& source = AddSource(pat);
    scene.Clock().SetTimeScale(0.0f);
    source.Play();
    // The four frames still add up to the clip's 0.5 s for the backend, though the scene's clock
    // is scaled to zero.
    Frames(4);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PausedBackendHoldsItsVoices) {
    AudioSource& source = AddSource(pat);
    source.Play();
    audio.SetPaused(engine::PauseReason::kBackground, true);
    // These 1.25 s would end the 0.5 s clip twice over if the pause did not hold its position.
    Frames(10);
    EXPECT_TRUE(source.IsPlaying());
    audio.SetPaused(engine::PauseReason::kBackground, false);
    Frames(4);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, EachPauseReasonIsLetGoOnItsOwn) {
    AudioSource& source = AddSource(pat);
    source.Play();
    audio.SetPaused(engine::PauseReason::kBackground, true);
    audio.SetPaused(engine::PauseReason::kAdvert, true);
    // Reasons are kept separately and the sound is held while one of them remains, so releasing
    // the background pause must not release the advert's.
    audio.SetPaused(engine::PauseReason::kBackground, false);
    EXPECT_TRUE(audio.Paused()) << "the advert still holds the sound";
    EXPECT_TRUE(audio.PausedFor(engine::PauseReason::kAdvert));
    EXPECT_FALSE(audio.PausedFor(engine::PauseReason::kBackground));
    Frames(10);
    EXPECT_TRUE(source.IsPlaying());
    audio.SetPaused(engine::PauseReason::kAdvert, false);
    EXPECT_FALSE(audio.Paused());
    Frames(4);
    EXPECT_FALSE(source.IsPlaying());
}

// A plain TEST without the fixture, so no AudioBackend service is set and the sound must turn up
// in the AudioSystem's internal backend.
TEST(AudioSourceWithoutServiceTest, UsesTheSceneOwnSilentBackend) {
    Scene scene;
    AudioSource& source = scene.CreateObject("manager").AddComponent<AudioSource>();
    source.PlayOneShot(ClipOf("win", 0.25f));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(scene.System<engine::AudioSystem>().InternalBackend().CountStarted("win"), 1);
    // One frame as long as the whole clip is enough to end it.
    scene.Frame(0.25f);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace

namespace {

TEST_F(AudioSourceTest, ABusVolumeScalesOnlyItsOwnSourcesAndReachesWhatPlaysNow) {
    AudioSource& steps = AddSource(pat);
    steps.loop = true;
    steps.SetVolume(0.8f);
    AudioSource& music = AddSource(pat, "music");
    music.bus = engine::AudioBus::kMusic;
    music.loop = true;
    steps.Play();
    music.Play();
    steps.PlayOneShot(chime, 0.5f);
    engine::AudioSystem& system = scene.System<engine::AudioSystem>();

    system.SetBusVolume(engine::AudioBus::kEffects, 0.5f);
    // The source's 0.8 times the bus's 0.5 gives 0.4; the one-shot adds its own scale, 0.8 × 0.5 ×
    // 0.5 = 0.2. Steps stays on the effects bus without setting one. Both sources play "pat", and
    // ClipVolume answers for the steps' voice until that is stopped below, after which it shows
    // the music's.
    EXPECT_FLOAT_EQ(audio.ClipVolume("pat"), 0.4f) << "the playing loop follows at once";
    EXPECT_FLOAT_EQ(audio.ClipVolume("chime"), 0.2f) << "a one-shot keeps its own scale";
    EXPECT_FLOAT_EQ(music.Volume(), 1.0f) << "a source's own volume is left as it was";
    steps.Stop();
    EXPECT_FLOAT_EQ(audio.ClipVolume("pat"), 1.0f) << "the music bus is untouched";

    steps.Play();
    EXPECT_FLOAT_EQ(audio.Started().back().volume, 0.4f) << "a new sound starts at the bus volume";

    // Bus volumes are held to 0..1 and NaN becomes full volume. The ordinary value comes last,
    // which shows that the bus still takes a new volume after a NaN.
    const struct {
        float set;
        float expected;
    } cases[] = {{-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 1.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        system.SetBusVolume(engine::AudioBus::kMusic, c.set);
        EXPECT_FLOAT_EQ(system.BusVolume(engine::AudioBus::kMusic), c.expected) << c.set;
    }
}

TEST_F(AudioSourceTest, StoppingABusEndsEverySoundOfItAndNoOther) {
    AudioSource& steps = AddSource(pat);
    steps.loop = true;
    AudioSource& music = AddSource(chime, "music");
    music.bus = engine::AudioBus::kMusic;
    music.loop = true;
    steps.Play();
    music.Play();
    steps.PlayOneShot(chime);
    engine::AudioSystem& system = scene.System<engine::AudioSystem>();
    // Halving the effects bus also tells the two chimes apart: the steps' one-shot now plays at
    // 0.5 and the music's loop at 1.0, so the last check shows which of them survived.
    system.SetBusVolume(engine::AudioBus::kEffects, 0.5f);
    steps.PlayOneShotDetached(ClipOf("puff", 0.5f));
    EXPECT_FLOAT_EQ(audio.ClipVolume("puff"), 0.5f) << "a pool voice starts at its bus volume";
    system.StopBus(engine::AudioBus::kEffects);
    EXPECT_FALSE(steps.IsPlaying());
    EXPECT_FALSE(audio.IsClipPlaying("puff")) << "the sound switched off reaches the pool too";
    EXPECT_EQ(system.DetachedPlaying(), 0);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(audio.ClipVolume("chime"), 1.0f) << "only the music's chime is left";
}

// The sound switch: a closed bus starts none of its sounds, by any of the three ways in, lets
// what already plays go on, and leaves the other bus alone; opened again, it starts them anew.
TEST_F(AudioSourceTest, AClosedBusStartsNothingOfItsOwnAndStopsNothing) {
    AudioSource& steps = AddSource(pat);
    steps.loop = true;
    AudioSource& music = AddSource(chime, "music");
    music.bus = engine::AudioBus::kMusic;
    engine::AudioSystem& system = scene.System<engine::AudioSystem>();
    EXPECT_TRUE(system.BusOpen(engine::AudioBus::kEffects));
    steps.Play();
    system.SetBusOpen(engine::AudioBus::kEffects, false);
    EXPECT_FALSE(system.BusOpen(engine::AudioBus::kEffects));
    EXPECT_TRUE(system.BusOpen(engine::AudioBus::kMusic));

    struct Start {
        const char* way;
        std::function<void()> call;
    };
    const std::vector<Start> starts = {
        {"Play", [&] { steps.Play(); }},
        {"PlayOneShot", [&] { steps.PlayOneShot(chime); }},
        {"PlayOneShotDetached", [&] { steps.PlayOneShotDetached(chime); }},
    };
    for (const Start& start : starts) {
        start.call();
        // The one entry is the loop started before the bus was closed. Play needs the check on
        // IsPlaying most: on an open bus it replaces the main clip, while on a closed one it must
        // leave the old voice alone.
        EXPECT_EQ(audio.Started().size(), 1u) << start.way << " started on a closed bus";
        EXPECT_TRUE(steps.IsPlaying()) << start.way << " cut what was playing";
    }
    EXPECT_EQ(system.DetachedPlaying(), 0);
    EXPECT_EQ(scene.Logger().CountContaining("[warning]"), 0) << "a switched-off sound is no fault";
    music.Play();
    EXPECT_TRUE(music.IsPlaying()) << "the music bus is open";

    system.SetBusOpen(engine::AudioBus::kEffects, true);
    steps.PlayOneShot(chime);
    // The three are the steps' loop, the music and this chime; the calls made while the bus was
    // closed left no entry to be started later.
    ASSERT_EQ(audio.Started().size(), 3u);
    EXPECT_EQ(audio.Started()[2].clip, "chime");
    EXPECT_TRUE(audio.Started()[2].oneShot);
}

// A projectile's sound must outlive the projectile: a detached one-shot belongs to the scene's
// shared pool, not to its source.
TEST_F(AudioSourceTest, ADetachedOneShotPlaysToItsEndAfterItsObjectIsGone) {
    AudioSource& spit = AddSource(nullptr, "spit");
    GameObject& object = spit.Object();
    spit.PlayOneShotDetached(pat);
    EXPECT_EQ(audio.CountStarted("pat"), 1);
    EXPECT_FALSE(spit.IsPlaying()) << "the source itself plays nothing";
    // Stop ends the source's own voices but must not reach the pool, where the detached sound now
    // lives.
    spit.Stop();
    scene.Destroy(object);
    Frames(1);  // removed at the end of this frame
    EXPECT_EQ(scene.Find("spit"), nullptr);
    EXPECT_TRUE(audio.IsClipPlaying("pat"));
    EXPECT_EQ(scene.System<engine::AudioSystem>().DetachedPlaying(), 1);
    // With the frame above this makes four, exactly the clip's 0.5 s, and the finished voice must
    // also leave the pool's count.
    Frames(3);  // past its 0.5 s
    EXPECT_FALSE(audio.IsClipPlaying("pat"));
    EXPECT_EQ(scene.System<engine::AudioSystem>().DetachedPlaying(), 0);
}

TEST_F(AudioSourceTest, ADetachedOneShotNeverLoopsAndStopDetachedEndsThePool) {
    AudioSource& source = AddSource(nullptr, "enemy");
    source.loop = true;
    source.PlayOneShotDetached(chime, 0.5f);
    source.PlayOneShotDetached(pat);
    ASSERT_EQ(audio.Started().size(), 2u);
    // The source's loop flag is not passed on: a looping voice in the pool would have no source
    // left to stop it.
    EXPECT_FALSE(audio.Started()[0].loop);
    EXPECT_EQ(scene.System<engine::AudioSystem>().DetachedPlaying(), 2);
    scene.System<engine::AudioSystem>().StopDetached();
    EXPECT_EQ(audio.PlayingCount(), 0);
    // An inactive source cannot start one, as with every other way of playing.
    source.SetEnabled(false);
    source.PlayOneShotDetached(chime);
    // Still the two entries from before, as StopDetached ends voices without shortening the list.
    EXPECT_EQ(audio.Started().size(), 2u);
}

}  // namespace
