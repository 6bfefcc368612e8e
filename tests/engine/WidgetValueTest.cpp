/*
 * Drives toggles, sliders and input fields with scripted touches and keys, and checks their
 * values, the graphics they control and the callbacks they raise. Each group has a fixture whose
 * SetUp builds the widget from separate objects and connects its parts and handlers by hand.
 * Handlers append to a list, so a test can check the order and number of reports as well as the
 * final value. Input is scripted inside a frame, so a press, a move and a release each take a
 * frame of their own.
 */
#include "engine/WidgetFixture.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetEvents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::InputField;
using engine::Key;
using engine::RectTransform;
using engine::Slider;
using engine::Toggle;
using engine::Vec2;
using Journal = std::vector<std::string>;

// --- Toggle ---------------------------------------------------------------------------------

class WidgetToggleTest : public widget_test::WidgetFixture {
protected:
    Toggle* toggle = nullptr;
    engine::Image* tick = nullptr;
    std::vector<bool> changes;

    void SetUp() override {
        RectTransform& box = Widget("fixCamera", {0.0f, 0.0f}, {160.0f, 160.0f});
        // The tick is a child of the box, so a touch that lands on it has to find its way up to
        // the toggle.
        RectTransform& mark = Widget("tick", {0.0f, 0.0f}, {120.0f, 120.0f}, &box.Object());
        tick = mark.Object().GetComponent<engine::Image>();
        toggle = &box.Object().AddComponent<Toggle>();
        toggle->graphic = tick;
        toggle->onValueChanged = [this](bool on) { changes.push_back(on); };
    }
};

// A toggle starts on, so the first tap reports false and the second true.
TEST_F(WidgetToggleTest, ATapFlipsItAndReportsTheNewState) {
    EXPECT_TRUE(toggle->IsOn());
    TapAt(Centre());
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(tick->Enabled()) << "the tick is hidden while off";
    TapAt(Centre({30.0f, 30.0f}));  // on the tick, which belongs to the toggle
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(tick->Enabled());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(WidgetToggleTest, AFingerLiftedElsewhereDoesNotFlipIt) {
    PressAt(Centre());
    // x 1040 is far outside the box, which ends 80 px from the centre, so the release does not
    // count as a click.
    MoveTo(Centre({500.0f, 0.0f}));
    ReleaseAt(Centre({500.0f, 0.0f}));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(changes.empty());
}

TEST_F(WidgetToggleTest, SettingTheStateReportsOnlyRealChangesAndCanStayQuiet) {
    // It is already on, so setting it again must report nothing.
    toggle->SetIsOn(true);
    EXPECT_TRUE(changes.empty());
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    // The quiet setter still updates the state and the tick; only the callback is skipped, so the
    // count stays at 1.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(tick->Enabled());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(WidgetToggleTest, TheHandlerReadsTheNewStateFromTheToggle) {
    std::vector<bool> seen;
    // The handler ignores its argument and asks the toggle, which works only if the state is
    // stored before the callback runs.
    toggle->onValueChanged = [&](bool) { seen.push_back(toggle->IsOn()); };
    TapAt(Centre());
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

// --- Slider ---------------------------------------------------------------------------------

// A 1000 × 40 bar across the screen's middle: x 40..1040.
class WidgetSliderTest : public widget_test::WidgetFixture {
protected:
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* knob = nullptr;
    std::vector<float> changes;

    void SetUp() override {
        RectTransform& bar = Widget("slider", {0.0f, 0.0f}, {1000.0f, 40.0f});
        fill = &Widget("fill", {0.0f, 0.0f}, {0.0f, 40.0f}, &bar.Object());
        // The fill is left out of hit tests, so it does not take touches meant for the bar beneath
        // it.
        fill->Object().GetComponent<engine::Image>()->raycastTarget = false;
        knob = &Widget("knob", {0.0f, 0.0f}, {60.0f, 60.0f}, &bar.Object());
        slider = &bar.Object().AddComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = knob;
        slider->onValueChanged = [this](float v) { changes.push_back(v); };
    }

    // Screen point at a fraction of the bar's length: 0.25 gives x = 40 + 250 = 290. Fractions
    // outside 0..1 give points past the ends, which the clamping test steps rely on.
    static Vec2 At(float fraction) { return {40.0f + 1000.0f * fraction, 960.0f}; }
};

TEST_F(WidgetSliderTest, AFingerSetsAndDragsTheValueAndTheFillAndKnobFollow) {
    PressAt(At(0.25f));
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    MoveTo(At(0.75f));
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    MoveTo({At(0.9f).x, 1500.0f});  // the finger may leave the bar up and down
    EXPECT_FLOAT_EQ(slider->Value(), 0.9f);
    // x 1440 is beyond the bar's right end at 1040, so the value stops at 1.
    MoveTo(At(1.4f));
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    ReleaseAt(At(-0.5f));
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "lifting the finger does not move the value";
    // The press and the three moves each report once: 0.25, 0.75, 0.9 and 1. The release adds
    // nothing, although its point lies left of the bar.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_FLOAT_EQ(changes[1], 0.75f);

    host.Step();
    // At value 1 the fill is as wide as the bar and starts at its left end, x 40, with the knob
    // centred on the right end, x 1040.
    EXPECT_FLOAT_EQ(fill->size.x, 1000.0f);
    EXPECT_FLOAT_EQ(fill->ScreenRect().min.x, 40.0f);
    EXPECT_FLOAT_EQ(knob->ScreenPosition().x, 1040.0f);
}

TEST_F(WidgetSliderTest, SettingTheValueClampsItAndMovesTheFill) {
    slider->SetValue(0.5f);
    // Half of 1000 px from x 40 is 540. No frame runs in between, so the setter itself has to move
    // the fill and the knob.
    EXPECT_FLOAT_EQ(fill->ScreenRect().max.x, 540.0f);
    EXPECT_FLOAT_EQ(knob->ScreenPosition().x, 540.0f);
    slider->SetValue(-3.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    // NaN fails every comparison, so a plain clamp could let it through; here it must leave the
    // value at 0. As the value was already 0, there is no report either.
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    slider->SetValueWithoutNotify(2.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    // Two reports for four calls: NaN changed nothing and the last call was quiet.
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.0f}));
}

TEST_F(WidgetSliderTest, ACountdownBarThatIsNotInteractableIgnoresFingers) {
    // The flag stops fingers only. Code can still set the value, as the next line does.
    slider->interactable = false;
    slider->SetValue(1.0f);
    PressAt(At(0.2f));
    ReleaseAt(At(0.2f));
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

// --- Input field ----------------------------------------------------------------------------

class WidgetInputFieldTest : public widget_test::WidgetFixture {
protected:
    InputField* field = nullptr;
    engine::Text* label = nullptr;
    engine::Text* hint = nullptr;

    void SetUp() override {
        RectTransform& box = Widget("levelSetter", {0.0f, 0.0f}, {600.0f, 140.0f});
        label = &RectTransform::Create(scene, "text", &box.Object(), {0.0f, 0.0f}, {560.0f, 120.0f})
                     .Object()
                     .AddComponent<engine::Text>();
        hint = &RectTransform::Create(scene, "hint", &box.Object(), {0.0f, 0.0f}, {560.0f, 120.0f})
                    .Object()
                    .AddComponent<engine::Text>("Level");
        field = &box.Object().AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged = [this](const std::string& t) { journal.push_back("change " + t); };
        field->onSubmit = [this](const std::string& t) { journal.push_back("submit " + t); };
        field->onEndEdit = [this](const std::string& t) { journal.push_back("end " + t); };
    }

    // Runs one frame and scripts the given keys inside it, so that everything in one call arrives
    // in the same frame.
    void Keys(const std::function<void(engine::ScriptedInput&)>& keys) {
        host.Step(1, [&] { keys(host.Script()); });
    }
};

TEST_F(WidgetInputFieldTest, ATapFocusesItAndTypedTextGoesIn) {
    Keys([](auto& s) { s.Type("x"); });
    EXPECT_EQ(field->text, "") << "nothing is typed into a field without focus";
    // A frame without input passes before the hint is checked: the field is empty and not focused,
    // so the hint must show.
    host.Step();
    EXPECT_TRUE(hint->Enabled());

    TapAt(Centre());
    EXPECT_TRUE(field->IsFocused());
    EXPECT_FALSE(hint->Enabled());
    Keys([](auto& s) { s.Type("4"); });
    Keys([](auto& s) { s.Type("2"); });
    EXPECT_EQ(field->text, "42");
    // The caret is added to the label only; the field's own text stays "42".
    EXPECT_EQ(label->text, "42|") << "a caret shows while focused";
    EXPECT_EQ(journal, (Journal{"change 4", "change 42"}));
}

TEST_F(WidgetInputFieldTest, BackspaceDeletesWholeCharacters) {
    field->Focus();
    // In UTF-8 these are 1, 2 and 3 bytes. Each Backspace has to remove a whole sequence, since
    // cutting a single byte would leave invalid text.
    Keys([](auto& s) { s.Type("añ€"); });
    Keys([](auto& s) { s.Tap(Key::Backspace); });
    EXPECT_EQ(field->text, "añ");
    Keys([](auto& s) { s.Tap(Key::Backspace); });
    EXPECT_EQ(field->text, "a");
    Keys([](auto& s) { s.Tap(Key::Backspace); });
    Keys([](auto& s) { s.Tap(Key::Backspace); });  // nothing left to delete
    EXPECT_EQ(field->text, "");
}

TEST_F(WidgetInputFieldTest, ReturnSubmitsThenEndsTheEditing) {
    field->Focus();
    // Text and Return come in the same frame, so the typed character must be taken in before the
    // submit for "submit 7" to carry it.
    Keys([](auto& s) {
        s.Type("7");
        s.Tap(Key::Return);
    });
    EXPECT_EQ(journal, (Journal{"change 7", "submit 7", "end 7"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(label->text, "7");
}

TEST_F(WidgetInputFieldTest, ATouchElsewhereOrEscapeEndsTheEditingWithoutSubmitting) {
    field->Focus();
    // y 1560 is well above the field, which spans 890..1030. The text is empty, so the journal
    // entry is "end " with nothing after the space.
    TapAt(Centre({0.0f, 600.0f}));
    EXPECT_EQ(journal, (Journal{"end "}));
    EXPECT_FALSE(field->IsFocused());

    journal.clear();
    field->Focus();
    Keys([](auto& s) { s.Tap(Key::Escape); });
    EXPECT_EQ(journal, (Journal{"end "}));
}

TEST_F(WidgetInputFieldTest, ANumberFieldTakesDigitsAndOneLeadingMinus) {
    field->contentType = InputField::ContentType::IntegerNumber;
    field->Focus();
    // The first minus and the digits 1, 2 and 3 are kept. The letter, the second minus, the space,
    // the é and the line break are dropped one by one without rejecting the rest.
    Keys([](auto& s) { s.Type("-1a-2 é3\n"); });
    EXPECT_EQ(field->text, "-123");
}

TEST_F(WidgetInputFieldTest, TheCharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 3;
    field->Focus();
    // Each é takes two bytes in UTF-8. The first call fits; from the second only one more
    // character is taken, which makes three characters in six bytes.
    Keys([](auto& s) { s.Type("éé"); });
    Keys([](auto& s) { s.Type("éé"); });
    EXPECT_EQ(field->text, "ééé");
}

TEST_F(WidgetInputFieldTest, HidingTheFieldEndsTheEditing) {
    field->Focus();
    field->Object().SetActive(false);
    host.Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(journal, (Journal{"end "}));
}

TEST_F(WidgetInputFieldTest, FocusMovesFromOneFieldToAnother) {
    // It spans y 1290..1430, clear of the first field, so the tap at its centre can only hit this
    // one.
    RectTransform& other = Widget("other", {0.0f, 400.0f}, {600.0f, 140.0f});
    auto& second = other.Object().AddComponent<InputField>();
    field->Focus();
    TapAt(Centre({0.0f, 400.0f}));
    EXPECT_TRUE(second.IsFocused());
    EXPECT_FALSE(field->IsFocused());
    // The second field has no handlers, so the single entry comes from the first one losing focus.
    EXPECT_EQ(journal, (Journal{"end "}));
    Keys([](auto& s) { s.Type("9"); });
    EXPECT_EQ(second.text, "9");
    EXPECT_EQ(field->text, "");
}

}  // namespace
