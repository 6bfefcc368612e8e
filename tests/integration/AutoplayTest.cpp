// The bot of --autoplay on the real scene 0: it wins seeded runs at level 1 and in the hundreds
// through touches alone, takes the revive after a loss, gives up a run that cannot go on and
// starts the next one.
#include "support/SceneZeroFixture.h"

#include "engine/core/GameObject.h"
#include "game/actors/Enemy.h"
#include "game/actors/Player.h"
#include "game/autoplay/Autoplay.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class AutoplayTest : public scene_test::SceneZeroFixture {
protected:
    void SetUp() override { ResetRunFlags(); }
    void TearDown() override { ResetRunFlags(); }

    /// Loads scene 0 with seed at level and hands it to the bot (with the house adverts when
    /// asked).
    void Begin(std::uint64_t seed, int level, bool withAds, double stuckSeconds = 60.0) {
        prefs.SetInt("currLevel", level);
        if (withAds) {
            UseAds();
        }
        Load(seed);
        game::Autoplay::Settings settings;
        settings.stuckSeconds = stuckSeconds;
        bot = std::make_unique<game::Autoplay>(Scene(), host.Script(), withAds ? &ads : nullptr,
                                               settings);
        bot->onRunFinished = [this](const game::AutoplayRun& run) { runs.push_back(run); };
    }
    /// Frames until count runs have finished (or maxFrames); before each frame, between (when
    /// given) may change the scene.
    void PlayUntil(std::size_t count, int maxFrames, const std::function<void()>& between = {}) {
        for (int frame = 0; frame < maxFrames && runs.size() < count; ++frame) {
            if (between) {
                between();
            }
            bot->BeforeFrame();
            host.Step();
        }
    }

    std::unique_ptr<game::Autoplay> bot;
    std::vector<game::AutoplayRun> runs;
};

constexpr int kFramesPerRun = 60 * 240;

TEST_F(AutoplayTest, WinsLevelOneFromAFixedSeedAndGoesOnToLevelTwo) {
    Begin(77, 1, false);
    PlayUntil(2, 2 * kFramesPerRun);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].number, 1);
    EXPECT_EQ(runs[0].level, 1);
    EXPECT_EQ(runs[0].seed, 77u);
    EXPECT_EQ(runs[0].outcome, game::AutoplayOutcome::Won);
    EXPECT_GT(runs[0].hearts, 0);
    EXPECT_GT(runs[0].seconds, 1.0);
    const std::string line = game::Autoplay::Describe(runs[0]);
    EXPECT_EQ(line.rfind("run 1 level 1 seed 77: won after ", 0), 0u) << line;
    EXPECT_NE(line.find(" s, "), std::string::npos) << line;

    // The level-up raised the stored level; the next scene was built from a seed of its own.
    EXPECT_EQ(runs[1].number, 2);
    EXPECT_EQ(runs[1].level, 2);
    EXPECT_NE(runs[1].seed, 77u);
    EXPECT_EQ(bot->FinishedRuns(), 2);
    EXPECT_EQ(bot->Won() + bot->Lost() + bot->Stuck(), 2);
    EXPECT_EQ(Scene().Logger().CountContaining("[error]"), 0);
}

TEST_F(AutoplayTest, WinsALevelInTheHundredsFromAFixedSeed) {
    Begin(2, 250, false);
    PlayUntil(1, kFramesPerRun);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].level, 250);
    EXPECT_EQ(runs[0].outcome, game::AutoplayOutcome::Won) << game::Autoplay::Describe(runs[0]);
    EXPECT_EQ(prefs.GetInt("currLevel"), 251);
    EXPECT_EQ(bot->Summary(), "autoplay: 1 won, 0 lost, 0 stuck of 1 runs");
}

// Levels the bot once gave up on: a glass in a field whose only way in is a diagonal step
// between two obstacles, the dog fled into such a gap and jammed there, the dog beside the hero
// on its own field (the bump has to be walked, not waited for).
TEST_F(AutoplayTest, WinsLevelsWithGoalsBehindGapsBetweenObstacles) {
    struct Case {
        std::uint64_t seed;
        int level;
    };
    for (const Case c : {Case{4316322449977067741u, 28}, Case{2872472136569504401u, 24},
                         Case{7601352982572064109u, 40}}) {
        runs.clear();
        Begin(c.seed, c.level, true);  // with the revive, as the game is played
        PlayUntil(1, kFramesPerRun);
        ASSERT_EQ(runs.size(), 1u) << "level " << c.level;
        EXPECT_EQ(runs[0].outcome, game::AutoplayOutcome::Won) << game::Autoplay::Describe(runs[0]);
    }
}

TEST_F(AutoplayTest, AfterALossTakesTheReviveWatchesTheVideoAndPlaysOn) {
    Begin(77, 1, true);
    bool struck = false;
    PlayUntil(1, kFramesPerRun, [&] {
        game::GameManager* manager = game::GameManager::instance;
        auto* hero = Scene().FindObjectOfType<game::Player>();
        // The last heart goes as a spit takes it, a moment into the run.
        if (!struck && manager != nullptr && manager->gameStarted && hero != nullptr &&
            Scene().Clock().Now() > 3.0) {
            struck = true;
            hero->Life = 0;
            hero->Object().SetActive(false);
            manager->gameLost = true;
        }
    });
    ASSERT_TRUE(struck);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(audio.CountStarted("revive"), 1) << "the hero came back through the video";
    EXPECT_EQ(runs[0].outcome, game::AutoplayOutcome::Won) << game::Autoplay::Describe(runs[0]);
    EXPECT_GE(ads.OpenedCount(), 1);
}

TEST_F(AutoplayTest, ARunWithoutProgressIsGivenUpAsStuckAndTheNextOneStarts) {
    Begin(7, 1, false, 20.0);
    // In the first scene the hero cannot walk and the enemies stand aside: nothing is ever
    // collected, and nothing is lost either.
    PlayUntil(2, 2 * kFramesPerRun, [&] {
        if (Scene().LoadCount() != 1) {
            return;
        }
        if (auto* stick = Scene().FindObjectOfType<game::Joystick>()) {
            stick->speed = 0.0f;
        }
        for (game::Enemy* enemy : Scene().FindObjectsOfType<game::Enemy>()) {
            enemy->Object().SetActive(false);
        }
    });
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].outcome, game::AutoplayOutcome::Stuck);
    EXPECT_EQ(runs[0].seed, 7u);
    EXPECT_EQ(runs[0].hearts, 3);
    EXPECT_NEAR(runs[0].seconds, 20.0, 0.5);
    const std::string line = game::Autoplay::Describe(runs[0]);
    EXPECT_EQ(line.rfind("run 1 level 1 seed 7: stuck after 20.", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(" s, 3 hearts")) << line;
    // Left through the home dialog: the next scene's run is played to its end.
    EXPECT_EQ(runs[1].level, 1) << game::Autoplay::Describe(runs[1]);
    EXPECT_EQ(runs[1].outcome, game::AutoplayOutcome::Won) << game::Autoplay::Describe(runs[1]);
    EXPECT_EQ(bot->Summary(), "autoplay: 1 won, 0 lost, 1 stuck of 2 runs");
}

TEST(AutoplayLineTest, SaysHowEachRunEnded) {
    const struct {
        game::AutoplayRun run;
        const char* line;
    } cases[] = {
        {{3, 12, 77, game::AutoplayOutcome::Won, 84.2, 2},
         "run 3 level 12 seed 77: won after 84.2 s, 2 hearts"},
        {{1, 1, 0, game::AutoplayOutcome::Lost, 9.96, 0},
         "run 1 level 1 seed 0: lost after 10.0 s, 0 hearts"},
        {{40, 5000, 18446744073709551615u, game::AutoplayOutcome::Stuck, 61.0, 1},
         "run 40 level 5000 seed 18446744073709551615: stuck after 61.0 s, 1 heart"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::Autoplay::Describe(c.run), c.line);
    }
}

}  // namespace
