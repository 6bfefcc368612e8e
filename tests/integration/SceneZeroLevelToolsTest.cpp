// The level-entry field of the real scene 0's start menu with its set and reset buttons.
#include "support/SceneZeroFixture.h"

#include "engine/input/Key.h"
#include "engine/ui/InputField.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks what the start menu's level entry writes to the preferences and when it reloads the
// scene. SetUp loads the scene once and takes the field from the game manager; the tests then
// enter a level, tap the set or reset button, and compare the stored currLevel and the load count.
// Since SetUp already accounts for one load, a count of 2 means one reload and 1 means none.
class SceneZeroLevelToolsTest : public scene_test::SceneZeroFixture {
protected:
    engine::InputField* field = nullptr;

    void SetUp() override {
        Load();
        host.Step(2);
        field = game::GameManager::instance->levelSetter;
        ASSERT_NE(field, nullptr);
    }

    // Taps the field and types text as a player would.
    void Type(const std::string& text) {
        Tap(field->Object());
        // A failed assertion here leaves only this helper, and the test that called it carries on.
        ASSERT_TRUE(field->IsFocused());
        host.Step(1, [&] { host.Script().Type(text); });
    }
    int Loads() { return Scene().LoadCount(); }
};

TEST_F(SceneZeroLevelToolsTest, ASetLevelIsStoredAndStartsAFreshRunOfIt) {
    Type("12");
    EXPECT_EQ(field->text, "12");
    Tap(Named("SetLevelButton"));
    EXPECT_EQ(Loads(), 2);
    ASSERT_TRUE(prefs.HasKey("currLevel"));
    EXPECT_EQ(prefs.GetInt("currLevel"), 12);
    host.Step();
    EXPECT_EQ(Scene().FindObjectOfType<game::LevelSystem>()->level, 12);
}

TEST_F(SceneZeroLevelToolsTest, ReturnInTheFieldSetsTheLevelToo) {
    Type("7");
    host.Step(1, [&] { host.Script().Tap(engine::Key::Return); });
    EXPECT_EQ(Loads(), 2);
    EXPECT_EQ(prefs.GetInt("currLevel"), 7);
}

TEST_F(SceneZeroLevelToolsTest, WhatTheFieldHoldsDecidesWhetherItIsStoredAndTheSceneReloaded) {
    const struct {
        const char* text;
        bool stored;
        bool reloaded;
    } cases[] = {
        {" 12 ", true, true},  // blanks around are allowed
        {"-3", false, true},   // not above 0: nothing stored, the run starts afresh
        {"0", false, true},   {"twelve", false, false},       // not a number: nothing happens
        {"", false, false},   {"99999999999", false, false},  // beyond 32 bits
    };
    for (const auto& c : cases) {
        // Fetched anew for each case, because a case that reloads replaces the scene the old
        // pointer belonged to.
        field = game::GameManager::instance->levelSetter;
        // 5 differs from the 12 a valid entry gives, so a stored level and an untouched one can't
        // be mistaken: "-3" reloads but leaves 5.
        prefs.SetInt("currLevel", 5);
        const int loads = Loads();
        // Set directly, since letters such as twelve can't be typed into the field.
        field->text = c.text;
        Tap(Named("SetLevelButton"));
        EXPECT_EQ(prefs.GetInt("currLevel"), c.stored ? 12 : 5) << '"' << c.text << '"';
        EXPECT_EQ(Loads(), loads + (c.reloaded ? 1 : 0)) << '"' << c.text << '"';
        host.Step();
    }
}

TEST_F(SceneZeroLevelToolsTest, LettersCannotBeTypedIntoTheField) {
    Type("abc");
    EXPECT_EQ(field->text, "");
    Tap(Named("SetLevelButton"));
    EXPECT_EQ(Loads(), 1);
    EXPECT_FALSE(prefs.HasKey("currLevel"));
}

TEST_F(SceneZeroLevelToolsTest, TheResetButtonPutsAStoredLevelBackToOne) {
    Tap(Named("ResetLevelButton"));
    EXPECT_FALSE(prefs.HasKey("currLevel")) << "nothing stored, nothing to reset";
    prefs.SetInt("currLevel", 40);
    Tap(Named("ResetLevelButton"));
    EXPECT_EQ(prefs.GetInt("currLevel"), 1);
    EXPECT_EQ(Loads(), 1) << "no reload";
}

}  // namespace
