// Menus played with the keys in the real scene 0: Tab and the arrows move the focus ring between
// the buttons a tap could reach, Enter presses, a touch hides the ring, and during a run the
// arrows steer instead.
#include "support/SceneZeroFixture.h"

#include "engine/render/Pixel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "game/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Key;

// Drives the start menu and the home dialog by scripted key presses and checks which widget holds
// the focus. Each test loads the scene afresh, sends input through the host one frame at a time,
// and then asks the navigation system for its ring, focus and candidate list. Focus is compared by
// the address of the widget's game object, so staying put can be told from moving to another
// button. Where the starting button matters, the focus is set directly instead of relying on where
// the first Tab lands.
class SceneZeroKeyNavigationTest : public scene_test::SceneZeroFixture {
protected:
    void SetUp() override {
        Load();
        host.Step(2);
    }
    engine::KeyNavigation& Keys() { return Scene().System<engine::KeyNavigation>(); }
    void Press(Key key) {
        host.Step(1, [&] { host.Script().Tap(key); });
    }
    // Null when nothing has the focus, so a test checks for null before it dereferences the
    // result; comparing it with another pointer needs no such check.
    const engine::GameObject* InRing() {
        const engine::Selectable* widget = Keys().Focused();
        return widget != nullptr ? &widget->Object() : nullptr;
    }
    bool Candidate(const std::string& name) {
        const auto list = Keys().Candidates();
        return std::any_of(list.begin(), list.end(), [&](const engine::Selectable* widget) {
            return widget->Object().name == name;
        });
    }
};

TEST_F(SceneZeroKeyNavigationTest, TabShowsTheRingThenWalksEveryButtonOfTheStartMenuInTurn) {
    EXPECT_FALSE(Keys().RingShown());
    Press(Key::Tab);
    ASSERT_TRUE(Keys().RingShown()) << "the first key shows where the ring is";
    const engine::GameObject* first = InRing();
    ASSERT_NE(first, nullptr);

    const std::size_t count = Keys().Candidates().size();
    ASSERT_GE(count, 5u) << "start, level field, its two buttons, settings, sound, music";
    std::vector<const engine::GameObject*> seen{first};
    // The first Tab already put the ring on the first button, so count - 1 presses visit the rest:
    // with 7 candidates, 6 more Tabs give 7 entries.
    for (std::size_t i = 1; i < count; ++i) {
        Press(Key::Tab);
        seen.push_back(InRing());
    }
    // std::unique only drops neighbouring duplicates, so the pointers are sorted first to bring
    // any repeat side by side.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "each button once";
    Press(Key::Tab);
    EXPECT_EQ(InRing(), first) << "round again";
    host.Step(1, [&] {
        host.Script().KeyDown(Key::LeftShift);
        host.Script().Tap(Key::Tab);
    });
    // Shift is let go in a frame of its own, after the Tab has been handled with it held.
    host.Step(1, [&] { host.Script().KeyUp(Key::LeftShift); });
    EXPECT_NE(InRing(), first) << "Shift+Tab goes back";
}

TEST_F(SceneZeroKeyNavigationTest, ArrowsMoveTowardTheirSideAndEnterPressesStart) {
    engine::GameObject& start = Named("StartButton");
    Keys().SetFocus(start.GetComponent<engine::Button>());
    Press(Key::Down);
    ASSERT_NE(InRing(), nullptr);
    EXPECT_LT(CentreOf(*InRing()).y, CentreOf(start).y) << "below the start button";
    Press(Key::Up);
    EXPECT_EQ(InRing(), &start);
    Press(Key::Up);
    EXPECT_EQ(InRing(), &start) << "nothing to press above it: the ring stays";

    Press(Key::Return);
    host.Step(1);
    EXPECT_TRUE(game::GameManager::Of(Scene())->Run().gameStarted);
}

TEST_F(SceneZeroKeyNavigationTest, TheLevelFieldIsTypedIntoByKeysAndATooLargeLevelSaysSoInIt) {
    auto* field = Named("levelSetter").GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr);
    Keys().SetFocus(field);
    Press(Key::Return);  // opens the field, and does not submit it yet
    ASSERT_TRUE(field->IsFocused());
    host.Step(1, [&] { host.Script().Type("99999999999"); });
    EXPECT_EQ(field->text, "99999999999");
    // Counted after the typing, so that the comparison covers just the Return that submits the
    // field.
    const int loads = Scene().LoadCount();
    Press(Key::Return);
    host.Step(1);
    EXPECT_EQ(Scene().LoadCount(), loads) << "nothing stored, nothing reloaded";
    EXPECT_EQ(field->text, "");
    ASSERT_NE(field->placeholder.Get(), nullptr);
    EXPECT_EQ(field->placeholder.Get()->text, "Too large");
    EXPECT_EQ(Scene().Logger().CountContaining("is too large for a level"), 1);
}

TEST_F(SceneZeroKeyNavigationTest, ATouchHidesTheRingAndTheNextKeyBringsItBackInPlace) {
    Press(Key::Tab);
    // The second Tab moves the ring off its starting button, so coming back in place can't be
    // confused with starting over.
    Press(Key::Tab);
    const engine::GameObject* before = InRing();
    host.Step(1, [&] { host.Script().Press({540.0f, 1500.0f}); });
    host.Step(1, [&] { host.Script().Release(); });
    EXPECT_FALSE(Keys().RingShown());
    Press(Key::Tab);
    EXPECT_TRUE(Keys().RingShown());
    EXPECT_EQ(InRing(), before) << "shown again, not moved";
}

TEST_F(SceneZeroKeyNavigationTest, InARunArrowsSteerWhileAnOpenDialogTakesThemAndItsButtonsOnly) {
    Tap(Named("StartButton"));
    host.Step(30);
    ASSERT_TRUE(game::GameManager::Of(Scene())->Run().gameStarted);
    host.Step(1);
    EXPECT_FALSE(Keys().arrowsMove) << "the arrows walk the hero";

    Press(Key::Escape);  // the home dialog
    host.Step(30);
    ASSERT_TRUE(game::GameManager::Of(Scene())->backToHomeMenu->ActiveSelf());
    EXPECT_TRUE(Keys().arrowsMove);
    EXPECT_TRUE(Candidate("YesButton"));
    EXPECT_TRUE(Candidate("NoButton"));
    auto* ui = Scene().FindObjectOfType<game::UserInterface>();
    EXPECT_FALSE(Candidate(ui->HelpButton->name)) << "under the dialog's backdrop";

    Keys().SetFocus(Named("YesButton").GetComponent<engine::Button>());
    Press(Key::Right);
    EXPECT_EQ(InRing(), &Named("NoButton"));
    Press(Key::Space);
    host.Step(30);
    EXPECT_FALSE(game::GameManager::Of(Scene())->backToHomeMenu->ActiveSelf());
    EXPECT_TRUE(game::GameManager::Of(Scene())->Run().gameStarted) << "no: the run goes on";
}

// Escape is a key too: after it opens the home dialog the ring stands on the dialog's safe answer,
// so the next Enter answers rather than only showing where the ring is.
TEST_F(SceneZeroKeyNavigationTest, AfterEscapeOpensTheHomeDialogEnterAnswersNo) {
    Tap(Named("StartButton"));  // by touch: no ring
    host.Step(30);
    ASSERT_TRUE(game::GameManager::Of(Scene())->Run().gameStarted);
    ASSERT_FALSE(Keys().RingShown());

    Press(Key::Escape);
    host.Step(30);
    ASSERT_TRUE(game::GameManager::Of(Scene())->backToHomeMenu->ActiveSelf());
    EXPECT_TRUE(Keys().RingShown());
    EXPECT_EQ(InRing(), &Named("NoButton")) << "the safe answer, not the first in reading order";
    Press(Key::Return);
    host.Step(30);
    EXPECT_FALSE(game::GameManager::Of(Scene())->backToHomeMenu->ActiveSelf()) << "Enter answered";
    EXPECT_TRUE(game::GameManager::Of(Scene())->Run().gameStarted) << "no: the run goes on";
}

// When the screen under the ring goes, the ring goes where a player expects it, still shown, so
// the next Enter presses what it shows.
TEST_F(SceneZeroKeyNavigationTest, TheRingFollowsTheScreensAndEnterAlwaysPressesWhatItShows) {
    // A panel closed by Escape gives the ring back to the button that opened it.
    engine::GameObject& settings = Named("SettingsButton");
    Keys().SetFocus(settings.GetComponent<engine::Button>());
    Press(Key::Return);
    host.Step(10);
    engine::GameObject& panel = Named("settingsMenu");
    ASSERT_TRUE(panel.ActiveSelf());
    Press(Key::Tab);
    ASSERT_NE(InRing(), nullptr);
    EXPECT_TRUE(InRing()->ActiveInHierarchy());
    EXPECT_NE(InRing(), &settings) << "the ring went into the panel";
    Press(Key::Escape);
    host.Step(1);
    ASSERT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(Keys().RingShown());
    EXPECT_EQ(InRing(), &settings);
    Press(Key::Return);
    host.Step(1);
    EXPECT_TRUE(panel.ActiveSelf()) << "the first Enter after Escape presses";
    Press(Key::Escape);
    host.Step(1);

    // A button that gives way to its twin in the same place hands it the ring.
    engine::GameObject& soundOn = Named("SoundOnButton");
    Keys().SetFocus(soundOn.GetComponent<engine::Button>());
    Press(Key::Return);
    host.Step(1);
    ASSERT_FALSE(soundOn.ActiveSelf());
    EXPECT_EQ(InRing(), &Named("SoundOffButton"));
    Press(Key::Return);
    host.Step(1);
    EXPECT_TRUE(soundOn.ActiveSelf()) << "pressed back on at once";
    EXPECT_EQ(InRing(), &soundOn);

    // The reset's question opened by keys: Enter answers no; yes is one key away.
    prefs.SetInt("currLevel", 9);
    engine::GameObject& reset = Named("ResetLevelButton");
    Keys().SetFocus(reset.GetComponent<engine::Button>());
    Press(Key::Return);
    host.Step(20);
    ASSERT_TRUE(Named("resetLevelMenu").ActiveSelf());
    EXPECT_EQ(InRing(), &Named("ResetNoButton"));
    Press(Key::Return);
    host.Step(1);
    EXPECT_FALSE(Named("resetLevelMenu").ActiveSelf());
    EXPECT_EQ(prefs.GetInt("currLevel"), 9);
    EXPECT_EQ(InRing(), &reset);
    Press(Key::Return);
    host.Step(20);
    Press(Key::Left);
    EXPECT_EQ(InRing(), &Named("ResetYesButton"));
    Press(Key::Return);
    host.Step(2);
    EXPECT_EQ(prefs.GetInt("currLevel"), 1);
}

// A screen played by touch has no ring: there the first key only shows where it is.
TEST_F(SceneZeroKeyNavigationTest, OverAQuestionOpenedByTouchTheFirstEnterOnlyShowsTheRing) {
    prefs.SetInt("currLevel", 9);
    Tap(Named("ResetLevelButton"));
    host.Step(20);
    ASSERT_TRUE(Named("resetLevelMenu").ActiveSelf());
    EXPECT_FALSE(Keys().RingShown());
    Press(Key::Return);
    EXPECT_TRUE(Keys().RingShown());
    EXPECT_EQ(InRing(), &Named("ResetNoButton"));
    EXPECT_TRUE(Named("resetLevelMenu").ActiveSelf()) << "shown, not pressed";
    EXPECT_EQ(prefs.GetInt("currLevel"), 9);
}

// The ring is drawn inside the widget it marks, so it never covers the words beside the widget
// however tight the layout of a narrow window.
TEST_F(SceneZeroKeyNavigationTest, TheRingStaysInsideItsButtonOnANarrowWindow) {
    host.GetScreen().width = 450;
    host.GetScreen().height = 1000;
    Named("StartMenu").SetActive(false);
    Named("InGameMenu").SetActive(true);
    Named("ContinuMenu").SetActive(true);
    host.Step(30);  // the panel has popped open
    engine::GameObject& button = Named("ContinueButton");
    Keys().SetFocus(button.GetComponent<engine::Button>());
    ASSERT_TRUE(Keys().RingShown());
    const auto with = Render("");
    Keys().SetFocus(nullptr);
    const auto without = Render("");

    // Rows from the top in the picture, from the bottom on the screen.
    const engine::Rect area = button.GetComponent<engine::RectTransform>()->ScreenRect();
    const int height = with->Height();
    int changed = 0;
    int outside = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < with->Width(); ++x) {
            const engine::Pixel p = with->PixelAt(x, y);
            const engine::Pixel q = without->PixelAt(x, y);
            if (p.r == q.r && p.g == q.g && p.b == q.b) {
                continue;
            }
            ++changed;
            const float sx = static_cast<float>(x) + 0.5f;
            const float sy = static_cast<float>(height - y) - 0.5f;
            if (sx < area.min.x || sx > area.max.x || sy < area.min.y || sy > area.max.y) {
                ++outside;
            }
        }
    }
    EXPECT_GT(changed, 200) << "the ring is drawn";
    EXPECT_EQ(outside, 0) << "pixels of the ring outside its button";
}

}  // namespace
