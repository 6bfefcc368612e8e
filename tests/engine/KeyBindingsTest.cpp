// The player's keys: one per action, swapped rather than lost, the fixed keys never taken.
#include "engine/input/KeyBindings.h"

#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

using engine::Key;
using engine::KeyAction;
using engine::KeyBindings;

// Every action still has a key, and no key serves two.
void ExpectEachActionItsOwnKey(const KeyBindings& keys) {
    // The insert below reports false for a key already seen, which is how a shared key is found.
    std::set<Key> seen;
    for (std::size_t i = 0; i < engine::kKeyActionCount; ++i) {
        const Key key = keys.Bound(static_cast<KeyAction>(i));
        EXPECT_FALSE(KeyBindings::Reserved(key)) << i;
        EXPECT_TRUE(seen.insert(key).second) << "two actions on " << KeyBindings::Name(key);
    }
}

TEST(KeyBindingsTest, StartsOnTheDefaults) {
    const KeyBindings keys;
    EXPECT_EQ(keys.Bound(KeyAction::Up), Key::W);
    EXPECT_EQ(keys.Bound(KeyAction::Down), Key::S);
    EXPECT_EQ(keys.Bound(KeyAction::Left), Key::A);
    EXPECT_EQ(keys.Bound(KeyAction::Right), Key::D);
    EXPECT_EQ(keys.Bound(KeyAction::Confirm), Key::Space);
    EXPECT_EQ(keys.Bound(KeyAction::Back), Key::Backspace);
    EXPECT_TRUE(keys.AreDefaults());
    ExpectEachActionItsOwnKey(keys);
}

TEST(KeyBindingsTest, AKeyHeldByAnotherActionIsSwappedNeverLost) {
    // The rows run in order on one KeyBindings, so each starts from what the row before left
    // behind.
    const struct {
        KeyAction action;
        Key key;
        // What Bind returns: the action that held the key until now, or nothing when the key was
        // free, already this action's own, or refused.
        std::optional<KeyAction> tookFrom;
    } steps[] = {
        {KeyAction::Up, Key::I, std::nullopt},          // a free key
        {KeyAction::Down, Key::I, KeyAction::Up},       // Up gets Down's S
        {KeyAction::Confirm, Key::S, KeyAction::Up},    // Up gets Space
        {KeyAction::Confirm, Key::S, std::nullopt},     // already its own
        {KeyAction::Back, Key::Space, KeyAction::Up},   // Up gets Backspace
        {KeyAction::Left, Key::Return, std::nullopt},   // fixed: refused
        {KeyAction::Right, Key::Escape, std::nullopt},  // fixed: refused
    };
    KeyBindings keys;
    for (const auto& step : steps) {
        // An empty result does not tell a refusal from a free key; the Bound checks after the loop
        // do, with Left still on A and Right still on D.
        EXPECT_EQ(keys.Bind(step.action, step.key), step.tookFrom) << KeyBindings::Name(step.key);
        ExpectEachActionItsOwnKey(keys);
    }
    // Up was robbed three times and each time got the key the taker gave up: I, then S, then
    // Space, then Backspace.
    EXPECT_EQ(keys.Bound(KeyAction::Up), Key::Backspace);
    EXPECT_EQ(keys.Bound(KeyAction::Down), Key::I);
    EXPECT_EQ(keys.Bound(KeyAction::Left), Key::A);
    EXPECT_EQ(keys.Bound(KeyAction::Right), Key::D);
    EXPECT_EQ(keys.Bound(KeyAction::Confirm), Key::S);
    EXPECT_EQ(keys.Bound(KeyAction::Back), Key::Space);
    EXPECT_FALSE(keys.AreDefaults());
    keys.ResetToDefaults();
    EXPECT_TRUE(keys.AreDefaults());
}

TEST(KeyBindingsTest, TheFixedKeysAreReserved) {
    // These are keys, not actions: the arrow keys are fixed, while the actions Up, Down, Left and
    // Right start on letters and may be bound anew.
    for (const Key key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Return, Key::KeypadEnter,
                          Key::Escape, Key::Back, Key::Tab, Key::F11, Key::Unknown}) {
        EXPECT_TRUE(KeyBindings::Reserved(key)) << KeyBindings::Name(key);
    }
    // Backspace is free to bind although the Back action starts on it; the reserved one is
    // Key::Back.
    for (const Key key : {Key::W, Key::Space, Key::Backspace, Key::Digit5, Key::F5, Key::Home}) {
        EXPECT_FALSE(KeyBindings::Reserved(key)) << KeyBindings::Name(key);
    }
}

TEST(KeyBindingsTest, NamesAKeyAsItsCapReadsIt) {
    // The name is what the player reads, not the enumerator: Digit0 gives "0" and PageDown gives
    // "Page Down".
    EXPECT_EQ(KeyBindings::Name(Key::W), "W");
    EXPECT_EQ(KeyBindings::Name(Key::Z), "Z");
    EXPECT_EQ(KeyBindings::Name(Key::Digit0), "0");
    EXPECT_EQ(KeyBindings::Name(Key::F12), "F12");
    EXPECT_EQ(KeyBindings::Name(Key::Space), "Space");
    EXPECT_EQ(KeyBindings::Name(Key::PageDown), "Page Down");
}

TEST(KeyBindingsTest, AKeyActsOnlyForItsActionAndNotWhileCapturing) {
    engine::Input input;
    KeyBindings keys;
    ASSERT_FALSE(keys.Bind(KeyAction::Up, Key::I).has_value());
    input.Queue(engine::InputEvent::OfKey(engine::InputEvent::Kind::KeyDown, Key::I));
    input.BeginFrame();
    EXPECT_TRUE(keys.Pressed(input, KeyAction::Up));
    EXPECT_TRUE(keys.Held(input, KeyAction::Up));
    EXPECT_FALSE(keys.Held(input, KeyAction::Down));
    // The key is still down in input and still bound to Up; the flag alone makes Pressed and Held
    // answer false, so a key pressed to be bound does not act as well.
    keys.capturing = true;
    EXPECT_FALSE(keys.Pressed(input, KeyAction::Up));
    EXPECT_FALSE(keys.Held(input, KeyAction::Up));
}

}  // namespace
