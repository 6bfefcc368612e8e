// Touches that begin on the interface in the real scene 0 belong to it: the start tap, a press
// on the help button dragged away, and a drag under the home dialog never walk the hero nor
// draw the floating stick.
#include "support/SceneZeroFixture.h"

#include "engine/ui/Image.h"
#include "game/actors/Player.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/ui/UserInterface.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;

class SceneZeroWidgetTouchTest : public scene_test::SceneZeroFixture {
protected:
    game::Player* hero = nullptr;
    game::Joystick* stick = nullptr;

    void SetUp() override {
        Load();
        host.Step(2);
        hero = Scene().FindObjectOfType<game::Player>();
        stick = Scene().FindObjectOfType<game::Joystick>();
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(stick, nullptr);
    }
    Vec3 HeroAt() const { return hero->Object().transform.Position(); }
    bool StickShown() const { return stick->outerCircle->GetComponent<engine::Image>()->Enabled(); }
    // Presses at from, drags 400 pixels to the right over 20 frames and holds there 20 more.
    void Drag(Vec2 from) {
        host.Step(1, [&] { host.Script().Press(from); });
        for (int i = 1; i <= 20; ++i) {
            host.Step(1, [&] {
                host.Script().MoveTo({from.x + 20.0f * static_cast<float>(i), from.y});
            });
        }
        host.Step(20);
    }
};

TEST_F(SceneZeroWidgetTouchTest, TheStartTapDoesNotWalkTheHeroTowardTheButton) {
    const Vec3 before = HeroAt();
    Tap(Named("StartButton"));
    ASSERT_TRUE(game::GameManager::Of(Scene())->Run().gameStarted);
    host.Step(5);
    EXPECT_NEAR((HeroAt() - before).Length(), 0.0f, 1e-4f);
    EXPECT_FALSE(hero->isMoving);
    EXPECT_FALSE(StickShown());
}

TEST_F(SceneZeroWidgetTouchTest, APressOnTheHelpButtonDraggedAwayNeverSteers) {
    Tap(Named("StartButton"));
    host.Step(30);  // the buttons have popped in
    auto* ui = Scene().FindObjectOfType<game::UserInterface>();
    const Vec3 before = HeroAt();
    Drag(CentreOf(*ui->HelpButton));
    EXPECT_NEAR((HeroAt() - before).Length(), 0.0f, 1e-4f);
    EXPECT_FALSE(hero->isMoving);
    EXPECT_FALSE(StickShown());
    host.Step(1, [&] { host.Script().Release(); });
    host.Step(2);

    // A finger that begins on the meadow still steers, so the rule is not a blanket one.
    Drag({540.0f, 760.0f});
    EXPECT_TRUE(StickShown());
    EXPECT_GT((HeroAt() - before).Length(), 0.1f);
    host.Step(1, [&] { host.Script().Release(); });
}

TEST_F(SceneZeroWidgetTouchTest, ADragUnderTheHomeDialogDrawsNoStick) {
    Tap(Named("StartButton"));
    host.Step(30);
    auto* ui = Scene().FindObjectOfType<game::UserInterface>();
    Tap(*ui->HomeButton);
    ASSERT_TRUE(game::GameManager::Of(Scene())->backToHomeMenu->ActiveSelf());
    Drag({200.0f, 400.0f});  // beside the dialog's panel
    EXPECT_FALSE(StickShown());
    EXPECT_FALSE(hero->isMoving);
    host.Step(1, [&] { host.Script().Release(); });
    Tap(Named("NoButton"));
    host.Step(2);
    EXPECT_FALSE(StickShown());
    EXPECT_FALSE(hero->isMoving);
}

}  // namespace
