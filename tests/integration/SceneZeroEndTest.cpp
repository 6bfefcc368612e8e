// The end of a run in the real scene 0 on the house advertising service: the game-over menu and
// its revive button, the revive video, the continue menu and the level-up screen, and one seeded
// run played from the start button that is lost to a spit, revived through the video and won.
// Set GLIMMERFIELD_SCREENSHOT_DIR to keep the pictures of the screens for a look.
#include "support/RunFixture.h"

#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/OnPlayerEntry.h"
#include "game/flow/GameOver.h"
#include "game/run/RunState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace {

using engine::AdKind;
using engine::ShowOutcome;
using engine::Vec2;

class SceneZeroEndTest : public scene_test::RunFixture {
protected:
    void StartWithAds(std::uint64_t seed = 7) {
        UseAds();
        StartRun(seed);
    }
    // The last heart goes as a spit takes it.
    void LoseHearts() {
        hero->Run().Life = 0;
        hero->Object().SetActive(false);
        manager->Run().gameLost = true;
    }
    bool Shown(const std::string& name) { return Named(name).ActiveInHierarchy(); }
    // The largest difference of a colour channel between two pictures of the same size within
    // a screen rectangle (bottom-left origin), less a rim of 2 pixels.
    static int MostDifferent(const engine::SoftwareTarget& a, const engine::SoftwareTarget& b,
                             const engine::Rect& area) {
        int most = 0;
        const int height = a.Height();
        for (int y = static_cast<int>(area.min.y) + 2; y < static_cast<int>(area.max.y) - 2; ++y) {
            for (int x = static_cast<int>(area.min.x) + 2; x < static_cast<int>(area.max.x) - 2;
                 ++x) {
                const engine::Pixel p = a.PixelAt(x, height - 1 - y);
                const engine::Pixel q = b.PixelAt(x, height - 1 - y);
                most =
                    std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        }
        return most;
    }
    // The text of the game-over menu's label of that name, and whether it is shown ("" when
    // hidden).
    std::string GameOverSays(const std::string& label) {
        for (engine::Text* text :
             Named("GameOverMenu").GetComponentsInChildren<engine::Text>(true)) {
            if (text->Object().name == label) {
                return text->Object().ActiveInHierarchy() ? text->text : "";
            }
        }
        return "(no " + label + ")";
    }
    std::string NoThanksSays() {
        return Shown("NoThanksButton")
                   ? Named("NoThanksButton").GetComponentInChildren<engine::Text>()->text
                   : "";
    }
    // The scene was loaded again: the new run's objects.
    void TakeNewScene() {
        ui = Scene().FindObjectOfType<game::UserInterface>();
        manager = game::GameManager::Of(Scene());
        hero = Scene().FindObjectOfType<game::Player>();
        terrain = Scene().FindObjectOfType<game::TheTerrain>();
        dog = Scene().FindObjectOfType<game::Dog>();
    }
    // Loses the run to the countdown and declines the revive; the next scene life is at its
    // start menu.
    void LoseToTheCountdownAndDecline() {
        ui->Run().timer = 0.01f;
        ui->Run().timerActivated = true;
        ASSERT_TRUE(host.StepUntil([&] { return Shown("GameOverMenu"); }, 60));
        EXPECT_EQ(GameOverSays("Title"), "Time's up");
        EXPECT_EQ(GameOverSays("ReviveInfo"), "");
        const int loads = Scene().LoadCount();
        host.Step(5);
        Tap(Named("NoThanksButton"));
        ASSERT_TRUE(host.StepUntil([&] { return Scene().LoadCount() != loads; }, 10));
        host.Step(2);
        TakeNewScene();
    }
    // From the game-over menu: the video watched to its reward, continue, the hero back.
    void ReviveThroughTheVideo() {
        ASSERT_TRUE(host.StepUntil([&] { return Shown("GameOverMenu"); }, 60));
        ASSERT_TRUE(host.StepUntil(
            [&] { return Named("reviveButton").GetComponent<engine::Button>()->interactable; },
            240));
        ads.QueueShow(AdKind::Rewarded, ShowOutcome::Completed);
        Tap(Named("reviveButton"));
        ASSERT_TRUE(host.StepUntil([&] { return Shown("ContinuMenu"); }, 10));
        Tap(Named("ContinueButton"));
        ASSERT_TRUE(host.StepUntil([&] { return hero->Object().ActiveSelf(); }, 40));
    }
    // Every glass at once, then the enemy task's countdown under way.
    void IntoTheEnemyTask() {
        game::OnPlayerEntry::ArmHero(*hero, {});
        ASSERT_TRUE(host.StepUntil([&] { return ui->Run().timerActivated; }, 200));
        host.Step(30);
    }
    // Every enemy dead, then the dog task with the countdown stopped.
    void IntoTheDogTask() {
        IntoTheEnemyTask();
        for (game::Enemy* enemy : LiveEnemies()) {
            enemy->dead = true;
        }
        ASSERT_TRUE(host.StepUntil([&] { return Bone() != nullptr; }, 10));
        host.Step(90);
        ASSERT_FALSE(ui->Run().timerActivated);
    }

    // Draws the scene; keeps the picture under name when asked to, and checks it shows something.
    void Picture(const std::string& name) {
        std::string path;
        if (const char* keep = std::getenv("GLIMMERFIELD_SCREENSHOT_DIR")) {
            std::filesystem::create_directories(keep);
            path = (std::filesystem::path(keep) / name).string();
        }
        const auto picture = Render(path);
        std::set<std::uint32_t> colours;
        for (int y = 0; y < picture->Height(); y += 5) {
            for (int x = 0; x < picture->Width(); x += 5) {
                const engine::Pixel p = picture->PixelAt(x, y);
                colours.insert((p.r << 16) | (p.g << 8) | p.b);
            }
        }
        EXPECT_GT(colours.size(), 100u) << name;
    }
};

TEST_F(SceneZeroEndTest, ARunLostToTheCountdownLeavesNoCountdownToTheNextRunsRevive) {
    struct Case {
        const char* task;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"glasses", [] {}},
        {"enemies", [this] { IntoTheEnemyTask(); }},
        {"dog", [this] { IntoTheDogTask(); }},
    };
    StartWithAds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        LoseToTheCountdownAndDecline();

        // The next run, lost by its hearts in this task and revived.
        Tap(Named("StartButton"));
        TakeNewScene();
        host.Step(30);
        c.reach();
        const bool running = ui->Run().timerActivated;
        LoseHearts();
        const float left = ui->Run().timer;
        ReviveThroughTheVideo();

        // The countdown is as the heart loss found it: not started, or running on from where it
        // stood (less the game-over menu's time), or stopped.
        EXPECT_EQ(ui->Run().timerActivated, running);
        if (running) {
            EXPECT_LT(ui->Run().timer, left);
            EXPECT_GT(ui->Run().timer, left - 10.0f);
        } else {
            EXPECT_FLOAT_EQ(ui->Run().timer, left);
        }
        host.Step(60);
        EXPECT_FALSE(manager->Run().gameLost);

        // Home, and the next case starts a fresh run.
        const int loads = Scene().LoadCount();
        manager->BackToHomeMenuYes();
        ASSERT_TRUE(host.StepUntil([&] { return Scene().LoadCount() != loads; }, 10));
        host.Step(2);
        Tap(Named("StartButton"));
        TakeNewScene();
        host.Step(30);
    }
}

TEST_F(SceneZeroEndTest, TheVideosMessageIsDrawnBelowAnOpenDialog) {
    StartWithAds();
    LoseHearts();
    ASSERT_TRUE(host.StepUntil([&] { return Shown("GameOverMenu"); }, 60));
    host.Step(5);
    ads.QueueShow(AdKind::Rewarded, ShowOutcome::ClosedEarly);
    Tap(Named("reviveButton"));
    engine::Text& message = *Named("RewardedAdInfoText").GetComponent<engine::Text>();
    ASSERT_TRUE(host.StepUntil([&] { return !message.text.empty(); }, 120));
    const std::string said = message.text;
    const engine::Rect where = message.Object().GetComponent<engine::RectTransform>()->ScreenRect();
    {
        // Over the level the message is there to read: white letters with a dark edge.
        const auto with = Render("");
        message.text.clear();
        const auto without = Render("");
        message.text = said;
        ASSERT_GT(MostDifferent(*with, *without, where), 150);
    }

    struct Case {
        const char* dialog;
        const char* button;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"backToHomeMenu", "HomeButton", [this] { manager->BackToHomeMenuNo(); }},
        {"helpMenu", "HelpButton", [this] { manager->OnHelpButtonDeselect(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        Tap(Named(c.button));
        ASSERT_TRUE(Shown(c.dialog));
        host.Step(40);  // the panel has popped open
        engine::GameObject& panel = *Named(c.dialog).FindChild("Panel");
        // Where the message lies on the panel, clear of its rounded rim (60 reference pixels).
        const engine::Rect panelRect = panel.GetComponent<engine::RectTransform>()->ScreenRect();
        const float rim = 64.0f * (panelRect.max.x - panelRect.min.x) /
                          panel.GetComponent<engine::RectTransform>()->size.x;
        const engine::Rect covered{{std::max(where.min.x, panelRect.min.x + rim),
                                    std::max(where.min.y, panelRect.min.y + rim)},
                                   {std::min(where.max.x, panelRect.max.x - rim),
                                    std::min(where.max.y, panelRect.max.y - rim)}};
        ASSERT_GT(covered.max.y - covered.min.y, 20.0f);
        const auto with = Render("");
        message.text.clear();
        const auto without = Render("");
        message.text = said;
        // Under the dialog's panel (nine tenths opaque) the message shows through faintly at most.
        EXPECT_LT(MostDifferent(*with, *without, covered), 40);
        c.close();
        ASSERT_FALSE(Shown(c.dialog));
    }
}

TEST_F(SceneZeroEndTest, TheReviveButtonWaitsForTheVideoThenBringsTheHeroBack) {
    ads.QueueLoad(AdKind::Rewarded, engine::LoadOutcome::Loaded, 3.0);
    StartWithAds();
    LoseHearts();
    ASSERT_TRUE(host.StepUntil([&] { return Shown("GameOverMenu"); }, 60));
    host.Step(20);
    EXPECT_EQ(GameOverSays("Title"), "Out of hearts");
    EXPECT_EQ(GameOverSays("ReviveInfo"), "");
    EXPECT_TRUE(Shown("slider"));
    EXPECT_EQ(NoThanksSays(), "No thanks");
    Picture("game-over-waiting-for-video.png");

    // Before the video has come a press does nothing: the run stays lost, the menu stays.
    EXPECT_FALSE(Named("reviveButton").GetComponent<engine::Button>()->interactable);
    Tap(Named("reviveButton"));
    EXPECT_TRUE(manager->Run().gameLost);
    EXPECT_TRUE(Shown("GameOverMenu"));
    EXPECT_FALSE(ads.FullScreenShowing());

    ASSERT_TRUE(host.StepUntil(
        [&] { return Named("reviveButton").GetComponent<engine::Button>()->interactable; }, 240));
    Picture("game-over.png");
    ads.QueueShow(AdKind::Rewarded, ShowOutcome::Completed);
    Tap(Named("reviveButton"));
    EXPECT_FALSE(manager->Run().gameLost);
    EXPECT_FALSE(Shown("GameOverMenu"));
    ASSERT_TRUE(host.StepUntil([&] { return Shown("ContinuMenu"); }, 10));
    host.Step(30);
    Picture("continue-menu.png");

    Tap(Named("ContinueButton"));
    EXPECT_FALSE(Shown("ContinuMenu"));
    ASSERT_TRUE(host.StepUntil([&] { return hero->Object().ActiveSelf(); }, 40));
    EXPECT_EQ(hero->Run().Life, 3);
    EXPECT_TRUE(Shown("Herzen_3"));
    EXPECT_EQ(audio.CountStarted("revive"), 1);

    // Lost again: from the menu's first frame it says the revive is spent, with nothing to press.
    host.Step(30);
    LoseHearts();
    ASSERT_TRUE(host.StepUntil([&] { return Shown("GameOverMenu"); }, 60));
    EXPECT_EQ(GameOverSays("Title"), "Out of hearts");
    EXPECT_EQ(GameOverSays("ReviveInfo"), "Your revive is used up for this run.");
    EXPECT_FALSE(Shown("reviveButton"));
    EXPECT_FALSE(Shown("slider"));
    EXPECT_EQ(NoThanksSays(), "");
    host.Step(20);
    Picture("game-over-second-loss.png");
    EXPECT_EQ(Scene().Logger().CountContaining("[error]"), 0);
}

TEST_F(SceneZeroEndTest, NoThanksAndTheVideosMessagesAndTheLevelUpScreen) {
    StartWithAds();
    LoseHearts();
    ASSERT_TRUE(host.StepUntil([&] { return Shown("GameOverMenu"); }, 60));
    ads.QueueShow(AdKind::Rewarded, ShowOutcome::FailToShow);
    host.Step(2);
    Tap(Named("reviveButton"));
    host.Step(3);
    EXPECT_EQ(Named("RewardedAdInfoText").GetComponent<engine::Text>()->text,
              "No Video available right now!");
    Picture("no-video-message.png");
    const int loads = Scene().LoadCount();
    ads.QueueLoad(AdKind::Rewarded, engine::LoadOutcome::NoFill);
    ASSERT_TRUE(host.StepUntil([&] { return Scene().LoadCount() != loads; }, 150));

    // The next scene life has no video: lost again, the menu offers no revive, and declined with
    // "No thanks" the run goes back at once.
    host.Step(2);
    Tap(Named("StartButton"));
    manager = game::GameManager::Of(Scene());
    hero = Scene().FindObjectOfType<game::Player>();
    host.Step(30);
    LoseHearts();
    ASSERT_TRUE(host.StepUntil([&] { return Shown("GameOverMenu"); }, 60));
    host.Step(20);
    EXPECT_FALSE(Shown("reviveButton"));
    EXPECT_FALSE(Shown("Offer"));
    EXPECT_FALSE(Named("Fill").GetComponent<engine::Image>()->Enabled());
    EXPECT_EQ(GameOverSays("Title"), "Out of hearts");
    EXPECT_EQ(GameOverSays("ReviveInfo"), "No video to watch right now, so no revive this time.");
    EXPECT_FALSE(Shown("slider")) << "no empty countdown track";
    EXPECT_EQ(NoThanksSays(), "OK");
    Picture("game-over-without-video.png");
    const int before = Scene().LoadCount();
    Tap(Named("NoThanksButton"));
    host.Step();
    EXPECT_EQ(Scene().LoadCount(), before + 1);

    // A won run at level 1: the screen of level 2 with the first tier's box.
    host.Step(2);
    Tap(Named("StartButton"));
    manager = game::GameManager::Of(Scene());
    ui = Scene().FindObjectOfType<game::UserInterface>();
    host.Step(30);
    manager->Run().gameWon = true;
    ui->LevelUpMenu->SetActive(true);
    host.Step(40);
    EXPECT_EQ(Named("NewLevel").GetComponent<engine::Text>()->text, "Level 2");
    EXPECT_TRUE(Shown("PrestigePreview1"));
    EXPECT_EQ(prefs.GetInt("currLevel"), 2);
    Picture("level-up.png");
    EXPECT_EQ(audio.CountStarted("level_up"), 1);
}

TEST_F(SceneZeroEndTest, ASeededRunIsLostToASpitRevivedThroughTheVideoAndThenWon) {
    StartWithAds(7);
    ASSERT_GT(terrain->enemyCount, 0);

    // Lose: walk up to the nearest enemy, sword not yet armed, and stay there until its spit
    // has taken the last heart.
    const bool lost = WalkUntil(
        [&]() -> std::optional<Vec2> {
            std::optional<Vec2> best;
            for (game::Enemy* enemy : LiveEnemies()) {
                const Vec2 at = enemy->Object().transform.Position().XY();
                if (!best || (at - HeroAt()).Length() < (*best - HeroAt()).Length()) {
                    best = at;
                }
            }
            return best;
        },
        [&] { return manager->Run().gameLost; }, 60 * 120);
    ASSERT_TRUE(lost) << "hearts left: " << hero->Run().Life;
    EXPECT_LE(hero->Run().Life, 0);
    EXPECT_FALSE(game::RunState::Of(Scene()).diedThroughTimer);
    const int loads = Scene().LoadCount();

    // Revive through the completed video, then continue.
    ASSERT_TRUE(host.StepUntil([&] { return Shown("GameOverMenu"); }, 60));
    host.Step(5);
    ads.QueueShow(AdKind::Rewarded, ShowOutcome::Completed);
    Tap(Named("reviveButton"));
    ASSERT_TRUE(host.StepUntil([&] { return Shown("ContinuMenu"); }, 10));
    Tap(Named("ContinueButton"));
    ASSERT_TRUE(host.StepUntil([&] { return hero->Object().ActiveSelf(); }, 40));
    EXPECT_EQ(hero->Run().Life, 3);
    EXPECT_TRUE(game::RunState::Of(Scene()).playerRevived);

    // Win: every glass, every enemy, the bone to the dog.
    const bool collected = WalkUntil([&] { return NearestGlass(); },
                                     [&] { return hero->allRainbowGlassesCollected; }, 60 * 120);
    ASSERT_TRUE(collected) << "glasses left: " << Glasses().size();
    const bool struck = WalkUntil([&] { return NearestStrikeSpot(); },
                                  [&] { return hero->allEnemysKilled; }, 60 * 100);
    ASSERT_TRUE(struck) << "enemies left: " << LiveEnemies().size();
    host.Step(2);
    const bool carried = WalkUntil(
        [&]() -> std::optional<Vec2> {
            if (game::OnPlayerCollectingBone* bone = Bone()) {
                return bone->Object().transform.Position().XY();
            }
            return std::nullopt;
        },
        [&] { return hero->boneCollected; }, 60 * 60);
    ASSERT_TRUE(carried);
    const bool fed =
        WalkUntil([&]() -> std::optional<Vec2> { return dog->Object().transform.Position().XY(); },
                  [&] { return manager->Run().gameWon; }, 60 * 60);
    ASSERT_TRUE(fed);
    EXPECT_EQ(Scene().LoadCount(), loads) << "the run went on in the same scene life";

    // The level-up screen stores level 2 and 4 s later the start menu is back.
    ASSERT_TRUE(host.StepUntil([&] { return Shown("LevelUpMenu"); }, 40));
    host.Step(2);
    EXPECT_EQ(prefs.GetInt("currLevel"), 2);
    ASSERT_TRUE(host.StepUntil([&] { return Scene().LoadCount() != loads; }, 60 * 5));
    host.Step(2);
    EXPECT_TRUE(Shown("StartMenu"));
}

}  // namespace
