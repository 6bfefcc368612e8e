// The run state on a bare scene: one object kept across loads; a run's part starts afresh with
// every build; the seed chain that lets each run be rebuilt alone; the stored level read once per
// run; the sound switch as the effects bus's.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/IntAdTimer.h"
#include "game/run/RunState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::Scene;
using game::RunState;

// A scene whose scene 0 begins a run, as the game's builder does, and draws one number of the
// level's stream so that the draws can be compared.
struct RunScene {
    engine::SilentAudioBackend audio;  // before the scene: a service outlives its scene
    Scene scene;
    std::vector<int> firstDraws;
    std::function<void(Scene&)> build;  // what else the scene holds

    RunScene() {
        scene.Logger().SetEcho(false);
        scene.SetService<engine::AudioBackend>(&audio);
        scene.RegisterSceneBuilder(0, [this](Scene& s) {
            RunState::Of(s).BeginRun();
            firstDraws.push_back(s.Rng().Range(0, 1 << 30));
            if (build) {
                build(s);
            }
        });
    }
    // The host's start: seeded, then built outside a frame.
    void Launch(std::uint64_t seed) {
        scene.Rng().Seed(seed);
        ASSERT_TRUE(scene.LoadSceneNow(0));
    }
    // A load the game asks for during a frame (the home dialog, the end of a run).
    void LoadDuringAFrame() {
        ASSERT_TRUE(scene.LoadScene(0));
        scene.Frame(1.0f / 60.0f);
    }
};

class RunStateTest : public ::testing::Test {
protected:
    RunScene r;
    Scene& scene = r.scene;
    void LoadDuringAFrame() { r.LoadDuringAFrame(); }
};

TEST_F(RunStateTest, OneRunStateOutlivesEveryLoadAndItsRunsPartStartsAfresh) {
    r.Launch(5);
    RunState& run = RunState::Of(scene);
    EXPECT_EQ(RunState::Find(scene), &run);
    run.playerRevived = true;
    run.diedThroughTimer = true;
    run.revivePosibility = true;
    run.SetSoundOn(false);
    LoadDuringAFrame();
    LoadDuringAFrame();
    EXPECT_EQ(&RunState::Of(scene), &run);
    EXPECT_EQ(scene.FindObjectsOfType<RunState>(true).size(), 1u);
    EXPECT_FALSE(run.playerRevived);
    EXPECT_FALSE(run.diedThroughTimer);
    EXPECT_FALSE(run.revivePosibility);
    EXPECT_TRUE(run.SoundOn());
}

// The run's flags, the hero's hearts, the counters and the countdown sit on the kept object, so
// only the build of the next run starts them afresh: a won, lost or started run must not leak into
// the next one.
TEST_F(RunStateTest, TheRunsFlagsHeartsAndCountersStartAfreshWithEveryBuildOfARun) {
    r.Launch(5);
    RunState& run = RunState::Of(scene);
    const struct {
        bool RunState::*flag;
        const char* name;
    } flags[] = {
        {&RunState::gameStarted, "gameStarted"},     {&RunState::gameWon, "gameWon"},
        {&RunState::gameLost, "gameLost"},           {&RunState::boneDropped, "boneDropped"},
        {&RunState::itemCollected, "itemCollected"}, {&RunState::timerActivated, "timerActivated"},
        {&RunState::countdownHeld, "countdownHeld"}, {&RunState::ended, "ended"},
    };
    for (const auto& f : flags) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(run.*f.flag) << "set before any run";
        run.*f.flag = true;
        LoadDuringAFrame();
        EXPECT_FALSE(run.*f.flag) << "carried into the next run";
    }
    const struct {
        int RunState::*value;
        const char* name;
        int atStart;
    } values[] = {
        {&RunState::Life, "Life", 3},
        {&RunState::countOfEnemysKilled, "countOfEnemysKilled", 0},
        {&RunState::countOfRainbowGlassesCollected, "countOfRainbowGlassesCollected", 0},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(run.*v.value, v.atStart) << "before any change";
        run.*v.value = -7;
        LoadDuringAFrame();
        EXPECT_EQ(run.*v.value, v.atStart) << "carried into the next run";
    }
    run.timer = 12.5f;  // a countdown cut short by the run's end
    LoadDuringAFrame();
    EXPECT_EQ(run.timer, 0.0f) << "the next run's interface takes its level's time afresh";
}

// The first scene keeps the host's seed; each load the game makes takes the next seed of a chain
// that seed starts. A run is rebuilt alone by seeding a fresh scene with its seed: the stream it
// builds from starts the same.
TEST_F(RunStateTest, EachRunHasASeedThatRebuildsItsStreamAlone) {
    r.Launch(77);
    std::vector<std::uint64_t> seeds = {RunState::Of(scene).RunSeed()};
    for (int i = 0; i < 3; ++i) {
        scene.Rng().Range(0, 100);  // the run draws what it draws
        LoadDuringAFrame();
        seeds.push_back(RunState::Of(scene).RunSeed());
    }
    EXPECT_EQ(seeds[0], 77u);
    for (std::size_t i = 1; i < seeds.size(); ++i) {
        EXPECT_NE(seeds[i], seeds[i - 1]);
        EXPECT_LT(seeds[i], std::uint64_t{1} << 63) << "a seed --seed and a signed reader take";
    }
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        SCOPED_TRACE(i);
        RunScene alone;
        alone.Launch(seeds[i]);
        EXPECT_EQ(RunState::Of(alone.scene).RunSeed(), seeds[i]);
        EXPECT_EQ(alone.firstDraws.front(), r.firstDraws[i]);
    }

    // A second launch from the same seed walks the same chain.
    RunScene again;
    again.Launch(77);
    for (int i = 0; i < 3; ++i) {
        again.LoadDuringAFrame();
    }
    EXPECT_EQ(again.firstDraws, r.firstDraws);
}

// Every scene builds its own interstitial timer, and all but the first remove themselves: the
// interval runs on across loads as if no load had happened, each frame counted once.
TEST_F(RunStateTest, TheInterstitialsIntervalRunsOnAcrossLoadsAsWithoutThem) {
    const auto withTimer = [](Scene& s) {
        s.CreateObject("IntAdTimer").AddComponent<game::IntAdTimer>().startTime = 0.5f;
    };
    RunScene loading;
    RunScene staying;
    loading.build = withTimer;
    staying.build = withTimer;
    loading.Launch(5);
    staying.Launch(5);
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        if (frame % 4 == 3) {
            loading.LoadDuringAFrame();
        } else {
            loading.scene.Frame(1.0f / 60.0f);
        }
        staying.scene.Frame(1.0f / 60.0f);
        const RunState& a = RunState::Of(loading.scene);
        const RunState& b = RunState::Of(staying.scene);
        ASSERT_NE(a.intAdTimer.Get(), nullptr);
        EXPECT_NEAR(a.intAdTimer->TimeLeft(), b.intAdTimer->TimeLeft(), 1e-5f);
        EXPECT_EQ(a.timeForAd, b.timeForAd);
        EXPECT_EQ(a.timeForAd, frame >= 29) << "raised by the 30th frame, half a second in";
    }
    EXPECT_EQ(loading.scene.FindObjectsOfType<game::IntAdTimer>(true).size(), 1u);
}

TEST_F(RunStateTest, TheStoredLevelIsReadOncePerRun) {
    const std::string path =
        ::testing::TempDir() + "run-state-" + std::to_string(::getpid()) + ".json";
    std::remove(path.c_str());
    engine::Preferences prefs = engine::Preferences::Open(path);
    scene.SetService<engine::Preferences>(&prefs);
    ASSERT_TRUE(scene.LoadSceneNow(0));
    RunState& run = RunState::Of(scene);
    EXPECT_EQ(run.StoredLevel(), std::nullopt) << "a first launch";
    prefs.SetInt("currLevel", 12);
    EXPECT_EQ(run.StoredLevel(), std::nullopt) << "this run read the store already";
    LoadDuringAFrame();
    EXPECT_EQ(run.StoredLevel(), 12);
    prefs.SetInt("currLevel", 13);  // the won run's level-up
    EXPECT_EQ(run.StoredLevel(), 12);
    LoadDuringAFrame();
    EXPECT_EQ(run.StoredLevel(), 13);
    std::remove(path.c_str());
}

TEST_F(RunStateTest, TheSoundSwitchMutesEveryEffectButNotTheMusic) {
    ASSERT_TRUE(scene.LoadSceneNow(0));
    const auto clip =
        engine::AudioClip::FromSamples("blip", std::vector<float>(500, 0.1f), 1, 1000);
    auto& effect = scene.CreateObject("effect").AddComponent<engine::AudioSource>(clip);
    auto& music = scene.CreateObject("music").AddComponent<engine::AudioSource>(clip);
    music.bus = engine::AudioBus::kMusic;
    RunState& run = RunState::Of(scene);
    EXPECT_TRUE(run.SoundOn());
    run.SetSoundOn(false);
    effect.Play();
    effect.PlayOneShot(clip);
    effect.PlayOneShotDetached(clip);
    EXPECT_FALSE(effect.IsPlaying());
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(r.audio.Started().size(), 1u);
    run.SetSoundOn(true);
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
}

}  // namespace
