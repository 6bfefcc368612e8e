// The keys screen and the language row of the settings through the real scene 0: binding by a
// key press, the swap, Escape's cancel, what reaches the disk and what the next launch reads,
// the default keys, and the language the row switches to.
#include "support/SceneZeroFixture.h"

#include "engine/assets/StringTable.h"
#include "engine/input/Key.h"
#include "engine/input/KeyBindings.h"
#include "engine/ui/Text.h"
#include "game/controls/SteeringKeys.h"
#include "game/run/StoredPreferences.h"
#include "game/ui/KeysMenu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Key;
using engine::KeyAction;
using game::KeysMenu;
using game::StoredPreferences;

class SceneZeroKeysTest : public scene_test::SceneZeroFixture {
protected:
    void SetUp() override {
        Load();
        host.Step(2);
        Tap(Named("SettingsButton"));
        Tap(Named("KeysButton"));
        ASSERT_TRUE(Named("keysMenu").ActiveInHierarchy());
    }
    engine::KeyBindings& Bindings() { return Scene().System<engine::KeyBindings>(); }
    KeysMenu& Menu() { return *Scene().FindObjectOfType<KeysMenu>(); }
    void Press(Key key) {
        host.Step(1, [&] { host.Script().Tap(key); });
        host.Step(1);
    }
    std::string Shows(const std::string& row) {
        return Named(row).GetComponentInChildren<engine::Text>()->text;
    }
    std::string Hint() { return Named("KeysHint").GetComponent<engine::Text>()->text; }
    // The keys as the next launch reads them from the disk.
    engine::KeyBindings NextLaunch() {
        const engine::Preferences onDisk = engine::Preferences::Open(prefs.Path());
        engine::KeyBindings read;
        KeysMenu::ApplyStored(&onDisk, read);
        return read;
    }
};

TEST_F(SceneZeroKeysTest, AKeyPressedAfterTheButtonIsBoundAndOneHeldElsewhereIsSwapped) {
    EXPECT_EQ(Shows("KeyUp"), "W");
    Tap(Named("KeyUp"));
    EXPECT_EQ(Shows("KeyUp"), "...");
    EXPECT_EQ(Hint(), "Press a key... Esc cancels");
    Press(Key::S);
    EXPECT_EQ(Bindings().Bound(KeyAction::Up), Key::S);
    EXPECT_EQ(Bindings().Bound(KeyAction::Down), Key::W);
    EXPECT_EQ(Shows("KeyUp"), "S");
    EXPECT_EQ(Shows("KeyDown"), "W");
    EXPECT_EQ(Hint(), "Swapped with Down.");
    EXPECT_FALSE(Menu().Waiting().has_value());
    // The new keys walk: S now goes up, W down.
    Tap(Named("KeysBackButton"));
    Tap(Named("SettingsBackButton"));
    host.Step(1, [&] { host.Script().KeyDown(Key::S); });
    EXPECT_GT(game::SteeringKeys::Direction(Scene()).y, 0.5f);
    host.Step(1, [&] {
        host.Script().KeyUp(Key::S);
        host.Script().KeyDown(Key::W);
    });
    EXPECT_LT(game::SteeringKeys::Direction(Scene()).y, -0.5f);
}

TEST_F(SceneZeroKeysTest, EscapeCancelsTheWaitWithoutClosingTheScreenAndFixedKeysAreNotTaken) {
    Tap(Named("KeyLeft"));
    // Enter and the arrows keep their meaning and are passed over: the wait goes on.
    for (const Key fixed : {Key::Return, Key::Up, Key::Tab}) {
        Press(fixed);
        EXPECT_EQ(Menu().Waiting(), KeyAction::Left) << engine::KeyBindings::Name(fixed);
    }
    Press(Key::Escape);
    EXPECT_FALSE(Menu().Waiting().has_value());
    EXPECT_EQ(Bindings().Bound(KeyAction::Left), Key::A);
    EXPECT_EQ(Shows("KeyLeft"), "A");
    EXPECT_EQ(Hint(), "");
    EXPECT_TRUE(Named("keysMenu").ActiveInHierarchy()) << "the Escape that cancels also closed";
    EXPECT_FALSE(Bindings().capturing);
    EXPECT_TRUE(Bindings().AreDefaults());
    // The next Escape is the way back, to the settings.
    Press(Key::Escape);
    EXPECT_FALSE(Named("keysMenu").ActiveInHierarchy());
    EXPECT_TRUE(Named("settingsMenu").ActiveInHierarchy());
}

TEST_F(SceneZeroKeysTest, TheKeysAreStoredAndTheNextLaunchReadsThem) {
    Tap(Named("KeyConfirm"));
    Press(Key::E);
    Tap(Named("KeyBack"));
    Press(Key::Q);
    const engine::KeyBindings next = NextLaunch();
    EXPECT_EQ(next.Bound(KeyAction::Confirm), Key::E);
    EXPECT_EQ(next.Bound(KeyAction::Back), Key::Q);
    EXPECT_EQ(next.Bound(KeyAction::Up), Key::W);
    // A new scene life applies them on its start, as a launch would.
    Bindings().ResetToDefaults();
    ASSERT_TRUE(Scene().LoadScene(0));
    host.Step(3);
    EXPECT_EQ(Bindings().Bound(KeyAction::Confirm), Key::E);
    EXPECT_EQ(Bindings().Bound(KeyAction::Back), Key::Q);
    // The help screen names them.
    const std::string help = Named("Keys").GetComponent<engine::Text>()->text;
    EXPECT_NE(help.find("Enter or E presses"), std::string::npos) << help;
    EXPECT_NE(help.find("Esc or Q goes back"), std::string::npos) << help;
}

TEST_F(SceneZeroKeysTest, DefaultKeysPutsEveryKeyBackAndStoresThat) {
    Tap(Named("KeyRight"));
    Press(Key::L);
    Tap(Named("KeyDown"));
    Press(Key::L);  // Right's: swapped
    ASSERT_FALSE(Bindings().AreDefaults());
    Tap(Named("DefaultKeysButton"));
    EXPECT_TRUE(Bindings().AreDefaults());
    EXPECT_EQ(Shows("KeyRight"), "D");
    EXPECT_EQ(Shows("KeyDown"), "S");
    EXPECT_TRUE(NextLaunch().AreDefaults());
}

TEST_F(SceneZeroKeysTest, AStoredKeyThatIsFixedOrNoKeyKeepsItsDefault) {
    StoredPreferences::SetInt(&prefs, KeysMenu::kStoredKeys[0], static_cast<int>(Key::Escape));
    StoredPreferences::SetInt(&prefs, KeysMenu::kStoredKeys[1], 100000);
    StoredPreferences::SetFloat(&prefs, KeysMenu::kStoredKeys[2], 3.0f);
    // Two actions on one key: the later is swapped off it, as a player's binding would be.
    StoredPreferences::SetInt(&prefs, KeysMenu::kStoredKeys[4], static_cast<int>(Key::D));
    engine::KeyBindings read;
    KeysMenu::ApplyStored(&prefs, read);
    EXPECT_EQ(read.Bound(KeyAction::Up), Key::W);
    EXPECT_EQ(read.Bound(KeyAction::Down), Key::S);
    EXPECT_EQ(read.Bound(KeyAction::Left), Key::A);
    EXPECT_EQ(read.Bound(KeyAction::Confirm), Key::D);
    EXPECT_EQ(read.Bound(KeyAction::Right), Key::Space);
}

TEST_F(SceneZeroKeysTest, TheLanguageRowSwitchesStoresAndReopensTheSettings) {
    Tap(Named("KeysBackButton"));
    const engine::StringTable* table = Scene().Service<engine::StringTable>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Language(), "en");
    const int loads = Scene().LoadCount();
    Tap(Named("LanguageButton"));
    ASSERT_TRUE(host.StepUntil([&] { return Scene().LoadCount() != loads; }, 5));
    host.Step(2);
    EXPECT_EQ(Scene().Service<engine::StringTable>()->Language(), "de");
    EXPECT_EQ(StoredPreferences::Int(&prefs, StoredPreferences::kLanguage), 1);
    EXPECT_TRUE(Named("settingsMenu").ActiveInHierarchy());
    EXPECT_EQ(Named("SettingsPanel").Child(0)->GetComponent<engine::Text>()->text, "Einstellungen");
    EXPECT_EQ(Named("LanguageButton").GetComponentInChildren<engine::Text>()->text, "Deutsch");
    // Round the row: after Spanish comes English again.
    for (const char* language : {"fr", "es", "en"}) {
        const int before = Scene().LoadCount();
        Tap(Named("LanguageButton"));
        ASSERT_TRUE(host.StepUntil([&] { return Scene().LoadCount() != before; }, 5));
        host.Step(2);
        EXPECT_EQ(Scene().Service<engine::StringTable>()->Language(), language);
    }
    EXPECT_EQ(StoredPreferences::Int(&prefs, StoredPreferences::kLanguage), 0);
}

}  // namespace
