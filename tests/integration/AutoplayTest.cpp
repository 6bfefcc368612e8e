// The bot of --autoplay on the real scene 0: it wins seeded runs at level 1 and in the hundreds
// through touches alone, takes the revive after a loss, gives up a run that cannot go on and
// starts the next one.
#include "support/SceneZeroFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/actors/Enemy.h"
#include "game/actors/OnPlayerEntry.h"
#include "game/actors/Player.h"
#include "game/autoplay/Autoplay.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "game/scene/HeroTemplate.h"
#include "game/scene/LevelTemplates.h"
#include "game/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class AutoplayTest : public scene_test::SceneZeroFixture {
protected:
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

    /// Frames while more game seconds than given have not passed and until() is false; true when
    /// until() came true.
    bool PlayFor(double seconds, const std::function<bool()>& until,
                 const std::function<void()>& between = {}) {
        const double end = Scene().Clock().Now() + seconds;
        while (Scene().Clock().Now() < end) {
            if (until()) {
                return true;
            }
            if (between) {
                between();
            }
            bot->BeforeFrame();
            host.Step();
        }
        return until();
    }
    game::Player* Hero() { return Scene().FindObjectOfType<game::Player>(); }
    game::TheTerrain* Terrain() { return Scene().FindObjectOfType<game::TheTerrain>(); }
    /// True when the hero's feet, standing at p, would overlap an obstacle's box.
    bool InsideABox(engine::Vec2 p) {
        const auto& grid = Terrain()->allFieldInfos;
        const float reach =
            game::LevelTemplates::kObstacleBox * 0.5f + game::HeroTemplate::kFeetRadius;
        for (int row = 0; row < grid.Rows(); ++row) {
            for (int column = 0; column < grid.Columns(); ++column) {
                const game::FieldInfo* field = grid(row, column);
                const engine::Vec2 off = p - field->fieldWorldPos;
                if (field->occupied && std::fabs(off.x) < reach && std::fabs(off.y) < reach) {
                    return true;
                }
            }
        }
        return false;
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
        game::GameManager* manager = game::GameManager::Of(Scene());
        auto* hero = Scene().FindObjectOfType<game::Player>();
        // The last heart goes as a spit takes it, a moment into the run.
        if (!struck && manager != nullptr && manager->Run().gameStarted && hero != nullptr &&
            Scene().Clock().Now() > 3.0) {
            struck = true;
            hero->Run().Life = 0;
            hero->Object().SetActive(false);
            manager->Run().gameLost = true;
        }
    });
    ASSERT_TRUE(struck);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(audio.CountStarted("revive"), 1) << "the hero came back through the video";
    EXPECT_EQ(runs[0].outcome, game::AutoplayOutcome::Won) << game::Autoplay::Describe(runs[0]);
    EXPECT_EQ(runs[0].revives, 1);
    EXPECT_TRUE(game::Autoplay::Describe(runs[0]).ends_with(" hearts, 1 revive"))
        << game::Autoplay::Describe(runs[0]);
    EXPECT_GE(ads.OpenedCount(), 1);
}

// A lost run says what lost it, with the hearts left and the revives used; the losses come about
// as in play: the countdown's end in the interface, the last heart taken as a spit takes it.
TEST_F(AutoplayTest, ALostRunTellsItsCauseTheHeartsLeftAndTheRevivesUsed) {
    struct Case {
        const char* name;
        bool timeUp;   // else out of hearts
        bool withAds;  // the revive's video can be watched
        int losses;
        game::AutoplayLoss loss;
        int hearts;
        int revives;
        const char* ending;
    };
    const Case cases[] = {
        {"out of hearts", false, false, 1, game::AutoplayLoss::OutOfHearts, 0, 0,
         "lost (out of hearts) after"},
        {"time up", true, false, 1, game::AutoplayLoss::TimeUp, 3, 0, "lost (time up) after"},
        {"time up again after the revive", true, true, 2, game::AutoplayLoss::TimeUp, 3, 1,
         "lost (time up) after"},
        {"out of hearts after the revive", false, true, 2, game::AutoplayLoss::OutOfHearts, 0, 1,
         "lost (out of hearts) after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs.clear();
        Begin(77, 1, c.withAds);
        int losses = 0;
        double lastLoss = 0.0;
        PlayUntil(1, kFramesPerRun, [&] {
            game::GameManager* manager = game::GameManager::Of(Scene());
            auto* hero = Scene().FindObjectOfType<game::Player>();
            const double now = Scene().Clock().Now();
            if (losses >= c.losses || manager == nullptr || !manager->Run().gameStarted ||
                manager->Run().gameLost || hero == nullptr || !hero->Object().ActiveInHierarchy() ||
                now < lastLoss + 3.0) {
                return;
            }
            ++losses;
            lastLoss = now;
            if (c.timeUp) {
                Scene().FindObjectOfType<game::UserInterface>()->Run().timer = 0.0f;
            } else {
                hero->Run().Life = 0;
                hero->Object().SetActive(false);
                manager->Run().gameLost = true;
            }
        });
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(losses, c.losses);
        const std::string line = game::Autoplay::Describe(runs[0]);
        EXPECT_EQ(runs[0].outcome, game::AutoplayOutcome::Lost) << line;
        EXPECT_EQ(runs[0].loss, c.loss) << line;
        EXPECT_EQ(runs[0].hearts, c.hearts) << line;
        EXPECT_EQ(runs[0].revives, c.revives) << line;
        EXPECT_EQ(line.rfind(std::string("run 1 level 1 seed 77: ") + c.ending + " ", 0), 0u)
            << line;
        EXPECT_EQ(bot->Summary(), "autoplay: 0 won, 1 lost, 0 stuck of 1 runs");
        bot.reset();
    }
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

// A fleeing enemy can come to rest on an obstacle's top edge (alone or in the gap between two
// obstacles side by side). The spot the blow is struck from must be one the hero can stand on, and
// from there the blow must land.
TEST_F(AutoplayTest, StrikesAnEnemyRestingOnAnObstaclesTopEdgeFromASpotOutsideTheBox) {
    struct Case {
        const char* name;
        float dx;   // the enemy's x from the obstacle's centre
        bool pair;  // a second obstacle beside the first, on the right
    };
    const Case cases[] = {
        {"over the middle", 0.0f, false},      {"over the left half", -0.25f, false},
        {"over the right half", 0.25f, false}, {"near the left corner", -0.4f, false},
        {"in the gap of a pair", 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs.clear();
        Begin(77, 1, false);
        ASSERT_TRUE(PlayFor(120.0, [&] { return Hero()->allRainbowGlassesCollected; }));
        // A field a few fields from the hero with open ground round it (and right of it, for the
        // pair); an obstacle is made there unless one stands there already.
        auto& grid = Terrain()->allFieldInfos;
        const game::FieldInfo* heroField = Hero()->currFieldOfPlayer;
        ASSERT_NE(heroField, nullptr);
        game::FieldInfo* box = nullptr;
        for (int row = 1; row + 1 < grid.Rows() && box == nullptr; ++row) {
            for (int column = 1; column + 2 < grid.Columns() && box == nullptr; ++column) {
                const int dr = std::abs(row - heroField->heightIndex);
                const int dc = std::abs(column - heroField->widthIndex);
                if (dr + dc < 3 || dr > 4 || dc > 4) {
                    continue;
                }
                bool open = true;
                for (int r = row - 1; r <= row + 1; ++r) {
                    for (int cc = column - 1; cc <= column + 2; ++cc) {
                        if ((r != row || cc != column) && grid(r, cc)->occupied) {
                            open = false;
                        }
                    }
                }
                if (open) {
                    box = grid(row, column);
                }
            }
        }
        ASSERT_NE(box, nullptr);
        auto addObstacle = [&](game::FieldInfo& field) {
            if (field.occupied) {
                return;
            }
            engine::GameObject& wall = Scene().CreateObject("TestObstacle");
            wall.tag = "Obstacle";
            wall.transform.SetPosition({field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f});
            wall.AddComponent<engine::RigidBody2D>().bodyType = engine::BodyType::Static;
            const float side = game::LevelTemplates::kObstacleBox;
            wall.AddComponent<engine::BoxCollider2D>().size = {side, side};
            field.occupied = true;
        };
        if (!box->occupied) {
            addObstacle(*box);
        }
        if (c.pair) {
            addObstacle(*grid(box->heightIndex, box->widthIndex + 1));
        }
        std::vector<game::Enemy*> enemies = Scene().FindObjectsOfType<game::Enemy>();
        ASSERT_FALSE(enemies.empty());
        game::Enemy* enemy = enemies.front();
        for (game::Enemy* other : enemies) {
            if (other != enemy) {
                other->Object().SetActive(false);
            }
        }
        // Held where it rests: its feet on the box's edge (or on the two corners of the gap).
        const float half = game::LevelTemplates::kObstacleBox * 0.5f;
        const float lift = c.pair ? 0.07f : game::HeroTemplate::kFeetRadius;
        const engine::Vec2 rest{box->fieldWorldPos.x + c.dx, box->fieldWorldPos.y + half + lift};
        enemy->Object().GetComponent<engine::RigidBody2D>()->bodyType = engine::BodyType::Kinematic;
        const auto hold = [&] {
            if (!enemy->dead) {
                enemy->Object().transform.SetPosition({rest.x, rest.y, 0.0f});
            }
        };
        hold();
        bot->BeforeFrame();  // the goal read below is always one chosen with the enemy held
        host.Step();
        bool aimedInside = false;
        bool aimedAway = false;
        const bool struck = PlayFor(
            20.0, [&] { return enemy->dead; },
            [&] {
                hold();
                if (const std::optional<engine::Vec2> goal = bot->CurrentGoal()) {
                    aimedInside = aimedInside || InsideABox(*goal);
                    aimedAway = aimedAway || (*goal - rest).Length() > 0.6f;
                }
            });
        EXPECT_FALSE(aimedInside) << "a spot the hero cannot stand on";
        EXPECT_FALSE(aimedAway) << "a spot the blow does not reach from";
        EXPECT_TRUE(struck) << "the hero at " << Hero()->Object().transform.Position().x << ", "
                            << Hero()->Object().transform.Position().y;
        bot.reset();
    }
}

// Something the routes do not know of can hold the hero however the stick is pushed. After about
// three seconds of game time without moving, the bot sets the goal aside and goes for another,
// and comes back to the first one later.
TEST_F(AutoplayTest, SetsAGoalAsideAfterAboutThreeSecondsWithoutMovingAndComesBackToIt) {
    struct Case {
        const char* name;
        bool pen;  // walls round the hero; else a stick that gives no speed
    };
    for (const Case c :
         {Case{"a stick without speed", false}, Case{"a pen round the hero", true}}) {
        SCOPED_TRACE(c.name);
        runs.clear();
        Begin(77, 20, false);
        const auto Glasses = [&] { return Scene().FindObjectsOfType<game::OnPlayerEntry>(); };
        // Well on the way to the first glass, with another left to go for.
        ASSERT_TRUE(PlayFor(30.0, [&] {
            const game::GameManager* manager = game::GameManager::Of(Scene());
            return manager != nullptr && manager->Run().gameStarted;
        }));
        const engine::Vec2 begun = Hero()->Object().transform.Position().XY();
        ASSERT_TRUE(PlayFor(30.0, [&] {
            return (Hero()->Object().transform.Position().XY() - begun).Length() > 1.0f;
        }));
        ASSERT_TRUE(bot->CurrentGoal().has_value());
        ASSERT_GE(Glasses().size(), 2u);
        const engine::Vec2 first = *bot->CurrentGoal();
        const engine::Vec2 held = Hero()->Object().transform.Position().XY();
        std::vector<engine::GameObject*> walls;
        game::Joystick* stick = Scene().FindObjectOfType<game::Joystick>();
        ASSERT_NE(stick, nullptr);
        const float speed = stick->speed;
        if (c.pen) {
            for (const engine::Vec2 side : {engine::Vec2{1, 0}, engine::Vec2{-1, 0},
                                            engine::Vec2{0, 1}, engine::Vec2{0, -1}}) {
                engine::GameObject& wall = Scene().CreateObject("TestPen");
                const engine::Vec2 at = held + side * 0.3f;
                wall.transform.SetPosition({at.x, at.y, 0.0f});
                wall.AddComponent<engine::RigidBody2D>().bodyType = engine::BodyType::Static;
                wall.AddComponent<engine::BoxCollider2D>().size =
                    side.x != 0.0f ? engine::Vec2{0.1f, 0.8f} : engine::Vec2{0.8f, 0.1f};
                walls.push_back(&wall);
            }
        } else {
            stick->speed = 0.0f;
        }
        const double start = Scene().Clock().Now();
        const auto GoalMoved = [&] {
            const std::optional<engine::Vec2> goal = bot->CurrentGoal();
            return goal && (*goal - first).Length() > 0.5f;
        };
        EXPECT_FALSE(PlayFor(2.5, GoalMoved)) << "no patience";
        EXPECT_TRUE(PlayFor(1.5, GoalMoved))
            << "still pushing after " << Scene().Clock().Now() - start << " s";
        stick->speed = speed;
        for (engine::GameObject* wall : walls) {
            Scene().Destroy(*wall);
        }
        // Another glass first; then the run goes on to its end.
        const auto FirstStillThere = [&] {
            for (const game::OnPlayerEntry* glass : Glasses()) {
                if ((glass->Object().transform.Position().XY() - first).Length() < 0.1f) {
                    return true;
                }
            }
            return false;
        };
        const std::size_t left = Glasses().size();
        ASSERT_TRUE(PlayFor(30.0, [&] { return Glasses().size() < left; }));
        EXPECT_TRUE(FirstStillThere());
        PlayUntil(1, kFramesPerRun);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].outcome, game::AutoplayOutcome::Won) << game::Autoplay::Describe(runs[0]);
        bot.reset();
    }
}

TEST(AutoplayLineTest, SaysHowEachRunEnded) {
    const struct {
        game::AutoplayRun run;
        const char* line;
    } cases[] = {
        {{3, 12, 77, game::AutoplayOutcome::Won, 84.2, 2},
         "run 3 level 12 seed 77: won after 84.2 s, 2 hearts"},
        {{3, 12, 77, game::AutoplayOutcome::Won, 84.2, 2, 1},
         "run 3 level 12 seed 77: won after 84.2 s, 2 hearts, 1 revive"},
        {{1, 1, 0, game::AutoplayOutcome::Lost, 9.96, 0, 0, game::AutoplayLoss::OutOfHearts},
         "run 1 level 1 seed 0: lost (out of hearts) after 10.0 s, 0 hearts"},
        {{2, 90, 5, game::AutoplayOutcome::Lost, 110.0, 1, 1, game::AutoplayLoss::TimeUp},
         "run 2 level 90 seed 5: lost (time up) after 110.0 s, 1 heart, 1 revive"},
        {{7, 3, 9, game::AutoplayOutcome::Lost, 5.0, 3, 0, game::AutoplayLoss::SceneReloaded},
         "run 7 level 3 seed 9: lost (scene reloaded) after 5.0 s, 3 hearts"},
        {{8, 3, 9, game::AutoplayOutcome::Lost, 5.0, 3, 2, game::AutoplayLoss::None},
         "run 8 level 3 seed 9: lost after 5.0 s, 3 hearts, 2 revives"},
        {{40, 5000, 18446744073709551615u, game::AutoplayOutcome::Stuck, 61.0, 1},
         "run 40 level 5000 seed 18446744073709551615: stuck after 61.0 s, 1 heart"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::Autoplay::Describe(c.run), c.line);
    }
}

}  // namespace
