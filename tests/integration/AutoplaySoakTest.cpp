// A soak of the real scene 0: the bot plays two dozen runs on the house adverts, at levels spread
// from 1 to 5000 (two halves of twelve runs, each in a scene of its own that is loaded again for
// every run, so that the sanitizer build can run them side by side within the test time limit).
// Every run must come to an end (won, lost or given up as stuck) without a failure in the log, and
// the heap must not grow from run to run. Longer soaks for release checks: scripts/soak.sh.
#include "support/SceneZeroFixture.h"

#include "game/autoplay/Autoplay.h"
#include "game/autoplay/HeapInUse.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 12;
// The heap is first measured after this run, once the caches (sprites, sounds, text, the search's
// records) have what a run needs.
constexpr int kWarmRuns = 4;
constexpr std::ptrdiff_t kMaxGrowthBytes = 1 << 20;

struct LevelSpan {
    int first;
    int last;
    std::uint64_t seed;
};

class AutoplaySoakTest : public scene_test::SceneZeroFixture,
                         public ::testing::WithParamInterface<LevelSpan> {};

// Run i (from 1) is played at the level of step i − 1 of kRuns − 1 even steps across span.
int LevelOfRun(const LevelSpan& span, int run) {
    return span.first + (span.last - span.first) * (run - 1) / (kRuns - 1);
}

TEST_P(AutoplaySoakTest, TwelveRunsAcrossTheLevelsEndAndLeaveTheHeapAsItWas) {
    const LevelSpan span = GetParam();
    const auto LevelOf = [&](int run) { return LevelOfRun(span, run); };
#if !defined(__SANITIZE_ADDRESS__)
    // Its point is the sanitizers' watch over two dozen runs; elsewhere only when asked for.
    if (std::getenv("GLIMMERFIELD_SOAK") == nullptr) {
        GTEST_SKIP() << "runs in the sanitizer build, or with GLIMMERFIELD_SOAK=1";
    }
#endif
    prefs.SetInt("currLevel", LevelOf(1));
    UseAds();
    Load(span.seed);
    game::Autoplay bot(Scene(), host.Script(), &ads, {});
    std::vector<game::AutoplayRun> runs;
    int errors = 0;
    std::size_t heapWarm = 0;
    std::size_t heapLast = 0;
    bot.onRunFinished = [&](const game::AutoplayRun& run) {
        runs.push_back(run);
        std::printf("%s\n", game::Autoplay::Describe(run).c_str());
        // The kept log lines and sound records are the test's, not the game's: counted, then let
        // go, so that they do not grow the heap being watched.
        errors += Scene().Logger().CountContaining("[error]");
        Scene().Logger().ClearCaptured();
        audio.ClearStarted();
        if (run.number < kRuns) {
            prefs.SetInt("currLevel", LevelOf(run.number + 1));  // read as the scene starts
        }
        if (run.number == kWarmRuns) {
            heapWarm = game::HeapInUse();
        }
        if (run.number == kRuns) {
            heapLast = game::HeapInUse();
        }
    };
    // Each run ends within a few minutes of game time: a win, a loss, or no progress for a minute.
    const int maxFrames = kRuns * 60 * 300;
    for (int frame = 0; frame < maxFrames && runs.size() < static_cast<std::size_t>(kRuns);
         ++frame) {
        bot.BeforeFrame();
        host.Step();
    }
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kRuns));
    for (const game::AutoplayRun& run : runs) {
        EXPECT_EQ(run.level, LevelOf(run.number)) << game::Autoplay::Describe(run);
        EXPECT_GE(run.hearts, 0);
        EXPECT_LE(run.hearts, 3);
    }
    EXPECT_EQ(errors, 0);
    std::printf("%s\n", bot.Summary().c_str());
    EXPECT_GT(bot.Won(), 0) << bot.Summary();

    if (heapWarm == 0) {
        GTEST_SKIP() << "the allocator does not tell how much of the heap is in use";
    }
    const auto growth =
        static_cast<std::ptrdiff_t>(heapLast) - static_cast<std::ptrdiff_t>(heapWarm);
    std::printf("heap after run %d: %zu bytes, after run %d: %zu bytes\n", kWarmRuns, heapWarm,
                kRuns, heapLast);
    EXPECT_LT(growth, kMaxGrowthBytes)
        << "the heap grew from run " << kWarmRuns << " to run " << kRuns;
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplaySoakTest,
                         ::testing::Values(LevelSpan{1, 2500, 2024}, LevelSpan{2501, 5000, 4048}),
                         [](const ::testing::TestParamInfo<LevelSpan>& param) {
                             return "From" + std::to_string(param.param.first) + "To" +
                                    std::to_string(param.param.last);
                         });

}  // namespace
