// Every sound of the game, rendered from its recipe, against the rules the game's sound keeps:
// short soft effects, a calm loop of music, nothing that clicks, clips or hums.

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/audio/SynthSequencer.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::Synth;
using engine::SynthRecipe;

// The asset folder is a macro the build must define as a path string. The sounds folder holds the
// shipped clips directly and their recipes in a "recipes" folder below it.
const fs::path kSounds = fs::path(GLIMMERFIELD_ASSET_DIR) / "sounds";

// What is known of one recipe file, filled in stages. After loading there is either a recipe or an
// error, and the clip stays null until a test calls Rendered(). A failed render leaves the recipe
// set, the clip null and its reason in error, so a non-null clip implies a recipe that was read.
struct Sound {
    std::string file;  // recipe file name without folder and extension
    std::string error;
    std::optional<SynthRecipe> recipe;
    std::shared_ptr<AudioClip> clip;
};

// Converts a linear level to decibels against full scale: 1.0 gives 0 dB, 0.5 about -6 dB. The
// floor of 1e-9 keeps silence at a finite -180 dB, since the logarithm of zero would be minus
// infinity.
float Db(float level) {
    return 20.0f * std::log10(std::max(level, 1e-9f));
}

// Root mean square of the half-open range from..to, which must lie within the samples. The sum is
// kept in double because a minute of tiny squares would lose precision in a float. For {0.5, -0.5}
// the mean square is 0.25 and the result 0.5. An empty range gives 0 instead of dividing by zero.
float Rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

// Every recipe is read once for the whole suite and rendered only by the tests that listen to
// it, since the music takes a moment (more so under the sanitizers).
class GameSoundsTest : public ::testing::Test {
protected:
    // Reads the recipes without judging them: a bad file is kept with its error, so that Recipes()
    // and Rendered() can report it by name inside a test. Iterating a missing recipes folder
    // throws.
    static void SetUpTestSuite() {
        sounds_ = new std::vector<Sound>();
        for (const fs::directory_entry& entry : fs::directory_iterator(kSounds / "recipes")) {
            if (entry.path().extension() != ".json") {
                continue;
            }
            Sound sound;
            sound.file = entry.path().stem().string();
            std::ifstream in(entry.path());
            // The last argument turns exceptions off, so broken JSON, or a file that could not be
            // opened, comes back as a discarded value and the remaining files are still read.
            const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
            if (json.is_discarded()) {
                sound.error = "not valid JSON";
            } else {
                sound.recipe = SynthRecipe::FromJson(json, sound.error);
            }
            sounds_->push_back(std::move(sound));
        }
        // Directory order is unspecified; sorting by file name makes failures appear in the same
        // order on every machine.
        std::sort(sounds_->begin(), sounds_->end(),
                  [](const Sound& a, const Sound& b) { return a.file < b.file; });
    }
    static void TearDownTestSuite() {
        delete sounds_;
        sounds_ = nullptr;
    }

    // The recipes as read; a test fails if any did not read.
    static const std::vector<Sound>& Recipes() {
        // EXPECT records the failure but does not stop the calling test, so callers still have to
        // check a recipe before they dereference it.
        for (const Sound& sound : *sounds_) {
            EXPECT_TRUE(sound.recipe.has_value()) << sound.file << ": " << sound.error;
        }
        return *sounds_;
    }
    // The recipes with their clips; a test fails if any did not render.
    static const std::vector<Sound>& Rendered() {
        for (Sound& sound : *sounds_) {
            // Renders at most once per sound: a finished clip is reused by later tests, and a
            // non-empty error stops a failed render from being tried again. Tests may therefore
            // run alone or in any order.
            if (sound.recipe && !sound.clip && sound.error.empty()) {
                sound.clip = Synth::Render(*sound.recipe, sound.error);
            }
            EXPECT_NE(sound.clip, nullptr) << sound.file << ": " << sound.error;
        }
        return *sounds_;
    }
    static bool IsMusic(const Sound& sound) { return sound.file == "music"; }

private:
    // A pointer made and deleted by the suite's own hooks, so the sounds are shared by all tests
    // here and gone before the program's static destructors run. It is null outside the suite.
    static std::vector<Sound>* sounds_;
};

std::vector<Sound>* GameSoundsTest::sounds_ = nullptr;

TEST_F(GameSoundsTest, EveryRecipeRendersAndIsNamedAfterItsFile) {
    const std::vector<Sound>& sounds = Rendered();
    ASSERT_FALSE(sounds.empty());
    for (const Sound& sound : sounds) {
        ASSERT_TRUE(sound.recipe.has_value()) << sound.file << ": " << sound.error;
        // The build names each WAV after the recipe file, the synthesiser after the recipe.
        EXPECT_EQ(sound.recipe->name, sound.file);
        ASSERT_NE(sound.clip, nullptr) << sound.file << ": " << sound.error;
        EXPECT_EQ(sound.clip->Channels(), 1) << sound.file;
    }
}

// Needs the recipes alone, so nothing is rendered here. A recipe missing from the table does not
// fail; a table entry without a recipe, or with the wrong loop flag, does.
TEST_F(GameSoundsTest, EveryClipTheGamePlaysIsThereAndLoopsIfItMust) {
    const struct {
        const char* name;
        bool loop;
    } clips[] = {
        {"item_collected", false}, {"task_completed", false},
        {"winning", false},        {"die", false},
        {"walking", true},         {"spit", false},
        {"strike", false},         {"enemy_dying_1", false},
        {"enemy_dying_2", false},  {"enemy_dying_3", false},
        {"enemy_move", true},      {"dog_yip", false},
        {"music", true},           {"game_over", false},
        {"revive", false},         {"level_up", false},
        {"spit_hit", false},       {"enemy_patrol", true},
    };
    const std::vector<Sound>& sounds = Recipes();
    for (const auto& clip : clips) {
        const auto found = std::find_if(sounds.begin(), sounds.end(),
                                        [&](const Sound& s) { return s.file == clip.name; });
        ASSERT_NE(found, sounds.end()) << clip.name;
        ASSERT_TRUE(found->recipe.has_value()) << clip.name;
        EXPECT_EQ(found->recipe->loop, clip.loop) << clip.name;
    }
}

TEST_F(GameSoundsTest, EffectsLastAtMostASecondAndAHalfAndMusicHalfAMinuteToAMinute) {
    for (const Sound& sound : Rendered()) {
        ASSERT_NE(sound.clip, nullptr);
        // Music is told apart by its file name, so renaming that recipe would put it under the
        // limits for effects.
        if (IsMusic(sound)) {
            EXPECT_GE(sound.clip->Length(), 30.0f);
            EXPECT_LE(sound.clip->Length(), 60.0f);
        } else {
            EXPECT_LE(sound.clip->Length(), 1.5f) << sound.file;
            EXPECT_GE(sound.clip->Length(), 0.05f) << sound.file;
        }
    }
}

TEST_F(GameSoundsTest, PeaksStayWellBelowFullScaleAndNothingIsSilentOrOffCentre) {
    for (const Sound& sound : Rendered()) {
        ASSERT_NE(sound.clip, nullptr);
        const std::vector<float>& samples = sound.clip->Samples();
        const float peak = sound.clip->Peak();
        // In linear terms the peak must lie between about 0.063 (-24 dB) and 0.708 (-3 dB). The
        // RMS floor of -45 dB, about 0.0056, also rejects a clip that is one short tick in a long
        // silence.
        EXPECT_LE(Db(peak), -3.0f) << sound.file;
        EXPECT_GE(Db(peak), -24.0f) << sound.file;
        EXPECT_GE(Db(Rms(samples, 0, samples.size())), -45.0f) << sound.file;
        double sum = 0.0;
        for (float s : samples) {
            sum += s;
        }
        // The allowed offset scales with the loudness of the sound: with a peak of 0.5 the mean
        // may be at most 0.02 away from zero.
        EXPECT_LE(std::fabs(sum / static_cast<double>(samples.size())), 0.04 * peak)
            << sound.file << ": a DC offset";
    }
}

TEST_F(GameSoundsTest, EffectsStartAndEndInSilenceAndLoopsJoinWithoutAClick) {
    for (const Sound& sound : Rendered()) {
        ASSERT_NE(sound.clip, nullptr);
        const std::vector<float>& samples = sound.clip->Samples();
        // With two samples there is at least one step between neighbours, so the percentile below
        // never indexes an empty vector.
        ASSERT_GE(samples.size(), 2u);
        // A clip exists only where a recipe was read, so the check on the clip above covers this
        // dereference too.
        if (!sound.recipe->loop) {
            EXPECT_LE(std::fabs(samples.front()), 0.01f) << sound.file;
            EXPECT_LE(std::fabs(samples.back()), 0.01f) << sound.file;
            continue;
        }
        // Across the seam the wave moves no more than it does between most neighbouring samples.
        std::vector<float> steps;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            steps.push_back(std::fabs(samples[i] - samples[i - 1]));
        }
        // Puts the 99th percentile in its place without a full sort. With 1000 steps the index is
        // 990, so the ten largest steps, such as sharp attacks, do not raise the limit. The floor
        // of 0.001 below keeps a very smooth loop from failing over an inaudible jump.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(samples.back() - samples.front()), std::max(usual, 1e-3f))
            << sound.file;
    }
}

TEST_F(GameSoundsTest, EveryVoiceOfALoopSpansTheWholeLoop) {
    // A step left out or added would shift a voice against the others from there on.
    for (const Sound& sound : Recipes()) {
        ASSERT_TRUE(sound.recipe.has_value());
        if (!sound.recipe->loop) {
            continue;
        }
        for (const engine::SynthTrack& track : sound.recipe->tracks) {
            // The first track is the yardstick for the others. Calling front() is fine here
            // because this body runs only when there is at least one track.
            EXPECT_EQ(engine::SynthSequencer::StepCount(track),
                      engine::SynthSequencer::StepCount(sound.recipe->tracks.front()))
                << sound.file << ": " << track.steps;
        }
    }
}

TEST_F(GameSoundsTest, MusicHasNoGapsAndNoQuarterRepeatsAnother) {
    const std::vector<Sound>& sounds = Rendered();
    const auto music = std::find_if(sounds.begin(), sounds.end(), IsMusic);
    ASSERT_NE(music, sounds.end());
    ASSERT_NE(music->clip, nullptr);
    const std::vector<float>& samples = music->clip->Samples();
    const std::size_t second = static_cast<std::size_t>(music->clip->SampleRate());
    // Windows of one second advance by half a second, so neighbours overlap and a pause across one
    // window's edge falls further inside the next. The last window is the last that fits whole.
    // The limit of -40 dB is an RMS of 0.01.
    for (std::size_t from = 0; from + second <= samples.size(); from += second / 2) {
        EXPECT_GE(Db(Rms(samples, from, from + second)), -40.0f) << "a gap at " << from;
    }
    // Sections that only repeat one another tire the ear quickly.
    const std::size_t quarter = samples.size() / 4;
    // Compares each pair of quarters once, sample by sample. Up to three samples left over by the
    // division are ignored.
    for (std::size_t a = 0; a < 4; ++a) {
        for (std::size_t b = a + 1; b < 4; ++b) {
            double difference = 0.0;
            double energy = 0.0;
            for (std::size_t i = 0; i < quarter; ++i) {
                const double d = samples[a * quarter + i] - samples[b * quarter + i];
                difference += d * d;
                energy += static_cast<double>(samples[a * quarter + i]) * samples[a * quarter + i];
            }
            // The difference is measured against the level of quarter a: identical quarters give
            // 0, unrelated ones of equal loudness about 1.4. Above 0.5 means that the difference
            // carries more than a quarter of a's energy.
            EXPECT_GT(std::sqrt(difference / energy), 0.5) << "quarters " << a << " and " << b;
        }
    }
}

TEST_F(GameSoundsTest, TheBuildRenderedEveryRecipeIntoTheAssetFolder) {
    engine::Log log;
    for (const Sound& sound : Rendered()) {
        ASSERT_NE(sound.clip, nullptr);
        // Over a second a sound ships as Ogg Vorbis, else as WAV, and only in that one form.
        const bool vorbis = sound.clip->Length() > 1.0f;
        // The form follows from the rendered length, so a recipe that grows from 0.9 to 1.2
        // seconds moves from WAV to Ogg, and the old WAV then fails the check below.
        const fs::path file = kSounds / (sound.file + (vorbis ? ".ogg" : ".wav"));
        EXPECT_FALSE(fs::exists(kSounds / (sound.file + (vorbis ? ".wav" : ".ogg"))))
            << sound.file << " is there in both forms";
        const std::shared_ptr<AudioClip> built = vorbis ? AudioClip::LoadOgg(file.string(), log)
                                                        : AudioClip::LoadWav(file.string(), log);
        ASSERT_NE(built, nullptr) << file;
        // This must stop the test, as the loop below walks both clips with one index.
        ASSERT_EQ(built->FrameCount(), sound.clip->FrameCount()) << file << " is stale";
        EXPECT_EQ(built->SampleRate(), sound.clip->SampleRate()) << file;
        float worst = 0.0f;
        double error = 0.0;
        double energy = 0.0;
        for (std::size_t i = 0; i < built->Samples().size(); ++i) {
            const float difference = built->Samples()[i] - sound.clip->Samples()[i];
            worst = std::max(worst, std::fabs(difference));
            error += static_cast<double>(difference) * difference;
            energy += static_cast<double>(sound.clip->Samples()[i]) * sound.clip->Samples()[i];
        }
        if (vorbis) {
            // Lossy, but a stale or wrong sound would be far off.
            EXPECT_LT(10.0 * std::log10(error / energy), -20.0) << file << " is stale";
        } else {
            // Two steps of a 16-bit sample, about 0.00006, leave room for rounding when the WAV
            // was written and read back.
            EXPECT_LE(worst, 2.0f / 32768.0f) << file << " is stale";
        }
    }
}

}  // namespace
