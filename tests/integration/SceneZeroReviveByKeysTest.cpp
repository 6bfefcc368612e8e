// A lost run revived with the keyboard alone in the real scene 0 on the house advertising service:
// the focus ring walks the game-over menu to the revive button, the rewarded card takes the ring
// once its button shows, a key collects the reward, and the continue menu brings the hero back.
// Keys go down and up in separate frames, as a real keyboard delivers them.
#include "support/RunFixture.h"

#include "engine/input/Key.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameOver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Key;

class SceneZeroReviveByKeysTest : public scene_test::RunFixture {
protected:
    engine::KeyNavigation& Keys() { return Scene().System<engine::KeyNavigation>(); }
    bool Shown(const std::string& name) { return Named(name).ActiveInHierarchy(); }

    // One key press: down in one frame, up in the next.
    void Press(Key key) {
        host.Step(1, [&] { host.Script().KeyDown(key); });
        host.Step(1, [&] { host.Script().KeyUp(key); });
    }
    // Tabs until the ring is on the widget of that name; false when a whole round never got there.
    bool TabTo(const std::string& name) {
        for (int i = 0; i < 12; ++i) {
            const engine::Selectable* focused = Keys().Focused();
            if (Keys().RingShown() && focused != nullptr && focused->Object().name == name) {
                return true;
            }
            Press(Key::Tab);
        }
        return false;
    }
    // The ring is drawn around the card's button.
    bool RingOnCardButton() {
        const auto button = ads.CloseButtonRect();
        if (!button || !Keys().RingShown()) {
            return false;
        }
        const engine::Rect ring = Keys().RingRect();
        return ring.min.x == button->min.x && ring.min.y == button->min.y &&
               ring.max.x == button->max.x && ring.max.y == button->max.y;
    }
};

TEST_F(SceneZeroReviveByKeysTest, FromGameOverThroughTheRewardedCardToContinuingWithKeysOnly) {
    UseAds();
    StartRun();
    // The last heart goes as a spit takes it.
    hero->Run().Life = 0;
    hero->Object().SetActive(false);
    manager->Run().gameLost = true;
    ASSERT_TRUE(host.StepUntil([&] { return Shown("GameOverMenu"); }, 60));
    ASSERT_TRUE(host.StepUntil(
        [&] { return Named("reviveButton").GetComponent<engine::Button>()->interactable; }, 60));

    ASSERT_TRUE(TabTo("reviveButton"));
    Press(Key::Return);
    ASSERT_TRUE(host.StepUntil([&] { return ads.FullScreenShowing(); }, 10));
    host.Step();
    EXPECT_TRUE(RingOnCardButton()) << "the card's button takes the ring as soon as it shows";
    EXPECT_EQ(ads.ButtonText(), "Close");

    // Watched to the end: the button turns into Collect and still holds the ring.
    ASSERT_TRUE(
        host.StepUntil([&] { return ads.ButtonText() == "Collect"; },
                       60 * static_cast<int>(engine::LocalAdService::kRewardAfterSeconds) + 30));
    host.Step();
    EXPECT_TRUE(RingOnCardButton());
    Press(Key::Return);
    host.Step(2);
    EXPECT_FALSE(ads.FullScreenShowing()) << "Enter collects the reward";
    ASSERT_TRUE(host.StepUntil([&] { return Shown("ContinuMenu"); }, 10));
    EXPECT_FALSE(Scene().FindObjectOfType<game::GameManager>()->backToHomeMenu->ActiveSelf())
        << "the key that closed the card went no further";

    ASSERT_TRUE(TabTo("ContinueButton"));
    Press(Key::Return);
    ASSERT_TRUE(host.StepUntil([&] { return hero->Object().ActiveSelf(); }, 60));
    EXPECT_EQ(hero->Run().Life, 3);
    EXPECT_TRUE(Shown("Herzen_1"));
    EXPECT_TRUE(Shown("Herzen_2"));
    EXPECT_TRUE(Shown("Herzen_3"));
    EXPECT_FALSE(manager->Run().gameLost);
    EXPECT_EQ(audio.CountStarted("revive"), 1);
    EXPECT_EQ(Scene().Logger().CountContaining("[error]"), 0);
}

}  // namespace
