// A run replays from the seed and level it prints: the bot plays a chain of runs in one scene, as
// a long session does, then each run is played again alone, in a scene of its own started with
// that seed and level, as `--seed S --level L` starts the game. Whatever one run leaves behind
// (the manager's flags, the revive chance, the physics step's phase, the random stream) shows
// here as a replay that ends another way, at another time or with other hearts.
#include "support/SceneZeroFixture.h"

#include "game/autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Game time of a run is bounded by the bot's stuck limit; this leaves room for a few of those.
constexpr int kFramesPerRun = 60 * 400;

struct Chain {
    const char* name;
    std::uint64_t seed;
    int level;
    int runs;
};

// The house adverts answer at once, so revives and interstitials come into the runs too.
class Session : public scene_test::SceneZeroFixture {
public:
    void TestBody() override {}

    /// Plays up to count runs from seed at level; the stored level then grows as runs are won.
    std::vector<game::AutoplayRun> Play(std::uint64_t seed, int level, int count) {
        prefs.SetInt("currLevel", level);
        UseAds();
        Load(seed);
        game::Autoplay::Settings settings;
        settings.maxRuns = count;
        game::Autoplay bot(Scene(), host.Script(), &ads, settings);
        std::vector<game::AutoplayRun> runs;
        bot.onRunFinished = [&](const game::AutoplayRun& run) { runs.push_back(run); };
        for (int frame = 0; frame < count * kFramesPerRun && !bot.Finished(); ++frame) {
            bot.BeforeFrame();
            host.Step();
        }
        return runs;
    }
};

class ReplayTest : public ::testing::TestWithParam<Chain> {};

TEST_P(ReplayTest, EveryRunOfAChainEndsAloneAsItEndedInTheChain) {
    const Chain chain = GetParam();
    std::vector<game::AutoplayRun> played;
    {
        Session session;
        played = session.Play(chain.seed, chain.level, chain.runs);
    }
    ASSERT_EQ(played.size(), static_cast<std::size_t>(chain.runs));

    // The first run of a chain is the run alone by construction: the replays start at the second.
    int matched = 0;
    for (std::size_t i = 1; i < played.size(); ++i) {
        const game::AutoplayRun& run = played[i];
        std::vector<game::AutoplayRun> alone;
        {
            Session session;
            alone = session.Play(run.seed, run.level, 1);
        }
        ASSERT_EQ(alone.size(), 1u) << game::Autoplay::Describe(run);
        // Describe names outcome, cause, time to a tenth of a second, hearts and revives; the
        // run's number is the one thing a replay cannot share.
        game::AutoplayRun replay = alone[0];
        replay.number = run.number;
        const std::string inChain = game::Autoplay::Describe(run);
        const std::string byItself = game::Autoplay::Describe(replay);
        EXPECT_EQ(byItself, inChain);
        EXPECT_EQ(replay.outcome, run.outcome) << inChain;
        EXPECT_EQ(replay.hearts, run.hearts) << inChain;
        EXPECT_DOUBLE_EQ(replay.seconds, run.seconds) << inChain;
        if (byItself == inChain && replay.seconds == run.seconds) {
            ++matched;
        }
        std::printf("%s | alone: %s\n", inChain.c_str(), byItself.c_str());
    }
    std::printf("%s: %d of %d later runs replayed alike\n", chain.name, matched, chain.runs - 1);
}

// Eight runs from level 1000 in two chains of four, so that the sanitizer build can play them side
// by side; and four from level 1, whose runs are short.
INSTANTIATE_TEST_SUITE_P(Chains, ReplayTest,
                         ::testing::Values(Chain{"level1000", 1000, 1000, 4},
                                           Chain{"level1000again", 4242, 1000, 4},
                                           Chain{"level1", 11, 1, 4}),
                         [](const ::testing::TestParamInfo<Chain>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
