// Runs the App in this process: offscreen screenshots, a window on SDL's dummy video driver,
// pausing in the background, real input events reaching widgets, and clean quits.
#include "engine/core/Engine.h"
#include "engine/platform/App.h"
#include "engine/platform/WindowFit.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "engine/TestAssets.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::App;
using engine::AppOptions;
using engine::Pixel;
using engine::Scene;
using engine::SoftwareTarget;
using engine::Vec2;

// Calls a function from its Update on the frames it is told.
class FrameHook : public engine::Behaviour {
public:
    // Taken by value and moved, so a test can pass a lambda straight in; what the lambda captures
    // by reference has to live as long as the app runs.
    explicit FrameHook(std::function<void(int)> hook) : hook_(std::move(hook)) {}
    // Counts before calling, so the hook's first frame is 1. Added before the app runs, its number
    // matches the app's count: an event pushed at frame 2 still lets that frame finish, and
    // FramesRun() ends at 2.
    void Update() override { hook_(++frame_); }

private:
    std::function<void(int)> hook_;
    int frame_ = 0;
};

// A green square over the middle of the world and a red bar along the bottom of the canvas.
void BuildPicture(Scene& scene) {
    engine::GameObject& eye = scene.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.transform.localPosition = {0.0f, 0.0f, -10.0f};
    // Half the visible height, so ten units fill the picture from top to bottom. The pixel checks
    // below and the off-screen moves in the still-picture test rest on this number.
    eye.AddComponent<engine::Camera>().orthographicSize = 5.0f;
    auto& square = scene.CreateObject("square").AddComponent<engine::SpriteRenderer>("green");
    square.size = {2.0f, 2.0f};
    engine::Canvas& canvas = engine::Canvas::Create(scene);
    // Anchored to the middle of the canvas's bottom edge with its centre 100 above it, the bar
    // fills heights 0 to 200 of the 1080-wide reference. In a picture 270 wide the scale is a
    // quarter, hence 50 pixels.
    engine::RectTransform& bar = engine::RectTransform::Create(
        scene, "bar", &canvas.Object(), {0.0f, 100.0f}, {1080.0f, 200.0f}, {0.5f, 0.0f});
    bar.Object().AddComponent<engine::Image>().color = engine::Color(1.0f, 0.0f, 0.0f);
}

// Shared ground for tests that each make their own App: a temporary asset folder, option sets for
// offscreen and windowed runs, and a count of clean quits. The fixture outlives the app in the
// test body, so the quit callback may point back into it.
class AppTest : public ::testing::Test {
protected:
    testing_assets::TempAssets assets;
    // A count rather than a flag, so that a quit callback called twice fails a test as surely as
    // one left out.
    int quits = 0;

    // BuildPicture's sprite asks for this picture by name, so it has to exist before a scene is
    // drawn.
    void SetUp() override { assets.Square("green", "#00ff00"); }
    // The environment belongs to the whole process: without this, a later test would inherit the
    // dummy driver, or the impossible one from the last test.
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    AppOptions Options() {
        AppOptions options;
        options.assetDir = assets.Root();
        options.title = "test";
        return options;
    }
    // A windowed app on SDL's dummy video driver (no display), drawing in software.
    AppOptions WindowOptions() {
        // Evaluated as the argument of App's constructor, so the variable is in place before the
        // app starts SDL. The final 1 replaces a value the caller's shell may have set.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        AppOptions options = Options();
        options.softwareRenderer = true;
        options.vsync = false;
        return options;
    }
    void CountQuits(App& app) {
        app.onQuit = [this] { ++quits; };
    }
};

TEST_F(AppTest, AScreenshotRunDrawsOffscreenAndSavesThePictureOfTheLastFrame) {
    AppOptions options = Options();
    options.windowWidth = 270;
    options.windowHeight = 480;
    options.frames = 3;
    options.screenshotPath = assets.Root() / "shot.png";
    App app(options);
    CountQuits(app);
    // Run() can open the app by itself, as other tests here rely on; opening first lets the test
    // read the fitted screen size and check for failure before building the scene.
    ASSERT_TRUE(app.Open());
    EXPECT_EQ(app.GetScreen().width, 270);
    EXPECT_EQ(app.GetScreen().height, 480);
    BuildPicture(app.GetScene());
    std::vector<float> frameTimes;
    app.GetScene().CreateObject("clock").AddComponent<FrameHook>(
        [&](int) { frameTimes.push_back(app.GetScene().Clock().UnscaledDeltaTime()); });

    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 3u);
    EXPECT_EQ(quits, 1);
    // Compared exactly: an offscreen run advances by a fixed sixtieth of a second per frame,
    // whatever time the drawing really took.
    EXPECT_EQ(frameTimes, (std::vector<float>(3, 1.0f / 60.0f)));

    const auto picture = SoftwareTarget::Load(options.screenshotPath);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 270);
    EXPECT_EQ(picture->Height(), 480);
    // World: 48 pixels per unit, so the square covers 87..183 across the middle.
    EXPECT_EQ(picture->PixelAt(135, 240), (Pixel{0, 255, 0, 255}));
    // The square's upper edge is at 240 - 48 = 192, so this point lies 12 pixels above it and
    // shows the clear colour.
    EXPECT_EQ(picture->PixelAt(135, 180), (Pixel{0x1b, 0x24, 0x30, 255}));
    // The bar: the bottom 50 pixels.
    EXPECT_EQ(picture->PixelAt(10, 480 - 45), (Pixel{255, 0, 0, 255}));
    // The two points lie five pixels on either side of the bar's upper edge at row 430: row 435 is
    // red, row 425 is background.
    EXPECT_EQ(picture->PixelAt(10, 480 - 55), (Pixel{0x1b, 0x24, 0x30, 255}));
}

TEST_F(AppTest, AScreenshotOfAnotherShapeShowsTheLetterbox) {
    AppOptions options = Options();
    options.windowWidth = 300;
    options.windowHeight = 300;
    options.screenshotPath = assets.Root() / "square.png";
    App app(options);
    ASSERT_TRUE(app.Open());
    // The game keeps a 9:16 portrait shape: 300 × 9 / 16 = 168.75, rounded to 169. The saved
    // picture is still 300 wide, with about 65 black columns on either side.
    EXPECT_EQ(app.GetScreen().width, 169);
    EXPECT_EQ(app.GetScreen().height, 300);
    BuildPicture(app.GetScene());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 1u) << "a screenshot without a frame count draws one frame";
    const auto picture = SoftwareTarget::Load(options.screenshotPath);
    ASSERT_NE(picture, nullptr);
    // Columns 30 and 280 fall in the left and right black bars, while 150 is the middle of the
    // game's picture.
    EXPECT_EQ(picture->PixelAt(30, 150), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(picture->PixelAt(280, 150), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(picture->PixelAt(150, 150), (Pixel{0, 255, 0, 255}));
}

TEST_F(AppTest, AScreenshotThatCannotBeSavedIsAFailure) {
    AppOptions options = Options();
    options.windowWidth = 27;
    options.windowHeight = 48;
    options.screenshotPath = assets.Root() / "no-such-folder" / "shot.png";
    App app(options);
    // Echo off keeps the expected error out of the test's output; capture on is what lets the
    // message be counted below.
    app.GetScene().Logger().SetEcho(false);
    app.GetScene().Logger().SetCapture(true);
    CountQuits(app);
    // A failed save has its own exit code, 2, apart from the 1 of a window that cannot open. The
    // frame has run by then, so the quit callback is still due.
    EXPECT_EQ(app.Run(), 2);
    EXPECT_EQ(app.GetScene().Logger().CountContaining("the screenshot could not be saved"), 1);
    EXPECT_EQ(quits, 1) << "the preferences are still saved";
}

TEST_F(AppTest, AWindowDrawsFramesAndQuitsCleanlyOnAQuitEvent) {
    App app(WindowOptions());
    CountQuits(app);
    ASSERT_TRUE(app.Open());
    // The dummy display is 1024 × 768: the portrait window is fitted below the title bar's room.
    EXPECT_EQ(app.GetScreen().height, 768 - engine::kTitleBarAllowance);
    // The width follows from the height at 9:16: a height of 736 gives 414. The clicks in later
    // tests have to fall inside this size.
    EXPECT_EQ(app.GetScreen().width, 414);
    BuildPicture(app.GetScene());
    app.GetScene().CreateObject("closer").AddComponent<FrameHook>([](int frame) {
        if (frame == 2) {
            // Pushed in the middle of frame 2, the event is acted on after that frame is complete,
            // so two frames are counted and a third does not start.
            App::PushQuitEvent();
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 2u);
    EXPECT_EQ(quits, 1);
}

TEST_F(AppTest, AFrameCountEndsTheRunByItself) {
    AppOptions options = WindowOptions();
    options.frames = 4;
    App app(options);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 4u);
}

// SDL_PushEvent copies the event into its queue, so the local one may go. The app sees it at its
// next Tick, together with others pushed before then.
void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

// No real key is held down, so the modifiers travel inside the event itself; a shortcut such as
// Control+Q has to be recognised from there.
void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

// Coordinates are the window's, counted from its top left corner with y downwards, unlike the
// touch positions the game reads.
void PushClick(int x, int y, Uint32 type = SDL_MOUSEBUTTONDOWN) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

TEST_F(AppTest, TheLoopStandsStillWhileTheWindowIsInTheBackground) {
    App app(WindowOptions());
    ASSERT_TRUE(app.Open());
    // One frame has to be on the screen first, because losing the focus before the first picture
    // is handled differently, as the next test shows.
    ASSERT_TRUE(app.Tick());
    EXPECT_EQ(app.FramesRun(), 1u);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Tick() returns true although no frame runs: its result says whether the loop should go on,
    // not whether the game advanced.
    EXPECT_TRUE(app.Tick());
    EXPECT_TRUE(app.Tick());
    EXPECT_TRUE(app.Paused());
    EXPECT_EQ(app.FramesRun(), 1u);
    EXPECT_EQ(app.GetScene().Clock().FrameCount(), 1u);

    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The focus returns while the window is still minimised, so being away depends on both states
    // and the later event does not cancel the earlier one.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(app.Tick());
    EXPECT_TRUE(app.Paused()) << "still minimised";
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(app.Tick());
    EXPECT_TRUE(app.Paused()) << "back in front, waiting for the player";
    PushKey(SDLK_x);
    EXPECT_TRUE(app.Tick());
    EXPECT_FALSE(app.Paused());
    // The tick that takes the answering key also runs a frame, so play resumes at once, without a
    // further tick.
    EXPECT_EQ(app.FramesRun(), 2u);
    EXPECT_FALSE(app.GetInput().GetKeyDown(engine::Key::X)) << "the key that goes on is not played";
    // The time spent in the background must not reach the game as one huge step; the ordinary
    // limit on a frame's time holds here too.
    EXPECT_LE(app.GetScene().Clock().UnscaledDeltaTime(), app.Options().maxFrameSeconds);
}

// Making a window, the window system may hide and show it again (an OpenGL renderer remakes
// it): nothing pauses before the first picture is on the screen, and then only the state the
// events left counts.
TEST_F(AppTest, WindowEventsBeforeTheFirstPictureOnlyCountForTheStateTheyLeave) {
    // Each row's events are queued before the first Tick and so are handled together; paused is
    // the state expected once that tick is over.
    const struct {
        const char* name;
        std::vector<Uint8> events;
        bool paused;
    } cases[] = {
        {"hidden and shown again",
         {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
         false},
        {"focus lost and found", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
        {"left minimised", {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_MINIMIZED}, true},
    };
    for (const auto& c : cases) {
        // A new app for each row, since an app has its first picture only once.
        App app(WindowOptions());
        int left = 0;
        app.onLeave = [&] { ++left; };
        ASSERT_TRUE(app.Open());
        BuildPicture(app.GetScene());
        for (const Uint8 what : c.events) {
            PushWindowEvent(what);
        }
        EXPECT_TRUE(app.Tick()) << c.name;
        EXPECT_EQ(app.FramesRun(), 1u) << c.name << ": the first picture is drawn in any case";
        EXPECT_EQ(app.Paused(), c.paused) << c.name;
        EXPECT_EQ(left, c.paused ? 1 : 0) << c.name;
        // The second tick tells the cases apart: an app left minimised stays at one frame, the
        // others reach two.
        app.Tick();
        EXPECT_EQ(app.FramesRun(), c.paused ? 1u : 2u) << c.name;
        EXPECT_EQ(app.PausedPicturesDrawn(), c.paused ? 1u : 0u) << c.name;
        // A click is the game's unless the window really is away.
        PushClick(app.GetScreen().width / 2, app.GetScreen().height / 2);
        app.Tick();
        EXPECT_EQ(app.GetInput().TouchCount(), c.paused ? 0 : 1) << c.name;
    }
}

TEST_F(AppTest, WhilePausedTheLastFrameIsShownUnderTheNoticeAndDrawnAgainWhenUncovered) {
    App app(WindowOptions());
    ASSERT_TRUE(app.Open());
    BuildPicture(app.GetScene());
    ASSERT_TRUE(app.Tick());
    EXPECT_EQ(app.PausedPicturesDrawn(), 0u);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    app.Tick();
    EXPECT_EQ(app.PausedPicturesDrawn(), 1u) << "the notice shows as the game stops";
    app.Tick();
    EXPECT_EQ(app.PausedPicturesDrawn(), 1u) << "nothing changed, nothing drawn";
    // Each event may have spoilt what the window shows, so each costs one more drawing of the
    // notice: 1 + 2 = 3.
    for (Uint8 what : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        PushWindowEvent(what);
        app.Tick();
    }
    EXPECT_EQ(app.PausedPicturesDrawn(), 3u);
    EXPECT_EQ(app.FramesRun(), 1u) << "drawn again, not run";

    // A click while still unfocused is not the answer; one after the focus came back is, and it
    // presses nothing in the game.
    PushClick(270, 480);
    app.Tick();
    EXPECT_TRUE(app.Paused());
    // The first click is released before the focus returns, so the press further down is a new
    // one.
    PushClick(270, 480, SDL_MOUSEBUTTONUP);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    app.Tick();
    EXPECT_TRUE(app.Paused());
    PushClick(270, 480);
    app.Tick();
    EXPECT_FALSE(app.Paused());
    EXPECT_EQ(app.FramesRun(), 2u);
    // The answering press is swallowed, and so is its release below; otherwise the game would see
    // a touch end that had never begun.
    EXPECT_EQ(app.GetInput().TouchCount(), 0);
    PushClick(270, 480, SDL_MOUSEBUTTONUP);
    app.Tick();
    EXPECT_EQ(app.GetInput().TouchCount(), 0);
}

TEST_F(AppTest, PluggingOrPullingAGamepadDuringPlayPausesUntilTheNextPress) {
    App app(WindowOptions());
    ASSERT_TRUE(app.Open());
    for (Uint32 type : {SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED}) {
        // A frame of ordinary play comes before each device event. In the second round it also
        // shows that the key press really ended the first pause.
        ASSERT_TRUE(app.Tick());
        ASSERT_FALSE(app.Paused());
        SDL_Event event{};
        event.type = type;
        event.cdevice.which = 99;  // no such pad: the pause is the same
        SDL_PushEvent(&event);
        app.Tick();
        EXPECT_TRUE(app.Paused()) << type;
        app.Tick();
        // The window has kept its focus throughout, so nothing but a press can end this pause; a
        // further tick leaves it standing.
        EXPECT_TRUE(app.Paused()) << "waits in front of the player " << type;
        PushKey(SDLK_SPACE);
        app.Tick();
        EXPECT_FALSE(app.Paused()) << type;
    }
}

TEST_F(AppTest, AStillPictureIsNotDrawnAgainUntilSomethingChangesOrTheWindowIsUncovered) {
    App app(WindowOptions());
    ASSERT_TRUE(app.Open());
    BuildPicture(app.GetScene());
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(app.Tick());
    }
    // Running and drawing are counted apart: the game has updated five times, but a picture equal
    // to the last one is not drawn.
    EXPECT_EQ(app.FramesDrawn(), 1u) << "the same picture five times";
    EXPECT_EQ(app.FramesRun(), 5u);

    auto* sprite = app.GetScene().FindObjectOfType<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    sprite->color.a = 0.5f;
    app.Tick();
    EXPECT_EQ(app.FramesDrawn(), 2u) << "a colour changed";
    sprite->Object().transform.SetPosition({0.25f, 0.0f, 0.0f});
    app.Tick();
    EXPECT_EQ(app.FramesDrawn(), 3u) << "a sprite moved";
    app.Tick();
    // A change costs a single drawing; the tick after it finds the same picture again and leaves
    // the count at 3.
    EXPECT_EQ(app.FramesDrawn(), 3u);
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    app.Tick();
    EXPECT_EQ(app.FramesDrawn(), 4u) << "uncovered";

    // Beyond the screen's edge (the camera sees ten units from top to bottom) a sprite may move
    // without a new picture, until it comes into sight.
    sprite->Object().transform.SetPosition({0.0f, 9.0f, 0.0f});
    app.Tick();
    // At height 9 the square spans 8 to 10, above the visible edge at 5. Leaving still needs a
    // drawing, to clear the square from the picture.
    EXPECT_EQ(app.FramesDrawn(), 5u) << "it left the screen";
    for (float step : {0.1f, 0.2f}) {
        sprite->Object().transform.SetPosition({0.0f, 9.0f + step, 0.0f});
        app.Tick();
    }
    EXPECT_EQ(app.FramesDrawn(), 5u) << "moving out of sight";
    // Centred at 5.5, the square spans 4.5 to 6.5, so its lowest half unit is in view again and
    // the picture has changed.
    sprite->Object().transform.SetPosition({0.0f, 5.5f, 0.0f});
    app.Tick();
    EXPECT_EQ(app.FramesDrawn(), 6u) << "its lower half shows at the top edge";
}

// The fingerprint sees all a frame draws: a still picture is not drawn again as time passes
// (a still menu costs no drawing at all), and a new clear colour is seen, as is a driver that
// lost the pictures drawn into textures.
TEST_F(AppTest, AStillPictureStaysKeptAsTimePassesUntilTheClearColourOrTheDriverChanges) {
    AppOptions options = WindowOptions();
    options.maxFrameSeconds = 2.0f;  // the whole wait below counts as one frame's time
    App app(options);
    ASSERT_TRUE(app.Open());
    BuildPicture(app.GetScene());
    ASSERT_TRUE(app.Tick());
    ASSERT_EQ(app.FramesDrawn(), 1u);
    SDL_Delay(1100);
    // The first of these ticks carries the long wait as its frame time, the second an ordinary
    // short one; neither may cause a drawing.
    ASSERT_TRUE(app.Tick());
    ASSERT_TRUE(app.Tick());
    EXPECT_EQ(app.FramesDrawn(), 1u) << "more than a second on the same picture";
    app.GetRenderer()->clearColor = engine::Color::Hex(0x203040);
    ASSERT_TRUE(app.Tick());
    EXPECT_EQ(app.FramesDrawn(), 2u) << "another clear colour";
    SDL_Event reset{};
    // Nothing in the scene differs here, so the event alone has to make the app give up its kept
    // picture.
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    ASSERT_TRUE(app.Tick());
    EXPECT_EQ(app.FramesDrawn(), 3u) << "the driver lost what was drawn into textures";
}

TEST_F(AppTest, ControlQQuitsCleanlyAsClosingTheWindowDoes) {
    App app(WindowOptions());
    CountQuits(app);
    ASSERT_TRUE(app.Open());
    app.GetScene().CreateObject("quitter").AddComponent<FrameHook>([](int frame) {
        if (frame == 2) {
            PushKey(SDLK_q, KMOD_LCTRL);
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 2u);
    EXPECT_EQ(quits, 1) << "the preferences are saved";
    // The shortcut is the app's own: the game's input does not see Q as held, even though the
    // event was a normal key press.
    EXPECT_FALSE(app.GetInput().GetKey(engine::Key::Q));
}

TEST_F(AppTest, F11AndAltEnterSwitchTheFullScreenAndAreNotHandedToTheGame) {
    App app(WindowOptions());
    ASSERT_TRUE(app.Open());
    ASSERT_FALSE(app.Fullscreen());
    PushKey(SDLK_F11);
    app.Tick();
    EXPECT_TRUE(app.Fullscreen());
    EXPECT_FALSE(app.GetInput().GetKeyDown(engine::Key::F11));
    // The same Return key is pushed again below without Alt, which shows that the modifier decides
    // who gets it.
    PushKey(SDLK_RETURN, KMOD_LALT);
    app.Tick();
    EXPECT_FALSE(app.Fullscreen());
    EXPECT_FALSE(app.GetInput().GetKeyDown(engine::Key::Return));
    PushKey(SDLK_RETURN);
    app.Tick();
    EXPECT_TRUE(app.GetInput().GetKeyDown(engine::Key::Return)) << "Enter alone is the game's";
}

TEST_F(AppTest, LeavingCallsOnLeaveOnceEachTimeEvenInACountedRun) {
    AppOptions options = WindowOptions();
    // Far more than the three ticks below, so the count does not end the run before the second
    // leaving.
    options.frames = 100;  // such a run never pauses, yet a phone may still end it unasked
    App app(options);
    int left = 0;
    app.onLeave = [&] { ++left; };
    ASSERT_TRUE(app.Open());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // still away: no second call
    EXPECT_TRUE(app.Tick());
    EXPECT_EQ(left, 1);
    // The app has to be fully back, restored and focused, before leaving can count a second time.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(app.Tick());
    SDL_Event background{};
    // SDL's notice that a mobile system is about to put the app in the background. The window is
    // neither unfocused nor minimised here, yet this counts as leaving.
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&background);
    EXPECT_TRUE(app.Tick());
    EXPECT_EQ(left, 2);
}

TEST_F(AppTest, ACountedRunDoesNotPause) {
    AppOptions options = WindowOptions();
    options.frames = 3;
    App app(options);
    ASSERT_TRUE(app.Open());
    // Were the run to pause here, Run() would wait for a press that nobody gives and the test
    // would hang; a counted run has to end unattended.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 3u);
}

TEST_F(AppTest, GoingToTheBackgroundLetsGoOfAHeldTouch) {
    App app(WindowOptions());
    ASSERT_TRUE(app.Open());
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 270;
    down.button.y = 480;
    SDL_PushEvent(&down);
    app.Tick();
    ASSERT_EQ(app.GetInput().TouchCount(), 1);
    // No mouse release is pushed, as one made over another window would not arrive; the app has to
    // end the touch itself.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    app.Tick();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushKey(SDLK_SPACE);  // goes on
    app.Tick();
    ASSERT_EQ(app.GetInput().TouchCount(), 1);
    // No frame runs during the pause, so the game learns of the end in the first frame afterwards.
    // It sees the touch once more, as ended, and can let go of what was held.
    EXPECT_EQ(app.GetInput().GetTouch(0).phase, engine::TouchPhase::Ended);
}

TEST_F(AppTest, AMouseClickOnTheWindowPressesAndClicksAButton) {
    App app(WindowOptions());
    ASSERT_TRUE(app.Open());
    Scene& scene = app.GetScene();
    engine::Canvas& canvas = engine::Canvas::Create(scene);
    engine::RectTransform& rect = engine::RectTransform::Create(scene, "start", &canvas.Object(),
                                                                {0.0f, 0.0f}, {400.0f, 200.0f});
    auto& button = rect.Object().AddComponent<engine::Button>();
    std::vector<std::string> journal;
    button.onPress = [&] { journal.push_back("press"); };
    button.onClick = [&] { journal.push_back("click"); };

    // The window is fitted to the display; the button (400 × 200 of the 1080-wide reference) is
    // at its middle and wider than 100 points in any case.
    const int middleX = app.GetScreen().width / 2;
    const int middleY = app.GetScreen().height / 2;
    // Press and release come in separate ticks, so the button sees the touch begin in one frame
    // and end in the next.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        // In a window 414 wide the button measures about 153 × 77 pixels, so 50 to the right and
        // 20 up from its middle is still inside.
        PushClick(middleX + 50, middleY - 20, type);
        app.Tick();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "click"}));
    // The game's y counts upwards from the bottom. In a window 736 high the click is at 368 - 20 =
    // 348 from the top, which becomes 736 - 348 = 388.
    EXPECT_EQ(app.GetInput().GetTouch(0).position,
              (Vec2{static_cast<float>(middleX + 50),
                    static_cast<float>(app.GetScreen().height - middleY + 20)}));
}

TEST_F(AppTest, SigtermEndsTheLoopCleanly) {
    App app(WindowOptions());
    CountQuits(app);
    ASSERT_TRUE(app.Open());
    app.GetScene().CreateObject("signal").AddComponent<FrameHook>([](int frame) {
        if (frame == 3) {
            // raise() returns once the signal has been handled, so frame 3 finishes normally. With
            // the default handling the whole test process would end here.
            std::raise(SIGTERM);
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 3u);
    EXPECT_EQ(quits, 1);
}

TEST_F(AppTest, AStopFlagSetByTheProgramsOwnSignalHandlerEndsTheLoop) {
    App app(WindowOptions());
    std::atomic<bool> stop{false};
    // The app is given the flag's address and looks at it as it runs, so the flag has to live
    // until Run() returns.
    app.SetStopFlag(&stop);
    CountQuits(app);
    app.GetScene().CreateObject("stopper").AddComponent<FrameHook>([&](int frame) {
        if (frame == 2) {
            stop = true;
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 2u);
    EXPECT_EQ(quits, 1);
}

TEST_F(AppTest, AWindowThatCannotOpenIsReported) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // Plain Options() on purpose: WindowOptions() would set the dummy driver again and the window
    // would open.
    App app(Options());
    app.GetScene().Logger().SetEcho(false);
    app.GetScene().Logger().SetCapture(true);
    CountQuits(app);
    EXPECT_EQ(app.Run(), 1);
    // The run never began, so the quit callback is not called, unlike after a screenshot that
    // could not be saved.
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(app.GetScene().Logger().CountContaining("SDL could not start"), 1);
}

}  // namespace
