// The settings panel, the joystick placement screen, the sound and music switches and the music
// player through the real scene 0: what a player's taps do, what reaches the disk, and what a
// reload keeps.
#include "support/SceneZeroFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Key.h"
#include "engine/render/Pixel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/controls/CameraFollow.h"
#include "game/controls/FixedJoyStick.h"
#include "game/controls/Joystick.h"
#include "game/ads/BannerAd.h"
#include "game/flow/GameManager.h"
#include "game/run/RunState.h"
#include "game/ui/BackgroundTrack.h"
#include "game/ui/Settings.h"
#include "game/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

using engine::Vec2;
using scene_test::SceneZeroFixture;

// These tests drive scene 0 by taps, scripted pointer moves and key presses, then check three
// places: the live objects, the preferences held in memory (prefs) and the file as a fresh read
// sees it (OnDisk). The two stores are kept apart because some switches only write to memory, and
// a later save puts them on disk. A typical test loads, steps, taps and checks, then calls Reload
// to see what the new scene takes from the store. Preferences meant to be there at the start must
// be set before Load.
class SceneZeroSettingsTest : public SceneZeroFixture {
protected:
    // What is on disk now, read as the next launch would.
    engine::Preferences OnDisk() { return engine::Preferences::Open(prefs.Path()); }

    // The four accessors dereference the search result at once, so a scene that holds the object
    // must be loaded. Each call searches again, so the same helper serves before and after a
    // Reload.
    game::UserInterface& Ui() { return *Scene().FindObjectOfType<game::UserInterface>(); }
    game::Settings& Settings() { return *Scene().FindObjectOfType<game::Settings>(); }
    game::Joystick& Floating() { return *Scene().FindObjectOfType<game::Joystick>(); }
    game::CameraFollow& Follow() { return *Scene().FindObjectOfType<game::CameraFollow>(); }
    engine::Toggle& ToggleNamed(const std::string& name) {
        return *Named(name).GetComponent<engine::Toggle>();
    }
    // Drops the depth; tests compare the result with pointer positions, so both use the same
    // screen coordinates, with y growing upwards.
    Vec2 ScreenAt(const std::string& name) { return Named(name).transform.Position().XY(); }
    // Loads scene 0 again as the game does and runs its first frame.
    void Reload() {
        // A gtest ASSERT returns from the function it stands in, so a failed load skips the steps
        // here but the calling test still runs on. The same holds for the other helpers that
        // assert.
        ASSERT_TRUE(Scene().LoadScene(0));
        host.Step(2);
    }
    // Checks ActiveInHierarchy rather than ActiveSelf, so the panel's parents have to be active
    // too.
    void OpenSettings() {
        Tap(Named("SettingsButton"));
        ASSERT_TRUE(Named("settingsMenu").ActiveInHierarchy());
    }
    // Goes through the settings panel as a player would, and leaves the fixed joystick switched on
    // as a side effect.
    void OpenPlacement() {
        OpenSettings();
        // The placement button is hidden while the fixed joystick is off. A tap flips the toggle,
        // so tapping it when it is already on would hide the button instead.
        if (!ToggleNamed("fixJoystick").IsOn()) {
            Tap(Named("fixJoystick"));
        }
        Tap(Named("changeFJSPositionButton"));
        ASSERT_TRUE(Named("joystickMenu").ActiveInHierarchy());
    }
    // Looks at the volume recorded when the clip started, not at its volume now, so music that
    // starts loud and is turned down a frame later still fails. The count comes first: without it
    // the loop would pass when no music had started.
    void ExpectMusicStartedOnceAt(float volume) {
        ASSERT_EQ(audio.CountStarted("music"), 1);
        for (const engine::StartedSound& started : audio.Started()) {
            if (started.clip == "music") {
                EXPECT_FLOAT_EQ(started.volume, volume);
            }
        }
    }
    // The key is scripted inside one step, and a second step runs before the caller looks at the
    // result.
    void PressKey(engine::Key key) {
        host.Step(1, [&] { host.Script().Tap(key); });
        host.Step(1);
    }
};

TEST_F(SceneZeroSettingsTest, AFirstLaunchShowsTheDefaultsAndWritesNothing) {
    Load();
    host.Step(3);
    EXPECT_TRUE(ToggleNamed("fixCamera").IsOn());
    EXPECT_FALSE(ToggleNamed("fixJoystick").IsOn());
    EXPECT_TRUE(Floating().Enabled());
    EXPECT_FALSE(Named("fJSiC").ActiveSelf());
    EXPECT_FALSE(Named("changeFJSPositionButton").ActiveSelf());
    // Memory is checked as well as the file, because a default put into prefs while reading would
    // reach the disk with the next save.
    EXPECT_EQ(prefs.KeyCount(), 0u);
    EXPECT_EQ(OnDisk().KeyCount(), 0u);
}

TEST_F(SceneZeroSettingsTest, TheFixedJoystickIsStoredOnDiskAndAppliesAfterAReloadUnopened) {
    Load();
    host.Step();
    OpenSettings();
    Tap(Named("fixJoystick"));
    EXPECT_FALSE(Floating().Enabled());
    EXPECT_TRUE(Named("fJSiC").ActiveSelf());
    EXPECT_TRUE(Named("fJSoC").ActiveSelf());
    EXPECT_TRUE(Named("changeFJSPositionButton").ActiveInHierarchy());
    // Read straight after the tap, with the panel still open: this switch saves by itself, unlike
    // the sound switch.
    EXPECT_EQ(OnDisk().GetInt("fixJoystick"), 1);

    // From here to the next OpenSettings the panel stays closed, so the stored choice has to be
    // applied by the load itself and not by opening the panel.
    Reload();
    EXPECT_FALSE(Named("settingsMenu").ActiveInHierarchy());
    EXPECT_FALSE(Floating().Enabled());
    EXPECT_TRUE(Named("fJSiC").ActiveSelf());
    EXPECT_TRUE(Named("fJSoC").ActiveSelf());
    EXPECT_TRUE(ToggleNamed("fixJoystick").IsOn());

    // And back: the floating stick again, the fixed one's pictures and button hidden at once.
    OpenSettings();
    Tap(Named("fixJoystick"));
    EXPECT_TRUE(Floating().Enabled());
    EXPECT_FALSE(Named("fJSiC").ActiveSelf());
    EXPECT_FALSE(Named("changeFJSPositionButton").ActiveSelf());
    EXPECT_EQ(OnDisk().GetInt("fixJoystick"), 0);
}

// The fixed stick belongs to the run: chosen, it waits out of sight behind the start menu (where
// its ring would peek out between the buttons) and shows with the in-game display.
TEST_F(SceneZeroSettingsTest, TheChosenFixedStickIsOutOfSightUntilTheRunStarts) {
    // Set before Load, so the scene starts with the fixed stick already chosen.
    prefs.SetInt("fixJoystick", 1);
    Load();
    host.Step(2);
    for (const char* picture : {"fJSiC", "fJSoC"}) {
        // ActiveSelf is the picture's own flag and ActiveInHierarchy also counts its parents. True
        // and false together mean the stick is chosen but a parent hides it; starting the run then
        // makes both true.
        EXPECT_TRUE(Named(picture).ActiveSelf()) << picture << ": chosen";
        EXPECT_FALSE(Named(picture).ActiveInHierarchy()) << picture << ": drawn on the start menu";
    }
    Tap(Named("StartButton"));
    host.Step(2);
    for (const char* picture : {"fJSiC", "fJSoC"}) {
        EXPECT_TRUE(Named(picture).ActiveInHierarchy()) << picture << ": not drawn in the run";
    }
    EXPECT_FALSE(Floating().Enabled());
}

// The banner of the start menu stays up while the settings panel is open over it: the panel, and
// everything on it, stays clear of the banner's strip and on the screen, at the window sizes of
// the phones the game is laid out for.
TEST_F(SceneZeroSettingsTest, ThePanelStaysClearOfTheBannerAtEveryWindowSize) {
    const struct {
        int width;
        int height;
    } sizes[] = {{360, 640}, {414, 736}, {540, 960}, {589, 1048}, {1080, 1920}};
    // Comes before Load, so that the scene is built with ads in use.
    UseAds();
    Load();
    for (const auto& size : sizes) {
        // The size is changed before the reload so that the new scene is laid out for it from its
        // first frame.
        host.GetScreen().width = size.width;
        host.GetScreen().height = size.height;
        Reload();
        host.Step(2);  // the banner has loaded
        const auto* banner = Scene().FindObjectOfType<game::BannerAd>();
        ASSERT_NE(banner, nullptr);
        ASSERT_TRUE(banner->banner->Showing());
        // The strip starts at the bottom edge, y 0, so its height is also the y of its top edge.
        const float bannerTop = banner->banner->Height();
        ASSERT_GT(bannerTop, 0.0f);
        OpenSettings();
        host.Step(1);
        ASSERT_TRUE(banner->banner->Showing()) << "the banner stays over the open panel";

        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        const engine::Rect panel =
            Named("SettingsPanel").GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(panel.min.y, bannerTop) << at;
        EXPECT_LE(panel.max.y, static_cast<float>(size.height)) << at;
        for (const engine::RectTransform* widget :
             Named("SettingsPanel").GetComponentsInChildren<engine::RectTransform>()) {
            // Only the vertical extent is compared. The panel itself was just found to lie between
            // the banner and the top of the screen, so a widget within the panel's extent is clear
            // of both too.
            const engine::Rect r = widget->ScreenRect();
            EXPECT_GE(r.min.y, panel.min.y) << at << ": " << widget->Object().name;
            EXPECT_LE(r.max.y, panel.max.y) << at << ": " << widget->Object().name;
        }
        Tap(Named("SettingsBackButton"));
    }
}

// The panel is solid: nothing of the menu or the level under it shows through around its words.
TEST_F(SceneZeroSettingsTest, NothingUnderThePanelShowsThroughIt) {
    host.GetScreen().width = 360;
    host.GetScreen().height = 640;
    Load();
    host.Step(2);
    OpenSettings();
    host.Step(20);
    const auto before = Render("");

    // Something else under the panel: the start menu's own widgets gone, the level moved along.
    engine::GameObject& menu = Named("StartMenu");
    for (int i = 0; i < menu.ChildCount(); ++i) {
        // The settings menu is a child of the start menu, so it must be left out here or the panel
        // under test would vanish as well.
        if (menu.Child(i)->name != "settingsMenu") {
            menu.Child(i)->SetActive(false);
        }
    }
    engine::GameObject& camera = Follow().Object();
    camera.transform.SetPosition(camera.transform.Position() + engine::Vec3{3.5f, 2.5f, 0.0f});
    // With the follower still running, the next step could bring the camera back to the player and
    // undo the move.
    Follow().SetEnabled(false);
    host.Step(1);
    const auto after = Render("");

    // The empty band of the panel between the joystick row and the info box (panel pixels
    // y 250 to 390 above its centre, x -400 to 400).
    const engine::Rect panel =
        Named("SettingsPanel").GetComponent<engine::RectTransform>()->ScreenRect();
    // The sample points are given in a panel 1000 units wide. If the panel were 300 pixels wide,
    // the scale would be 0.3 and x = -400 would land 120 pixels left of the centre.
    const float scale = panel.Width() / 1000.0f;
    const engine::Vec2 centre = panel.Centre();
    const int height = before->Height();
    int differing = 0;
    // Both ends are included, giving 15 rows of 81 points, 1215 samples in all.
    for (float y = 250.0f; y <= 390.0f; y += 10.0f) {
        for (float x = -400.0f; x <= 400.0f; x += 10.0f) {
            const int px = static_cast<int>(centre.x + x * scale);
            // Screen rectangles count y from the bottom and pictures count rows from the top, so y
            // is flipped: at height 640, y 400 is read from row 239.
            const int py = height - 1 - static_cast<int>(centre.y + y * scale);
            const engine::Pixel p = before->PixelAt(px, py);
            const engine::Pixel q = after->PixelAt(px, py);
            // The three channel differences are added up, and a sum of up to 3 passes, so a tiny
            // change in shade does not count as something showing through.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 3) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "points of the panel where what lies under it shows";
}

TEST_F(SceneZeroSettingsTest, TheCameraSwitchOffGivesTheDelayedCameraAfterAReload) {
    Load();
    host.Step();
    ASSERT_TRUE(Follow().fixedCamera);
    OpenSettings();
    Tap(Named("fixCamera"));
    // The switch acts on the running camera at once. The check after the reload shows that the
    // stored 0 gives the same result in a new scene.
    EXPECT_FALSE(Follow().fixedCamera);
    EXPECT_EQ(OnDisk().GetInt("fixCamera"), 0);
    Reload();
    EXPECT_FALSE(Follow().fixedCamera);
    EXPECT_FALSE(ToggleNamed("fixCamera").IsOn());
}

TEST_F(SceneZeroSettingsTest, KeysOfTheWrongTypeCountAsAbsent) {
    // The values are picked to differ from the defaults: were this 0.0 converted to an integer,
    // the camera switch would come up off, and the joystick's 1.0 would turn the fixed stick on.
    prefs.SetFloat("fixCamera", 0.0f);
    prefs.SetFloat("fixJoystick", 1.0f);
    prefs.SetFloat("Sound", 0.0f);
    prefs.SetFloat("currLevel", 40.0f);
    prefs.SetInt("JoystickXPos", 100);
    // This one has the right type, but its partner for x does not. A place needs both halves, so
    // the stick is expected at the default (756, 324) and not at height 900.
    prefs.SetFloat("JoystickYPos", 900.0f);
    Load();
    host.Step();
    EXPECT_TRUE(Follow().fixedCamera);
    EXPECT_TRUE(ToggleNamed("fixCamera").IsOn());
    EXPECT_TRUE(Floating().Enabled());
    EXPECT_TRUE(game::RunState::Of(Scene()).SoundOn());
    // The shown level comes from the configured start value, not from the 40 stored as a float.
    EXPECT_EQ(Ui().prestigeLevelText->text, std::to_string(values.levelSystem.level));
    EXPECT_EQ(ScreenAt("fJSiC"), (Vec2{756.0f, 324.0f}));
}

TEST_F(SceneZeroSettingsTest, AChoiceReplacesAStoredValueOfTheWrongType) {
    prefs.SetFloat("fixCamera", 1.0f);
    prefs.SetInt("JoystickXPos", 100);
    prefs.SetInt("JoystickYPos", 100);
    prefs.SetFloat("Sound", 1.0f);
    Load();
    host.Step();
    OpenSettings();
    Tap(Named("fixCamera"));
    Tap(Named("SettingsBackButton"));
    Tap(Named("SoundOnButton"));
    OpenPlacement();
    host.Step();
    // Nothing was dragged, so this saves the place the circle opened at. The integer 100s count as
    // absent, which makes that the default (756, 324).
    Tap(Named("SaveButton"));
    Reload();
    const engine::Preferences disk = OnDisk();
    // The type is checked beside the value: the choice has to turn the stored Float into an Int,
    // not just change its number.
    EXPECT_EQ(disk.TypeOf("fixCamera"), engine::Preferences::ValueType::Int);
    EXPECT_EQ(disk.GetInt("fixCamera"), 0);
    EXPECT_EQ(disk.TypeOf("Sound"), engine::Preferences::ValueType::Int);
    EXPECT_EQ(disk.GetInt("Sound"), 0);
    EXPECT_EQ(disk.GetFloat("JoystickXPos"), 756.0f);
    EXPECT_EQ(disk.GetFloat("JoystickYPos"), 324.0f);
    EXPECT_FALSE(Follow().fixedCamera);
    EXPECT_FALSE(game::RunState::Of(Scene()).SoundOn());
}

TEST_F(SceneZeroSettingsTest, TheInfoButtonsWriteTheirTextsAndTheBoxEmptiesOnATap) {
    Load();
    host.Step();
    OpenSettings();
    // The one text box is shared by the info buttons. The comparison is with the whole string, so
    // each tap must replace the previous text rather than add to it.
    engine::Text& box = *Named("infoBoxText").GetComponent<engine::Text>();
    const struct {
        const char* button;
        const char* text;
    } infos[] = {
        // "Fixed" is fixed on the player; the text must not read as a camera that stays put.
        {"FixCameraInfo",
         "On: the camera stays fixed on the player, moving with each step. Off: it waits while "
         "the player walks about the middle, then catches up."},
        {"FixJoystickInfo",
         "Fix your Joystick in a certain place. If you turn Fixed Joystick off your Joystick "
         "will disappear when you don't touch the screen."},
        // The switch does nothing visible with the floating stick; the text says so.
        {"LeftHandedInfo",
         "Puts the fixed joystick on the left, unless you placed it yourself. The floating "
         "joystick appears wherever you touch, so it is not changed."},
    };
    for (const auto& info : infos) {
        Tap(Named(info.button));
        EXPECT_EQ(box.text, info.text) << info.button;
    }
    Tap(Named("InfoBox"));
    EXPECT_EQ(box.text, "");
}

TEST_F(SceneZeroSettingsTest, EscapeClosesThePlacementScreenThenTheSettingsPanel) {
    Load();
    host.Step();
    OpenPlacement();
    // One press closes one level: first the placement screen, then, with the next press, the panel
    // it was opened from.
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(Named("joystickMenu").ActiveInHierarchy());
    EXPECT_TRUE(Named("StartMenu").ActiveInHierarchy());
    EXPECT_TRUE(Named("settingsMenu").ActiveInHierarchy()) << "back to the panel it came from";
    // Uses Back in place of Escape, so both keys are covered by the same way out.
    PressKey(engine::Key::Back);
    EXPECT_FALSE(Named("settingsMenu").ActiveInHierarchy());
    Tap(Named("SettingsButton"));
    Tap(Named("SettingsBackButton"));
    EXPECT_FALSE(Named("settingsMenu").ActiveInHierarchy());
}

TEST_F(SceneZeroSettingsTest, PlacementDragsClampedSavesResetsAndGoesBackWithoutStoring) {
    Load();
    host.Step();
    OpenPlacement();
    host.Step();
    EXPECT_EQ(ScreenAt("innerCirlce"), (Vec2{756.0f, 324.0f}));

    // Press, move and release each get a step of their own, so the screen sees them as separate
    // frames of one drag. The press lands on the circle's centre.
    host.Step(1, [&] { host.Script().Press({756.0f, 324.0f}); });
    host.Step(1, [&] { host.Script().MoveTo({50.0f, 1800.0f}); });
    host.Step(1);
    // The pointer went to (50, 1800), outside the allowed box: x is raised to 216 and y lowered to
    // 960, each on its own axis.
    EXPECT_EQ(ScreenAt("innerCirlce"), (Vec2{216.0f, 960.0f}));
    host.Step(1, [&] { host.Script().Release(); });
    host.Step(1, [&] { host.Script().MoveTo({500.0f, 500.0f}); });
    EXPECT_EQ(ScreenAt("innerCirlce"), (Vec2{216.0f, 960.0f})) << "released: it stays";

    Tap(Named("SaveButton"));
    {
        const engine::Preferences disk = OnDisk();
        EXPECT_EQ(disk.TypeOf("JoystickXPos"), engine::Preferences::ValueType::Float);
        EXPECT_EQ(disk.GetFloat("JoystickXPos"), 216.0f);
        EXPECT_EQ(disk.GetFloat("JoystickYPos"), 960.0f);
    }
    // Saving also moves the real stick's two pictures at once, without a reload.
    EXPECT_EQ(ScreenAt("fJSiC"), (Vec2{216.0f, 960.0f}));
    EXPECT_EQ(ScreenAt("fJSoC"), (Vec2{216.0f, 960.0f}));

    Tap(Named("ResetButton"));
    EXPECT_EQ(ScreenAt("innerCirlce"), (Vec2{756.0f, 324.0f}));
    EXPECT_EQ(ScreenAt("fJSiC"), (Vec2{756.0f, 324.0f}));
    // Reset writes the default place to disk itself; the save button is not tapped again.
    EXPECT_EQ(OnDisk().GetFloat("JoystickXPos"), 756.0f);
    EXPECT_EQ(OnDisk().GetFloat("JoystickYPos"), 324.0f);

    host.Step(1, [&] { host.Script().Press({756.0f, 324.0f}); });
    // (600, 500) lies inside the allowed box, so the circle does move. That makes the unchanged
    // values below the result of leaving without saving, not of clamping.
    host.Step(1, [&] { host.Script().MoveTo({600.0f, 500.0f}); });
    host.Step(1, [&] { host.Script().Release(); });
    Tap(Named("BackButton"));
    EXPECT_FALSE(Named("joystickMenu").ActiveInHierarchy());
    EXPECT_TRUE(Named("StartMenu").ActiveInHierarchy());
    EXPECT_EQ(ScreenAt("fJSiC"), (Vec2{756.0f, 324.0f}));
    // Memory is checked too, because an unsaved place left in prefs would reach the disk with the
    // next save of any other setting.
    EXPECT_EQ(prefs.GetFloat("JoystickXPos"), 756.0f);
    EXPECT_EQ(OnDisk().GetFloat("JoystickXPos"), 756.0f);
}

TEST_F(SceneZeroSettingsTest, LeavingTheScreenMidDragEndsTheDrag) {
    Load();
    host.Step();
    OpenPlacement();
    host.Step();
    host.Step(1, [&] { host.Script().Press({756.0f, 324.0f}); });
    host.Step(1, [&] { host.Script().MoveTo({600.0f, 500.0f}); });
    // Closes the screen while the pointer is still down; the release comes only after the screen
    // has gone.
    PressKey(engine::Key::Escape);
    host.Step(1, [&] { host.Script().Release(); });
    ASSERT_FALSE(Named("joystickMenu").ActiveInHierarchy());
    // Escape went back to the settings panel, which is still open, so the placement button can be
    // tapped directly.
    Tap(Named("changeFJSPositionButton"));
    host.Step();
    // A drag still held would pull the circle under the save button's tap.
    Tap(Named("SaveButton"));
    // The circle stays where the broken-off drag left it, so saving now stores (600, 500). A drag
    // that had survived would have stored a place pulled towards the save button.
    EXPECT_EQ(OnDisk().GetFloat("JoystickXPos"), 600.0f);
    EXPECT_EQ(OnDisk().GetFloat("JoystickYPos"), 500.0f);
}

TEST_F(SceneZeroSettingsTest, AStoredPlaceIsKeptInsideTheAllowedBoxOfThisScreen) {
    const struct {
        const char* name;
        float x;
        float y;
        Vec2 expected;
    } cases[] = {
        {"saved on a larger screen", 50.0f, 1800.0f, {216.0f, 960.0f}},
        {"inside", 300.0f, 400.0f, {300.0f, 400.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a preferences file of its own, so a place from one case cannot reach the
        // next. It has to be swapped before Load.
        prefs = engine::Preferences::Open(folder.Path(c.name));
        prefs.SetFloat("JoystickXPos", c.x);
        prefs.SetFloat("JoystickYPos", c.y);
        Load();
        host.Step();
        // In the first case x 50 becomes 216 and y 1800 becomes 960. The second place is inside
        // the box and must come through unchanged.
        EXPECT_EQ(ScreenAt("fJSiC"), c.expected);
        EXPECT_EQ(ScreenAt("fJSoC"), c.expected);
    }
}

TEST_F(SceneZeroSettingsTest, OnlyOneMusicVoiceEverPlaysAcrossLoadsAndIsNeverRestarted) {
    Load();
    host.Step(2);
    ASSERT_EQ(audio.CountStarted("music"), 1);
    for (int load = 0; load < 3; ++load) {
        Reload();
    }
    // A count still at 1 after three reloads rules out both a second voice and a restart of the
    // first, since either would add a start.
    EXPECT_EQ(audio.CountStarted("music"), 1);
    EXPECT_TRUE(audio.IsClipPlaying("music"));
    EXPECT_EQ(Scene().FindObjectsOfType<game::BackgroundTrack>().size(), 1u);
    EXPECT_EQ(Ui().BackGroundTrack.Get(), nullptr) << "this scene's copy removed itself";
    // The surviving player is reached through the run state, as the interface's own reference is
    // empty after a reload.
    ASSERT_NE(game::RunState::Of(Scene()).backgroundTrackPlayer.Get(), nullptr);

    // Should the survivor ever go, nothing keeps pointing at it.
    Scene().Destroy(game::RunState::Of(Scene()).backgroundTrackPlayer->Object());
    host.Step();
    EXPECT_EQ(game::RunState::Of(Scene()).backgroundTrackPlayer.Get(), nullptr);
    EXPECT_FALSE(audio.IsClipPlaying("music"));
}

TEST_F(SceneZeroSettingsTest, MusicSwitchedOffStaysSilentAfterAReload) {
    Load();
    host.Step(2);
    EXPECT_EQ(audio.ClipVolume("music"), 1.0f);
    Tap(Named("MusicOnButton"));
    // Switching off mutes the music by volume, and the other button brings it back to 1.
    EXPECT_EQ(audio.ClipVolume("music"), 0.0f);
    EXPECT_TRUE(Named("MusicOffButton").ActiveSelf());
    Reload();
    EXPECT_EQ(audio.ClipVolume("music"), 0.0f);
    EXPECT_TRUE(Named("MusicOffButton").ActiveSelf());
    EXPECT_FALSE(Named("MusicOnButton").ActiveSelf());
    Tap(Named("MusicOffButton"));
    EXPECT_EQ(audio.ClipVolume("music"), 1.0f);
}

TEST_F(SceneZeroSettingsTest, StoredMusicOffIsSilentFromTheFirstSample) {
    prefs.SetInt("Music", 0);
    Load();
    host.Step(2);
    // The start itself must already be at volume 0; muting only after the clip has begun would let
    // a moment of music through.
    ExpectMusicStartedOnceAt(0.0f);
}

TEST_F(SceneZeroSettingsTest, TheStoredMusicSliderHoldsFromTheFirstSample) {
    prefs.SetFloat("MusicVolume", 0.3f);
    Load();
    host.Step(2);
    ExpectMusicStartedOnceAt(0.3f);
}

TEST_F(SceneZeroSettingsTest, SoundOffStopsWhatPlaysAndNoEffectStarts) {
    Load();
    host.Step();
    game::GameManager& manager = *game::GameManager::Of(Scene());
    engine::AudioSource& steps = *Named("Player").GetComponent<engine::AudioSource>();
    // Started by hand, so that a looping effect is surely playing at the moment the switch is
    // tapped.
    steps.Play();
    ASSERT_TRUE(steps.IsPlaying());
    Tap(Named("SoundOnButton"));
    EXPECT_FALSE(game::RunState::Of(Scene()).SoundOn());
    EXPECT_FALSE(steps.IsPlaying()) << "the looped steps would play for good";
    EXPECT_TRUE(audio.IsClipPlaying("music")) << "music has its own switch";
    // Forgets the starts so far, the music's among them, so that whatever the loop below finds
    // began after the sound went off.
    audio.ClearStarted();
    // With the sound on, a collected item starts an effect, so these flags give the manager a
    // reason to play something. An empty list then means it was held back.
    manager.Run().itemCollected = true;
    manager.taskCompleted = true;
    host.Step(3);
    for (const engine::StartedSound& started : audio.Started()) {
        ADD_FAILURE() << started.clip << " started with the sound off";
    }
    EXPECT_EQ(prefs.GetInt("Sound"), 0);
    Reload();
    EXPECT_FALSE(game::RunState::Of(Scene()).SoundOn());
    EXPECT_TRUE(Named("SoundOffButton").ActiveSelf());
}

TEST_F(SceneZeroSettingsTest, ASwitchWrittenWithoutASaveIsOnDiskOnceASceneHasLoaded) {
    Load();
    host.Step();
    Tap(Named("SoundOnButton"));
    EXPECT_FALSE(OnDisk().HasKey("Sound")) << "the switch itself does not save";
    Reload();
    EXPECT_EQ(OnDisk().GetInt("Sound"), 0);
}

TEST_F(SceneZeroSettingsTest, ALoadWithNothingNewLeavesTheFileAlone) {
    // Only in memory at this point. It gives the first load something to save, so that a file
    // exists whose identity can be compared.
    prefs.SetInt("currLevel", 3);
    Load();
    host.Step();
    // The word struct is needed because stat is also the name of the function called below.
    struct stat before {};
    ASSERT_EQ(stat(prefs.Path().c_str(), &before), 0) << "the first load saved the level";
    Reload();
    Reload();
    struct stat after {};
    ASSERT_EQ(stat(prefs.Path().c_str(), &after), 0);
    // Every save replaces the file by a rename, so a new file would have a new inode.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(SceneZeroSettingsTest, VolumeSlidersChangeWhatTheMixerPlaysAndAreStored) {
    Load();
    host.Step(2);
    OpenSettings();
    Named("MusicVolume").GetComponent<engine::Slider>()->SetValue(0.25f);
    EXPECT_FLOAT_EQ(audio.ClipVolume("music"), 0.25f);
    Named("EffectsVolume").GetComponent<engine::Slider>()->SetValue(0.5f);
    // Clears the list so that the last start read below belongs to the collected item and not to
    // an earlier sound.
    audio.ClearStarted();
    game::GameManager::Of(Scene())->Run().itemCollected = true;
    host.Step();
    ASSERT_FALSE(audio.Started().empty());
    EXPECT_FLOAT_EQ(audio.Started().back().volume, 0.5f);
    EXPECT_FLOAT_EQ(audio.ClipVolume("music"), 0.25f) << "the effects slider leaves the music";

    Tap(Named("SettingsBackButton"));
    // The file is read once the panel has been left, not right after the sliders are set.
    EXPECT_FLOAT_EQ(OnDisk().GetFloat("MusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(OnDisk().GetFloat("EffectsVolume"), 0.5f);
    // Music off and on again keeps the slider's share.
    Tap(Named("MusicOnButton"));
    Tap(Named("MusicOffButton"));
    // The switch and the slider are separate: muting must not overwrite the share, so the music
    // returns to 0.25 and not to 1.
    EXPECT_FLOAT_EQ(audio.ClipVolume("music"), 0.25f);
    Reload();
    EXPECT_FLOAT_EQ(Named("MusicVolume").GetComponent<engine::Slider>()->Value(), 0.25f);
    EXPECT_FLOAT_EQ(audio.ClipVolume("music"), 0.25f);
}

TEST_F(SceneZeroSettingsTest, JoystickSizeOpacityAndLeftHandAreAppliedAndStored) {
    Load();
    host.Step();
    OpenSettings();
    Tap(Named("fixJoystick"));
    game::FixedJoyStick& fixed = *Scene().FindObjectOfType<game::FixedJoyStick>();
    // Taken before the size changes, as the base for the check below: the reach has to grow by the
    // same factor as the ring.
    const float reach = fixed.distance();
    engine::Slider& size = *Named("JoystickSize").GetComponent<engine::Slider>();
    size.SetValue(1.0f);
    // The slider runs from 0 to 1 and its upper end stands for the largest configured scale, so
    // 1.0 here does not mean a scale of 1.
    const float largest = values.settings.joystickSizeMax;
    EXPECT_FLOAT_EQ(Named("fJSoC").transform.localScale.x, largest);
    EXPECT_FLOAT_EQ(Named("OuterCircle").transform.localScale.x, largest);
    EXPECT_FLOAT_EQ(Floating().sizeScale, largest) << "the floating knob reaches the bigger ring";
    EXPECT_NEAR(fixed.distance(), reach * largest, 1e-3f) << "and so does the fixed one";
    // The lower end likewise stands for the configured minimum opacity, not simply for an alpha of
    // 0.
    Named("JoystickOpacity").GetComponent<engine::Slider>()->SetValue(0.0f);
    EXPECT_FLOAT_EQ(Named("fJSiC").GetComponent<engine::Image>()->color.a,
                    values.settings.joystickOpacityMin);

    Tap(Named("LeftHanded"));
    // Only x changes, from 756 to 324; the height stays at 324.
    EXPECT_EQ(ScreenAt("fJSiC"), (Vec2{324.0f, 324.0f})) << "no place stored: the default moves";
    EXPECT_EQ(OnDisk().GetInt("LeftHanded"), 1);
    Tap(Named("SettingsBackButton"));
    // What is stored is the scale that results, not the slider's position of 1.0.
    EXPECT_FLOAT_EQ(OnDisk().GetFloat("JoystickSize"), largest);

    Reload();
    EXPECT_FLOAT_EQ(Named("fJSoC").transform.localScale.x, largest);
    EXPECT_EQ(ScreenAt("fJSiC"), (Vec2{324.0f, 324.0f}));
    EXPECT_TRUE(ToggleNamed("LeftHanded").IsOn());
    OpenPlacement();
    host.Step();
    // The placement circle also opens at the left-hand default, so saving without a drag would not
    // throw the stick back to the right.
    EXPECT_EQ(ScreenAt("innerCirlce"), (Vec2{324.0f, 324.0f}));
}

}  // namespace
