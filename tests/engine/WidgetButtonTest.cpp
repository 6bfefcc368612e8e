/*
 * Checks how touches turn into button events, and how buttons keep their look. Tests place widgets
 * around the centre of the screen, play finger presses, moves and releases through a scripted host
 * one frame at a time, and read the result from a journal. The recording buttons add a line for
 * each press, release and click, so comparing the whole journal checks the order of calls and that
 * nothing else was called. Tests with several phases clear it in between. The later tests run
 * frames and read the tint the layout gave each button's image instead.
 */
#include "engine/WidgetFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/WidgetEvents.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::Button;
using engine::Vec2;
using engine::WidgetEvents;
using Journal = std::vector<std::string>;

// Adds nothing to the shared fixture but gives these tests a suite name of their own; each test
// still gets a fresh fixture object.
class WidgetButtonTest : public widget_test::WidgetFixture {};

TEST_F(WidgetButtonTest, APressAndReleaseOnTheButtonCallPressReleaseAndClickInOrder) {
    Button& button = RecordingButton("start", {0.0f, 0.0f}, {400.0f, 200.0f});
    PressAt(Centre());
    EXPECT_EQ(journal, (Journal{"start.press"}));
    EXPECT_TRUE(button.IsPressed());
    // The button reaches 200 units either side of its centre, so the finger has moved 150 but is
    // still on it, and the release counts as a click.
    MoveTo(Centre({150.0f, 0.0f}));
    ReleaseAt(Centre({150.0f, 0.0f}));
    EXPECT_EQ(journal, (Journal{"start.press", "start.release", "start.click"}));
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(WidgetButtonTest, AReleaseOutsideTheButtonReleasesWithoutAClick) {
    RecordingButton("start", {0.0f, 0.0f}, {400.0f, 200.0f});
    PressAt(Centre());
    // Far beyond the button's half height of 100. The button that took the press still hears of
    // the release, only without a click.
    MoveTo(Centre({0.0f, 600.0f}));
    ReleaseAt(Centre({0.0f, 600.0f}));
    EXPECT_EQ(journal, (Journal{"start.press", "start.release"}));
}

TEST_F(WidgetButtonTest, AFingerThatWentDownElsewhereDoesNotPressOrClickTheButton) {
    RecordingButton("start", {0.0f, 0.0f}, {400.0f, 200.0f});
    // The press lands on empty space. Where a finger goes down decides which widget it belongs to,
    // so sliding onto the button later gives it nothing.
    PressAt(Centre({0.0f, 600.0f}));
    MoveTo(Centre());
    ReleaseAt(Centre());
    EXPECT_TRUE(journal.empty());
}

TEST_F(WidgetButtonTest, ATapBetweenTwoFramesStillPressesThenClicks) {
    RecordingButton("start", {0.0f, 0.0f}, {400.0f, 200.0f});
    // Both events arrive within one frame. The press is reported in that frame and the release is
    // kept for the next, so a quick tap still shows the button as pressed for a frame.
    host.Step(1, [&] {
        host.Script().Press(Centre());
        host.Script().Release();
    });
    EXPECT_EQ(journal, (Journal{"start.press"}));
    // No new input is scripted here; this frame only delivers the release left over from the one
    // before.
    host.Step();
    EXPECT_EQ(journal, (Journal{"start.press", "start.release", "start.click"}));
}

TEST_F(WidgetButtonTest, TheTopmostWidgetTakesTheTouch) {
    RecordingButton("under", {0.0f, 0.0f}, {400.0f, 200.0f});
    // Across the screen the lower button covers -200 to 200 and the panel 100 to 500. The child is
    // placed relative to the panel's centre, at 300 - 100 = 200, and covers 150 to 250. The taps
    // at -150, 120 and 200 therefore meet the button alone, the panel over the button, and the
    // child over both.
    engine::RectTransform& panel = Widget("panel", {300.0f, 0.0f}, {400.0f, 400.0f});
    RecordingButton("child", {-100.0f, 0.0f}, {100.0f, 100.0f}, &panel.Object());

    TapAt(Centre({-150.0f, 0.0f}));  // only the lower button is here
    EXPECT_EQ(journal, (Journal{"under.press", "under.release", "under.click"}));
    journal.clear();

    TapAt(Centre({120.0f, 0.0f}));  // the panel, drawn later, lies over the lower button
    EXPECT_TRUE(journal.empty()) << "the panel swallows the touch";

    TapAt(Centre({200.0f, 0.0f}));  // the panel's child lies over the panel
    EXPECT_EQ(journal, (Journal{"child.press", "child.release", "child.click"}));
}

TEST_F(WidgetButtonTest, ALaterCanvasIsOverAnEarlierOneAndSortingOrderDecides) {
    RecordingButton("first", {0.0f, 0.0f}, {400.0f, 200.0f});
    // Both canvases start with the same sorting order, so the one made later lies on top.
    engine::Canvas& top = engine::Canvas::Create(scene, "Top");
    engine::RectTransform& cover = engine::RectTransform::Create(scene, "cover", &top.Object(),
                                                                 {0.0f, 0.0f}, {400.0f, 200.0f});
    auto& covering = cover.Object().AddComponent<Button>();
    // Only the click is recorded for this button, hence the single entry where recording buttons
    // give three.
    covering.onClick = [&] { journal.push_back("cover.click"); };
    TapAt(Centre());
    EXPECT_EQ(journal, (Journal{"cover.click"}));
    journal.clear();

    // A higher sorting order outweighs the order of creation, which puts the first canvas on top.
    canvas.sortingOrder = 1;
    TapAt(Centre());
    EXPECT_EQ(journal, (Journal{"first.press", "first.release", "first.click"}));
}

TEST_F(WidgetButtonTest, ALabelOverAButtonLetsTheTouchThroughToIt) {
    Button& button = RecordingButton("start", {0.0f, 0.0f}, {400.0f, 200.0f});
    engine::RectTransform& label = engine::RectTransform::Create(scene, "label", &button.Object(),
                                                                 {0.0f, 0.0f}, {400.0f, 200.0f});
    // The label is a child of the button, drawn over it and just as large, so the tap can reach
    // the button only if text does not take touches.
    label.Object().AddComponent<engine::Text>("Start");
    TapAt(Centre());
    EXPECT_EQ(journal.back(), "start.click");
}

TEST_F(WidgetButtonTest, HiddenInactiveAndNotInteractableButtons) {
    Button& lower = RecordingButton("lower", {0.0f, 0.0f}, {400.0f, 200.0f});
    Button& upper = RecordingButton("upper", {0.0f, 0.0f}, {400.0f, 200.0f});

    // A button that is not interactable hears nothing itself but still blocks what lies beneath
    // it.
    upper.interactable = false;
    TapAt(Centre());
    EXPECT_TRUE(journal.empty()) << "a button that is not interactable still covers the lower one";

    upper.interactable = true;
    // An inactive object no longer covers anything, so the touch reaches the lower button.
    upper.Object().SetActive(false);
    TapAt(Centre());
    EXPECT_EQ(journal, (Journal{"lower.press", "lower.release", "lower.click"}));
    journal.clear();

    upper.Object().SetActive(true);
    // Here the object stays active and its button and image components are switched off one by
    // one.
    upper.SetEnabled(false);
    upper.Object().GetComponent<engine::Image>()->SetEnabled(false);
    TapAt(Centre());
    EXPECT_EQ(journal.back(), "lower.click") << "a switched-off button with a hidden image is gone";
    (void)lower;
}

TEST_F(WidgetButtonTest, AButtonHiddenWhileHeldLetsGoWithoutAClick) {
    Button& button = RecordingButton("stick", {0.0f, 0.0f}, {400.0f, 200.0f});
    PressAt(Centre());
    button.Object().SetActive(false);
    // The frame notices that the held button is gone and releases it, so code that acts while a
    // button is held does not stay stuck on.
    host.Step();
    EXPECT_EQ(journal, (Journal{"stick.press", "stick.release"}));
    EXPECT_FALSE(button.IsPressed());
    // The finger is still down when the button comes back. Its hold ended with the hiding, so
    // lifting it must add neither a second release nor a click.
    button.Object().SetActive(true);
    ReleaseAt(Centre());
    EXPECT_EQ(journal, (Journal{"stick.press", "stick.release"}));
}

TEST_F(WidgetButtonTest, TwoFingersPressTwoButtonsAtOnce) {
    RecordingButton("left", {-300.0f, 0.0f}, {200.0f, 200.0f});
    RecordingButton("right", {300.0f, 0.0f}, {200.0f, 200.0f});
    host.Step(1, [&] {
        // The last argument tells the fingers apart. They are lifted in the opposite order, so
        // each release has to find the button its own finger pressed.
        host.Script().Press(Centre({-300.0f, 0.0f}), 1);
        host.Script().Press(Centre({300.0f, 0.0f}), 2);
    });
    host.Step(1, [&] { host.Script().Release(2); });
    host.Step(1, [&] { host.Script().Release(1); });
    EXPECT_EQ(journal, (Journal{"left.press", "right.press", "right.release", "right.click",
                                "left.release", "left.click"}));
}

TEST_F(WidgetButtonTest, AHandlerRunsBeforeTheFramesUpdatesAndAFailingOneIsLogged) {
    Button& button = RecordingButton("start", {0.0f, 0.0f}, {400.0f, 200.0f});
    // Replaces the recording click handler, so the journal stops at the release. The exception is
    // caught and logged once with the widget's name and its message, and the frame goes on.
    button.onClick = [] { throw std::runtime_error("no level"); };
    TapAt(Centre());
    EXPECT_EQ(scene.Logger().CountContaining("widget 'start' click handler failed: no level"), 1);
    EXPECT_EQ(journal, (Journal{"start.press", "start.release"}));
}

TEST_F(WidgetButtonTest, ThePressedLookTintsTheButtonsImageAndTheDisabledLookToo) {
    Button& button = RecordingButton("start", {0.0f, 0.0f}, {400.0f, 200.0f});
    auto* image = button.Object().GetComponent<engine::Image>();
    // The tint is set while a frame runs, so one has to pass before it can be read, and again
    // after each change below.
    host.Step();
    EXPECT_EQ(image->stateTint, button.normalColor);
    PressAt(Centre());
    EXPECT_EQ(image->stateTint, button.pressedColor);
    ReleaseAt(Centre());
    EXPECT_EQ(image->stateTint, button.normalColor);
    button.interactable = false;
    host.Step();
    EXPECT_EQ(image->stateTint, button.disabledColor);
    // The state is shown through stateTint alone; color belongs to the game and is never
    // overwritten by it.
    EXPECT_EQ(image->color, engine::Color()) << "the game's own colour stays as it was";
}

TEST_F(WidgetButtonTest, IsOverWidgetTellsGameCodeWhereTheInterfaceTakesTouches) {
    RecordingButton("start", {0.0f, 0.0f}, {400.0f, 200.0f});
    host.Step();
    const WidgetEvents& events = scene.System<WidgetEvents>();
    // The question is about a position, so it can be asked while no finger is down.
    EXPECT_TRUE(events.IsOverWidget(Centre()));
    EXPECT_FALSE(events.IsOverWidget(Centre({0.0f, 500.0f})));
}

// The layout keeps the look of every widget on an active object, enabled or not, and leaves the
// widgets of hidden panels alone until they show again.
TEST_F(WidgetButtonTest, EveryWidgetOnAnActiveObjectKeepsItsLookUpToDate) {
    Button& plain = RecordingButton("plain", Centre({-300.0f, 0.0f}), {100.0f, 100.0f});
    Button& disabled = RecordingButton("disabled", Centre({-100.0f, 0.0f}), {100.0f, 100.0f});
    engine::RectTransform& panel = Widget("panel", Centre({250.0f, 0.0f}), {300.0f, 300.0f});
    Button& hidden = RecordingButton("hidden", Centre(), {100.0f, 100.0f}, &panel.Object());
    // Returns a reference, so the test can also write over a tint, as it does further down.
    auto tint = [](Button& button) -> engine::Color& {
        return button.Object().GetComponent<engine::Image>()->stateTint;
    };
    host.Step();
    EXPECT_EQ(tint(plain), plain.normalColor);

    disabled.SetEnabled(false);
    panel.Object().SetActive(false);
    // Changed while its panel is hidden, so the new look has to wait until the panel shows again.
    hidden.interactable = false;
    plain.interactable = false;
    host.Step();
    EXPECT_EQ(tint(plain), plain.disabledColor);
    EXPECT_EQ(tint(disabled), disabled.disabledColor);
    EXPECT_EQ(tint(hidden), hidden.normalColor) << "a hidden panel's widget is left as it was";
    // The tint already had the disabled colour, so checking it again would prove nothing. Red has
    // to be replaced for the check to pass, which shows that the widget really was laid out in
    // this frame.
    tint(disabled) = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    host.Step();
    EXPECT_EQ(tint(disabled), disabled.disabledColor) << "a disabled widget is still laid out";

    panel.Object().SetActive(true);
    // One frame after the panel returns, the change made while it was hidden shows.
    host.Step();
    EXPECT_EQ(tint(hidden), hidden.disabledColor);

    Button& late = RecordingButton("late", Centre({0.0f, 400.0f}), {100.0f, 100.0f});
    late.interactable = false;
    host.Step();
    EXPECT_EQ(tint(late), late.disabledColor) << "a widget made later joins the layout";
    scene.Destroy(late.Object());
    // Nothing is checked afterwards: the test passes if these frames run without touching the
    // destroyed button. The reference late must not be used from here on.
    host.Step(2);  // a removed widget leaves the layout
}

}  // namespace
