// The level-entry field of the real scene 0's start menu with its set and reset buttons.
#include "support/SceneZeroFixture.h"

#include "engine/input/Key.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSystem.h"
#include "game/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the level field and the reset dialog with scripted taps and keys, then compares three
// things: the stored "currLevel", the scene's load count and the level the game shows. SetUp loads
// the scene and takes the field from its GameManager, so every test begins with one load counted.
// Setting a level reloads the scene, while answering the reset dialog updates the open menu in
// place. Tests that need a stored level beforehand write it to the preferences and load the scene
// again.
class SceneZeroLevelToolsTest : public scene_test::SceneZeroFixture {
protected:
    // Belongs to the scene that was current when it was fetched; after a reload it has to be
    // fetched again before use.
    engine::InputField* field = nullptr;

    void SetUp() override {
        Load();
        host.Step(2);
        field = game::GameManager::Of(Scene())->levelSetter;
        ASSERT_NE(field, nullptr);
    }

    // Taps the field and types text as a player would.
    void Type(const std::string& text) {
        Tap(field->Object());
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // nothing typed.
        ASSERT_TRUE(field->IsFocused());
        host.Step(1, [&] { host.Script().Type(text); });
    }
    int Loads() { return Scene().LoadCount(); }
    std::string LevelText() {
        return Scene().FindObjectOfType<game::UserInterface>()->prestigeLevelText->text;
    }
};

TEST_F(SceneZeroLevelToolsTest, ASetLevelIsStoredAndStartsAFreshRunOfIt) {
    Type("12");
    EXPECT_EQ(field->text, "12");
    Tap(Named("SetLevelButton"));
    // SetUp's load is the first, so 2 means the button caused exactly one reload.
    EXPECT_EQ(Loads(), 2);
    ASSERT_TRUE(prefs.HasKey("currLevel"));
    EXPECT_EQ(prefs.GetInt("currLevel"), 12);
    host.Step();
    EXPECT_EQ(Scene().FindObjectOfType<game::LevelSystem>()->level, 12);
}

TEST_F(SceneZeroLevelToolsTest, ReturnInTheFieldSetsTheLevelToo) {
    Type("7");
    // Type leaves the field focused, so Return goes to it without a tap on the set button.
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
        // An earlier case may have reloaded the scene, which leaves the old pointer stale.
        field = game::GameManager::Of(Scene())->levelSetter;
        // Put back for each case, so the 12 stored by the first one can't be mistaken for a later
        // result. With "-3" the 5 stays and the load count rises by one.
        prefs.SetInt("currLevel", 5);
        const int loads = Loads();
        // Written directly, because typing would drop letters and "twelve" would never reach the
        // button.
        field->text = c.text;
        Tap(Named("SetLevelButton"));
        EXPECT_EQ(prefs.GetInt("currLevel"), c.stored ? 12 : 5) << '"' << c.text << '"';
        EXPECT_EQ(Loads(), loads + (c.reloaded ? 1 : 0)) << '"' << c.text << '"';
        host.Step();
    }
}

TEST_F(SceneZeroLevelToolsTest, LettersCannotBeTypedIntoTheField) {
    Type("abc");
    // The letters are dropped on entry, so the button meets an empty field: no reload and no
    // stored key.
    EXPECT_EQ(field->text, "");
    Tap(Named("SetLevelButton"));
    EXPECT_EQ(Loads(), 1);
    EXPECT_FALSE(prefs.HasKey("currLevel"));
}

// The reset asks first; "yes" starts again from level 1 at once: the menu shows it, with the
// first tier's box, and the next win is that of level 1.
TEST_F(SceneZeroLevelToolsTest, TheResetAsksFirstAndYesShowsLevelOneAtOnceAndTheNextWinStoresTwo) {
    // Stored before the reload, so that the menu comes up showing 12 and the reset has something
    // to change.
    prefs.SetInt("currLevel", 12);
    Scene().LoadScene(0);
    host.Step(2);
    ASSERT_EQ(LevelText(), "12");

    Tap(Named("ResetLevelButton"));
    host.Step(20);
    engine::GameObject& dialog = Named("resetLevelMenu");
    ASSERT_TRUE(dialog.ActiveInHierarchy()) << "the reset asks first";
    EXPECT_EQ(Named("ResetQuestion").GetComponent<engine::Text>()->text,
              "Start again from level 1?");
    EXPECT_EQ(prefs.GetInt("currLevel"), 12) << "nothing changes before the answer";

    Tap(Named("ResetYesButton"));
    host.Step(2);
    EXPECT_EQ(prefs.GetInt("currLevel"), 1);
    EXPECT_EQ(LevelText(), "1") << "the menu shows the new level at once";
    EXPECT_TRUE(Named("PrestigeBox1").ActiveInHierarchy());
    EXPECT_EQ(Named("PrestigeBox1").Child(0)->GetComponent<engine::Text>()->text, "1");
    EXPECT_FALSE(Named("PrestigeBox3").ActiveInHierarchy()) << "level 12's box is gone";
    EXPECT_FALSE(Named("resetLevelMenu").ActiveInHierarchy());
    EXPECT_EQ(Scene().FindObjectOfType<game::LevelSystem>()->level, 1);

    // Won at once: the level after 1.
    Tap(Named("StartButton"));
    host.Step(30);
    ASSERT_TRUE(game::GameManager::Of(Scene())->Run().gameStarted);
    // The win is staged by hand: the flag is set first, then the level-up menu is activated.
    // Storing 2 shows that the run counted from the reset level; from the old one it would be 13.
    game::GameManager::Of(Scene())->Run().gameWon = true;
    Scene().FindObjectOfType<game::UserInterface>()->LevelUpMenu->SetActive(true);
    host.Step(5);
    EXPECT_EQ(prefs.GetInt("currLevel"), 2);
}

TEST_F(SceneZeroLevelToolsTest, NoToTheResetKeepsTheLevelAndTheMenuAsTheyWere) {
    prefs.SetInt("currLevel", 40);
    Scene().LoadScene(0);
    host.Step(2);
    // Counted after the test's own reload, so only a load caused by the dialog would change it.
    const int loads = Loads();
    Tap(Named("ResetLevelButton"));
    host.Step(20);
    ASSERT_TRUE(Named("resetLevelMenu").ActiveInHierarchy());
    Tap(Named("ResetNoButton"));
    host.Step(2);
    EXPECT_FALSE(Named("resetLevelMenu").ActiveInHierarchy());
    EXPECT_EQ(prefs.GetInt("currLevel"), 40);
    EXPECT_EQ(LevelText(), "40");
    EXPECT_TRUE(Named("PrestigeBox5").ActiveInHierarchy());
    EXPECT_EQ(Loads(), loads);

    // Escape answers no as well.
    Tap(Named("ResetLevelButton"));
    host.Step(20);
    ASSERT_TRUE(Named("resetLevelMenu").ActiveInHierarchy());
    host.Step(1, [&] { host.Script().Tap(engine::Key::Escape); });
    host.Step(1);
    EXPECT_FALSE(Named("resetLevelMenu").ActiveInHierarchy());
    EXPECT_EQ(prefs.GetInt("currLevel"), 40);
}

// No level is stored beforehand, so answering yes must not create the key, whereas a stored 12
// becomes 1.
TEST_F(SceneZeroLevelToolsTest, ResetOnAFirstLaunchStoresNothing) {
    Tap(Named("ResetLevelButton"));
    host.Step(20);
    Tap(Named("ResetYesButton"));
    host.Step(2);
    EXPECT_FALSE(prefs.HasKey("currLevel")) << "nothing stored, nothing to reset";
    EXPECT_FALSE(Named("resetLevelMenu").ActiveInHierarchy());
}

}  // namespace
