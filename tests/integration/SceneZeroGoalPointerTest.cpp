// The arrow toward the next goal in the real scene 0: gone while a goal of the task is in view,
// and never on the buttons and panels of the in-game display.
#include "support/RunFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// The widgets along the screen's edges that the arrow keeps off (those shown count).
const char* const kHudWidgets[] = {"LifeBar", "RainbowglasTask", "EnemyKillTask", "DogFeedTask",
                                   "Timer",   "HomeButton",      "HelpButton"};

enum class Task { kGlasses, kEnemies };

class GoalPointerFixture : public scene_test::RunFixture {
protected:
    engine::GameObject& Pointer() { return Named("GoalPointer"); }
    engine::Camera& Camera() { return *engine::Camera::Main(Scene()); }
    Vec2 WorldAt(Vec2 screen) { return Camera().ScreenToWorld({screen, 0.0f}).XY(); }
    Vec2 ScreenOf(const engine::GameObject& object) {
        return Camera().WorldToScreen(object.transform.Position()).XY();
    }

    // Starts a run at level and, for the enemy task, takes the glasses' reward and waits until
    // the countdown shows, so every panel of that task stands at its place.
    void StartTask(Task task, int level) {
        prefs.SetInt("currLevel", level);
        StartRun();
        if (task == Task::kEnemies) {
            game::OnPlayerEntry::ArmHero(*hero, {});
            ASSERT_TRUE(host.StepUntil([&] { return ui->Run().timerActivated; }, 300));
            host.Step(30);
        }
    }
    // The objects that are the goals of the task.
    std::vector<engine::GameObject*> Goals(Task task) {
        std::vector<engine::GameObject*> goals;
        if (task == Task::kGlasses) {
            for (game::OnPlayerEntry* glass : Glasses()) {
                goals.push_back(&glass->Object());
            }
        } else {
            for (game::Enemy* enemy : LiveEnemies()) {
                goals.push_back(&enemy->Object());
            }
        }
        return goals;
    }
    // Puts a goal (its foot point) at a screen point for the next frame. A walking enemy's body
    // would go on from the step it asked for last, so that step is replaced.
    void PlaceGoalAt(engine::GameObject& goal, Vec2 screen) {
        const Vec2 at = WorldAt(screen);
        Place(goal, at);
        if (auto* body = goal.GetComponent<engine::RigidBody2D>()) {
            body->MovePosition(at);
        }
    }

    // The drawn rectangles of the display's widgets shown now, at their settled size.
    std::vector<std::pair<std::string, engine::Rect>> HudRects() {
        std::vector<std::pair<std::string, engine::Rect>> rects;
        for (const char* name : kHudWidgets) {
            engine::GameObject& widget = Named(name);
            if (widget.ActiveInHierarchy() && widget.transform.localScale.x > 0.5f) {
                rects.emplace_back(name,
                                   widget.GetComponent<engine::RectTransform>()->ScreenRect());
            }
        }
        return rects;
    }
    // The arrow's box: its picture turns within it.
    engine::Rect PointerBox() {
        const auto* rect = Pointer().GetComponent<engine::RectTransform>();
        const Vec2 at = rect->ScreenPosition().XY();
        const engine::Vec3 scale = Pointer().transform.Scale();
        const float half = 0.5f * std::max(rect->size.x * scale.x, rect->size.y * scale.y);
        return {at - Vec2{half, half}, at + Vec2{half, half}};
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
    bool UnderHud(Vec2 screen) {
        const auto rects = HudRects();
        return std::any_of(rects.begin(), rects.end(),
                           [&](const auto& named) { return named.second.Contains(screen); });
    }
};

// ---- A goal in view hides the arrow ----------------------------------------------------------

struct ViewCase {
    const char* name;
    Task task;
    Vec2 screen;        // where the task's one goal stands; the screen is 1080 × 1920
    const char* under;  // or: under the centre of this widget
    bool pointer;

    friend void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }
};

class GoalPointerViewTest : public GoalPointerFixture,
                            public ::testing::WithParamInterface<ViewCase> {};

TEST_P(GoalPointerViewTest, TheArrowShowsOnlyForAGoalOutOfView) {
    const ViewCase& c = GetParam();
    StartTask(c.task, 1);
    std::vector<engine::GameObject*> goals = Goals(c.task);
    ASSERT_EQ(goals.size(), 1u);
    const Vec2 screen = c.under != nullptr ? CentreOf(Named(c.under)) : c.screen;
    PlaceGoalAt(*goals[0], screen);
    host.Step();
    const Vec2 at = ScreenOf(*goals[0]);
    ASSERT_LT((at - screen).Length(), 15.0f) << "the goal stays where it was put";
    EXPECT_EQ(Pointer().ActiveSelf(), c.pointer);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, GoalPointerViewTest,
    ::testing::Values(
        ViewCase{"GlassInTheOpen", Task::kGlasses, {540.0f, 400.0f}, nullptr, false},
        ViewCase{"GlassAtTheRightEdge", Task::kGlasses, {1050.0f, 800.0f}, nullptr, false},
        ViewCase{"GlassAtTheBottomEdge", Task::kGlasses, {300.0f, 30.0f}, nullptr, false},
        ViewCase{"GlassBeyondTheRightEdge", Task::kGlasses, {1140.0f, 800.0f}, nullptr, true},
        ViewCase{"GlassUnderTheHomeButton", Task::kGlasses, {}, "HomeButton", true},
        ViewCase{"EnemyInTheOpen", Task::kEnemies, {700.0f, 500.0f}, nullptr, false},
        ViewCase{"EnemyAtTheLeftEdge", Task::kEnemies, {35.0f, 700.0f}, nullptr, false},
        ViewCase{"EnemyAtTheBottomEdge", Task::kEnemies, {800.0f, 35.0f}, nullptr, false},
        ViewCase{"EnemyBeyondTheLeftEdge", Task::kEnemies, {-80.0f, 700.0f}, nullptr, true},
        ViewCase{"EnemyBelowTheBottomEdge", Task::kEnemies, {800.0f, -80.0f}, nullptr, true},
        ViewCase{"EnemyUnderTheHelpButton", Task::kEnemies, {}, "HelpButton", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct ManyCase {
    const char* name;
    Task task;
    int level;  // one with three goals of the task

    friend void PrintTo(const ManyCase& c, std::ostream* os) { *os << c.name; }
};

class GoalPointerManyTest : public GoalPointerFixture,
                            public ::testing::WithParamInterface<ManyCase> {};

// The nearest goal off screen does not bring the arrow back while a farther one is in view.
TEST_P(GoalPointerManyTest, OneGoalInViewIsEnough) {
    const ManyCase& c = GetParam();
    StartTask(c.task, c.level);
    std::vector<engine::GameObject*> goals = Goals(c.task);
    ASSERT_EQ(goals.size(), 3u);
    const Vec2 centre{540.0f, 960.0f};
    const Vec2 inView{540.0f, 150.0f};     // 810 pixels from the centre
    const Vec2 nearer{1140.0f, 960.0f};    // 600 pixels
    const Vec2 farAway{-3000.0f, 960.0f};  // off screen, far
    PlaceGoalAt(*goals[0], inView);
    PlaceGoalAt(*goals[1], nearer);
    PlaceGoalAt(*goals[2], farAway);
    host.Step();
    ASSERT_LT((ScreenOf(*goals[1]) - centre).Length(), (ScreenOf(*goals[0]) - centre).Length());
    EXPECT_FALSE(Pointer().ActiveSelf()) << "a goal stands in view";

    // Gone from view, the arrow points at the nearest.
    PlaceGoalAt(*goals[0], {540.0f, -400.0f});
    host.Step();
    ASSERT_TRUE(Pointer().ActiveSelf());
    EXPECT_NEAR(Pointer().transform.localRotationZ, 0.0f, 3.0f) << "toward the one on the right";
}

INSTANTIATE_TEST_SUITE_P(Tasks, GoalPointerManyTest,
                         ::testing::Values(ManyCase{"Glasses", Task::kGlasses, 3},
                                           ManyCase{"Enemies", Task::kEnemies, 10}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GoalPointerFixture, AnEnemyFleeingInViewKeepsTheArrowAway) {
    StartTask(Task::kEnemies, 1);
    std::vector<engine::GameObject*> goals = Goals(Task::kEnemies);
    ASSERT_EQ(goals.size(), 1u);
    game::Enemy& enemy = *goals[0]->GetComponent<game::Enemy>();
    ASSERT_TRUE(enemy.changedIntoFleeingMode);
    // Close by the hero, so that it runs from it, toward the screen's edge and past it.
    for (game::FieldInfo* field : FreeFieldsNearHero()) {
        if (std::abs(field->heightIndex - hero->currFieldOfPlayer->heightIndex) >= 2) {
            Place(*goals[0], field->fieldWorldPos);
            break;
        }
    }
    int inView = 0;
    for (int frame = 0; frame < 240; ++frame) {
        host.Step();
        const Vec2 at = ScreenOf(*goals[0]);
        const bool seen =
            at.x >= 0.0f && at.x <= 1080.0f && at.y >= 0.0f && at.y <= 1920.0f && !UnderHud(at);
        inView += seen ? 1 : 0;
        if (seen) {
            ASSERT_FALSE(Pointer().ActiveSelf())
                << "frame " << frame << ", enemy at " << at.x << ", " << at.y;
        }
    }
    EXPECT_GT(inView, 0);
}

// ---- The arrow keeps off the display's widgets -----------------------------------------------

struct ClearCase {
    const char* name;
    Task task;
    const char* toward;  // a widget the goal lies beyond, or none
    Vec2 direction;      // else: the goal's direction from the screen's centre
    bool open;           // nothing stands in the arrow's way at the edge

    friend void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }
};

class GoalPointerClearTest : public GoalPointerFixture,
                             public ::testing::WithParamInterface<ClearCase> {};

TEST_P(GoalPointerClearTest, TheArrowCoversNoButtonOrPanel) {
    const ClearCase& c = GetParam();
    StartTask(c.task, 1);
    std::vector<engine::GameObject*> goals = Goals(c.task);
    ASSERT_EQ(goals.size(), 1u);
    const Vec2 centre{540.0f, 960.0f};
    Vec2 direction = c.direction;
    if (c.toward != nullptr) {
        direction =
            Named(c.toward).GetComponent<engine::RectTransform>()->ScreenRect().Centre() - centre;
    }
    // Well beyond the screen's edge along that line.
    const Vec2 goal = centre + direction * (1500.0f / direction.Length());
    PlaceGoalAt(*goals[0], goal);
    host.Step();
    ASSERT_TRUE(Pointer().ActiveSelf());
    const Vec2 toGoal = ScreenOf(*goals[0]) - centre;
    const engine::Rect box = PointerBox();
    for (const auto& [name, rect] : HudRects()) {
        EXPECT_FALSE(Overlap(box, rect)) << "the arrow covers " << name;
    }
    // Still on the line toward the goal, turned along it, and on the screen.
    const Vec2 placed = box.Centre() - centre;
    EXPECT_NEAR(std::atan2(placed.y, placed.x), std::atan2(toGoal.y, toGoal.x), 0.01f);
    EXPECT_NEAR(Pointer().transform.localRotationZ,
                std::atan2(toGoal.y, toGoal.x) * 180.0f / 3.14159265f, 0.5f);
    EXPECT_GE(box.min.x, 0.0f);
    EXPECT_LE(box.max.x, 1080.0f);
    EXPECT_GE(box.min.y, 0.0f);
    EXPECT_LE(box.max.y, 1920.0f);
    // Where nothing is in the way it stays out at the edge.
    if (c.open) {
        EXPECT_TRUE(std::abs(placed.x) > 400.0f || std::abs(placed.y) > 820.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directions, GoalPointerClearTest,
    ::testing::Values(
        ClearCase{"GlassBeyondHome", Task::kGlasses, "HomeButton", {}, false},
        ClearCase{"GlassBeyondHelp", Task::kGlasses, "HelpButton", {}, false},
        ClearCase{"GlassBeyondLifeBar", Task::kGlasses, "LifeBar", {}, false},
        ClearCase{"GlassBeyondTaskPanel", Task::kGlasses, "RainbowglasTask", {}, false},
        ClearCase{"GlassToTheRight", Task::kGlasses, nullptr, {1.0f, 0.1f}, true},
        ClearCase{"GlassDownAndLeft", Task::kGlasses, nullptr, {-1.0f, -1.0f}, true},
        ClearCase{"GlassDown", Task::kGlasses, nullptr, {0.1f, -1.0f}, true},
        ClearCase{"EnemyBeyondHome", Task::kEnemies, "HomeButton", {}, false},
        ClearCase{"EnemyBeyondHelp", Task::kEnemies, "HelpButton", {}, false},
        ClearCase{"EnemyBeyondTimer", Task::kEnemies, "Timer", {}, false},
        ClearCase{"EnemyStraightUp", Task::kEnemies, nullptr, {0.0f, 1.0f}, false},
        ClearCase{"EnemyUpAndLeft", Task::kEnemies, nullptr, {-540.0f, 960.0f}, false},
        ClearCase{"EnemyToTheLeft", Task::kEnemies, nullptr, {-1.0f, 0.2f}, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
