// Where the fixed joystick may stand: the default place, the allowed box and how a stored place
// is read and kept inside that box.
#include "game/controls/FixedStickPlace.h"

#include "engine/TempFolder.h"
#include "engine/prefs/Preferences.h"
#include "game/run/StoredPreferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Vec2;
using game::FixedStickPlace;

// The box runs from 0.2 to 0.8 of the width and from 0.1 to 0.5 of the height. The default stands
// at 0.7 of the width, or 0.3 for the left hand, and 0.3 of the width high: on 720 × 1280 that is
// (504, 216) or (216, 216).
TEST(FixedStickPlaceTest, TheBoxIsTheLowerHalfWithoutItsEdgesAndTheDefaultComesFromTheWidth) {
    const struct {
        float width;
        float height;
        FixedStickPlace::Box box;
        Vec2 right;
        Vec2 left;
    } cases[] = {
        {1080.0f, 1920.0f, {216.0f, 864.0f, 192.0f, 960.0f}, {756.0f, 324.0f}, {324.0f, 324.0f}},
        {720.0f, 1280.0f, {144.0f, 576.0f, 128.0f, 640.0f}, {504.0f, 216.0f}, {216.0f, 216.0f}},
        // Landscape: the default stands above the box, as the width sets both coordinates.
        {1920.0f, 1080.0f, {384.0f, 1536.0f, 108.0f, 540.0f}, {1344.0f, 576.0f}, {576.0f, 576.0f}},
    };
    for (const auto& c : cases) {
        const FixedStickPlace::Box box = FixedStickPlace::Allowed(c.width, c.height);
        EXPECT_FLOAT_EQ(box.left, c.box.left) << c.width;
        EXPECT_FLOAT_EQ(box.right, c.box.right) << c.width;
        EXPECT_FLOAT_EQ(box.bottom, c.box.bottom) << c.width;
        EXPECT_FLOAT_EQ(box.top, c.box.top) << c.width;
        const Vec2 right = FixedStickPlace::Default(c.width, false);
        // The flag mirrors x alone, 1080 - 756 = 324, and leaves the height as it is.
        const Vec2 left = FixedStickPlace::Default(c.width, true);
        EXPECT_FLOAT_EQ(right.x, c.right.x) << c.width;
        EXPECT_FLOAT_EQ(right.y, c.right.y) << c.width;
        EXPECT_FLOAT_EQ(left.x, c.left.x) << c.width;
        EXPECT_FLOAT_EQ(left.y, c.left.y) << c.width;
    }
}

TEST(FixedStickPlaceTest, ClampKeepsEachCoordinateOnItsOwnAndSurvivesAnInsideOutBox) {
    const FixedStickPlace::Box box{216.0f, 864.0f, 192.0f, 960.0f};
    // Both coordinates are outside, so each goes to its nearest edge. In the next two cases only
    // one is, and the other stays untouched.
    EXPECT_EQ(FixedStickPlace::Clamp({50.0f, 1800.0f}, box), (Vec2{216.0f, 960.0f}));
    EXPECT_EQ(FixedStickPlace::Clamp({900.0f, 500.0f}, box), (Vec2{864.0f, 500.0f}));
    EXPECT_EQ(FixedStickPlace::Clamp({300.0f, 0.0f}, box), (Vec2{300.0f, 192.0f}));
    EXPECT_EQ(FixedStickPlace::Clamp({300.0f, 400.0f}, box), (Vec2{300.0f, 400.0f}));
    // A zero-sized screen gives a box of one point; nothing may fall outside it.
    const FixedStickPlace::Box point = FixedStickPlace::Allowed(0.0f, 0.0f);
    // All four edges are 0 here, so each coordinate ends at 0 whichever side it came from.
    EXPECT_EQ(FixedStickPlace::Clamp({-5.0f, 7.0f}, point), (Vec2{0.0f, 0.0f}));
}

TEST(FixedStickPlaceTest, AStoredPlaceNeedsBothCoordinatesAsFiniteFloats) {
    engine::test::TempFolder folder;
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the infinite value is
        // handed in as an argument.
        void (*store)(engine::Preferences&, float);
        bool found;
    } cases[] = {
        {"both floats",
         [](engine::Preferences& p, float) {
             p.SetFloat("JoystickXPos", 300.0f);
             p.SetFloat("JoystickYPos", 400.0f);
         },
         true},
        {"only x", [](engine::Preferences& p, float) { p.SetFloat("JoystickXPos", 300.0f); },
         false},
        {"y an int",
         [](engine::Preferences& p, float) {
             p.SetFloat("JoystickXPos", 300.0f);
             p.SetInt("JoystickYPos", 400);
         },
         false},
        {"x infinite",
         [](engine::Preferences& p, float bad) {
             p.SetFloat("JoystickXPos", bad);
             p.SetFloat("JoystickYPos", 400.0f);
         },
         false},
        {"y not a number",
         [](engine::Preferences& p, float) {
             p.SetFloat("JoystickXPos", 300.0f);
             p.SetFloat("JoystickYPos", std::nanf(""));
         },
         false},
    };
    for (const auto& c : cases) {
        // Each case opens a store under its own name. In a shared one, "only x" would find the y
        // left by the case before it.
        engine::Preferences prefs = engine::Preferences::Open(folder.Path(c.name));
        c.store(prefs, inf);
        const auto stored = FixedStickPlace::Stored(&prefs);
        EXPECT_EQ(stored.has_value(), c.found) << c.name;
        // The place may be read only if there is one; the line above has already judged whether
        // there should be.
        if (stored) {
            EXPECT_EQ(*stored, (Vec2{300.0f, 400.0f})) << c.name;
        }
    }
    // A missing store is valid input and counts as nothing stored.
    EXPECT_FALSE(FixedStickPlace::Stored(nullptr).has_value());
}

TEST(FixedStickPlaceTest, OnlyAStoredIntOneIsTheLeftHandedLayout) {
    engine::test::TempFolder folder;
    // One store serves the whole test, and each write below builds on the one before, so the order
    // of the steps matters.
    engine::Preferences prefs = engine::Preferences::Open(folder.Path("prefs.json"));
    EXPECT_FALSE(FixedStickPlace::LeftHanded(&prefs));
    prefs.SetFloat("LeftHanded", 1.0f);
    EXPECT_FALSE(FixedStickPlace::LeftHanded(&prefs)) << "a float counts as absent";
    // This constant names the same key as the literal "LeftHanded", or the float would still be in
    // the way.
    game::StoredPreferences::SetInt(&prefs, game::StoredPreferences::kLeftHanded, 1);
    EXPECT_TRUE(FixedStickPlace::LeftHanded(&prefs)) << "the int replaces the float";
    prefs.SetInt("LeftHanded", 2);
    // Exactly 1 is required; other non-zero ints do not count as true.
    EXPECT_FALSE(FixedStickPlace::LeftHanded(&prefs));
    EXPECT_FALSE(FixedStickPlace::LeftHanded(nullptr));
}

}  // namespace
