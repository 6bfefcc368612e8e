// Starts the App on a real X server: the test runs itself again under xvfb-run, where the second
// copy opens an X11 window, draws frames and quits on a quit event; and launches the whole game as
// a player does, on a laptop-sized screen with and without a window manager, clicking Play once.
#include "engine/ads/LocalAdService.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/App.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/HouseAdverts.h"
#include "game/flow/GameManager.h"
#include "game/scene/GameScenes.h"
#include "game/scene/SceneValues.h"

#include "engine/TempFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
// Last: these bring Xlib, whose macros (None, Bool) clash with names above.
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChildVariable = "GLIMMERFIELD_APP_UNDER_XVFB";

class QuitOnFrame : public engine::Behaviour {
public:
    void Update() override {
        if (++frames == 3) {
            engine::App::PushQuitEvent();
        }
    }
    int frames = 0;
};

TEST(AppUnderXvfb, OpensAnX11WindowDrawsAndQuitsOnAQuitEvent) {
    if (std::getenv(kChildVariable) == nullptr) {
        GTEST_SKIP() << "runs only inside xvfb-run, started by AppXvfbTest.StartsUnderXvfb";
    }
    engine::AppOptions options;
    options.assetDir = GLIMMERFIELD_ASSET_DIR;
    options.title = "xvfb";
    // Without a window manager the focus may come and go; pausing is tested elsewhere.
    options.pauseInBackground = false;
    engine::App app(options);
    int quits = 0;
    app.onQuit = [&] { ++quits; };
    ASSERT_TRUE(app.Open());
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    EXPECT_EQ(app.GetScreen().width, 540);
    EXPECT_EQ(app.GetScreen().height, 960);
    engine::Scene& scene = app.GetScene();
    scene.Logger().SetCapture(true);
    scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    scene.CreateObject("sprite").AddComponent<engine::SpriteRenderer>("ui/panel_dialog");
    auto& quitter = scene.CreateObject("quitter").AddComponent<QuitOnFrame>();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(quitter.frames, 3);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(scene.Logger().CountContaining("not found"), 0);
}

// Moves a sprite every frame, so that every frame looks new and is drawn, and quits once two
// seconds have passed.
class MoveForTwoSeconds : public engine::Behaviour {
public:
    void OnStart() override { started = SDL_GetTicks64(); }
    void Update() override {
        engine::Transform& transform = Object().transform;
        transform.localPosition.x =
            transform.localPosition.x > 2.0f ? -2.0f : transform.localPosition.x + 0.01f;
        if (SDL_GetTicks64() - started >= 2000) {
            seconds = static_cast<double>(SDL_GetTicks64() - started) / 1000.0;
            engine::App::PushQuitEvent();
        }
    }
    std::uint64_t started = 0;
    double seconds = 0.0;
};

// Where presenting does not wait for the display (a software framebuffer here), the loop's own
// wait still holds the frames to the display's pace instead of running flat out on a core.
TEST(AppUnderXvfb, FramesKeepTheDisplaysPaceWhenPresentsDoNotWait) {
    if (std::getenv(kChildVariable) == nullptr) {
        GTEST_SKIP() << "runs only inside xvfb-run, started by AppXvfbTest.StartsUnderXvfb";
    }
    ASSERT_EQ(setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1), 0);
    for (const bool software : {false, true}) {
        SCOPED_TRACE(software ? "software renderer" : "accelerated renderer asked for");
        engine::AppOptions options;
        options.title = "xvfb";
        options.assetDir = GLIMMERFIELD_ASSET_DIR;
        options.softwareRenderer = software;
        options.pauseInBackground = false;
        engine::App app(options);
        ASSERT_TRUE(app.Open());
        engine::Scene& scene = app.GetScene();
        scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
        engine::GameObject& sprite = scene.CreateObject("sprite");
        sprite.AddComponent<engine::SpriteRenderer>("ui/panel_dialog");
        auto& mover = sprite.AddComponent<MoveForTwoSeconds>();
        EXPECT_EQ(app.Run(), 0);
        ASSERT_GT(mover.seconds, 1.9);
        const double perSecond = static_cast<double>(app.FramesDrawn()) / mover.seconds;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(SDL_GetRenderer(app.NativeWindow()), &info);
        ::testing::Test::RecordProperty(
            software ? "software_presents_per_second" : "accelerated_presents_per_second",
            std::to_string(perSecond) + " (" + info.name + ")");
        EXPECT_LE(perSecond, 70.0);
        // Paced, not starved: a loaded machine still draws far more than this.
        EXPECT_GE(perSecond, 15.0);
    }
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

// Destroys the window from another connection on its second frame, as a window manager or
// xkill-like tool may, so the game's next call on it meets a BadWindow.
class DestroyWindowOnFrame : public engine::Behaviour {
public:
    explicit DestroyWindowOnFrame(unsigned long window) : window_(window) {}
    void Update() override {
        if (++frames == 2) {
            Display* other = XOpenDisplay(nullptr);
            ASSERT_NE(other, nullptr);
            XDestroyWindow(other, window_);
            XSync(other, False);
            XCloseDisplay(other);
        }
        if (frames > 200) {
            engine::App::PushQuitEvent();  // bounds the test should the loss go unnoticed
        }
    }
    int frames = 0;

private:
    unsigned long window_;
};

TEST(AppUnderXvfb, AWindowDestroyedByTheWindowSystemEndsTheLoopCleanlyAndSaves) {
    if (std::getenv(kChildVariable) == nullptr) {
        GTEST_SKIP() << "runs only inside xvfb-run, started by AppXvfbTest.StartsUnderXvfb";
    }
    for (const bool software : {false, true}) {
        engine::AppOptions options;
        options.assetDir = GLIMMERFIELD_ASSET_DIR;
        options.title = "xvfb";
        options.softwareRenderer = software;
        options.pauseInBackground = false;
        engine::App app(options);
        int quits = 0;
        app.onQuit = [&] { ++quits; };
        ASSERT_TRUE(app.Open());
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWindowWMInfo(app.NativeWindow(), &info), SDL_TRUE);
        engine::Scene& scene = app.GetScene();
        scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
        auto& destroyer = scene.CreateObject("destroyer")
                              .AddComponent<DestroyWindowOnFrame>(info.info.x11.window);
        EXPECT_EQ(app.Run(), 0) << "software " << software;
        EXPECT_EQ(quits, 1) << "software " << software;
        EXPECT_LT(destroyer.frames, 200) << "software " << software;
    }
}

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program with the given arguments, its output thrown away; -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv;
    for (std::string& a : copy) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

// Waits for a program started by Spawn, ten seconds at most; true when it ended with status 0.
bool Finished(pid_t pid) {
    int status = 0;
    for (int waited = 0; waited < 1000; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

// A window manager started for one test and ended with it.
class WindowManager {
public:
    WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Starts openbox and waits (ten seconds at most) until it announces itself on the root
    // window, as managers do once they manage new windows.
    bool Start() {
        pid_ = Spawn({"openbox"});
        if (pid_ <= 0) {
            return false;
        }
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            return false;
        }
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        bool up = false;
        for (int attempt = 0; attempt < 1000 && !up; ++attempt) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                   XA_WINDOW, &type, &format, &count, &left, &data) == Success) {
                up = count == 1;
                XFree(data);
            }
            if (!up) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        XCloseDisplay(display);
        return up;
    }

private:
    pid_t pid_ = -1;
};

// Where a window is on the screen, as the X server has it: its drawable area in root
// coordinates and the frame the window manager put round it.
struct OnScreen {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    long frameLeft = 0;
    long frameRight = 0;
    long frameTop = 0;
    long frameBottom = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    bool viewable = false;
};

OnScreen Locate(unsigned long window) {
    OnScreen where;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return where;
    }
    where.screenWidth = DisplayWidth(display, DefaultScreen(display));
    where.screenHeight = DisplayHeight(display, DefaultScreen(display));
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) != 0) {
        where.width = attributes.width;
        where.height = attributes.height;
        where.viewable = attributes.map_state == IsViewable;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &where.x, &where.y,
                              &child);
    }
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) == Success &&
        count == 4) {
        const long* sides = reinterpret_cast<const long*>(data);
        where.frameLeft = sides[0];
        where.frameRight = sides[1];
        where.frameTop = sides[2];
        where.frameBottom = sides[3];
    }
    if (data != nullptr) {
        XFree(data);
    }
    XCloseDisplay(display);
    return where;
}

// With a window manager (openbox) or without.
class GameLaunchUnderXvfb : public ::testing::TestWithParam<bool> {};

// A launch as a player makes it: the real scene 0 in a window that may pause in the background,
// and no frame count. The first picture shows the menu, not a pause notice, and the one click on
// Play starts the run; the whole window, frame included, is on the screen.
TEST_P(GameLaunchUnderXvfb, TheFirstClickOnPlayStartsARunAndTheWholeWindowIsOnTheScreen) {
    if (std::getenv(kChildVariable) == nullptr) {
        GTEST_SKIP() << "runs only inside xvfb-run, started by AppXvfbTest.LaunchesTheGame...";
    }
    if (!Installed("xdotool")) {
        GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh installs it)";
    }
    const bool managed = GetParam();
    WindowManager manager;
    if (managed) {
        if (!Installed("openbox")) {
            GTEST_SKIP() << "openbox is not installed (scripts/setup.sh installs it)";
        }
        ASSERT_TRUE(manager.Start()) << "openbox did not come up";
    }

    engine::test::TempFolder folder;
    engine::SilentAudioBackend audio;
    engine::Preferences prefs = engine::Preferences::Open(folder.Path("prefs.json"));
    const game::SceneValues values = game::SceneValues::Load(game::SceneValues::DefaultPath());
    engine::LocalAdService ads(game::HouseAdverts::Settings());
    engine::AppOptions options;
    options.assetDir = GLIMMERFIELD_ASSET_DIR;
    options.title = "Glimmerfield";
    engine::App app(options);
    ASSERT_TRUE(app.Open());
    engine::Scene& scene = app.GetScene();
    scene.SetService<engine::Preferences>(&prefs);
    scene.SetService<engine::AudioBackend>(&audio);
    ads.Attach(scene);
    game::RegisterGameScenes(scene, values);
    ASSERT_TRUE(scene.LoadSceneNow(0));

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(app.NativeWindow(), &info), SDL_TRUE);
    const unsigned long window = info.info.x11.window;

    // Until the first picture is up and the window has stood still for a while where it ends up
    // (a window manager moves it in its own time); bounded at about ten seconds.
    OnScreen where;
    int still = 0;
    for (int tick = 0; tick < 1000 && still < 20; ++tick) {
        ASSERT_TRUE(app.Tick());
        SDL_Delay(10);
        const OnScreen now = Locate(window);
        const bool shown = app.FramesDrawn() + app.PausedPicturesDrawn() > 0 && now.viewable;
        const bool same = now.x == where.x && now.y == where.y && now.width == where.width &&
                          now.height == where.height && now.frameTop == where.frameTop;
        still = shown && same ? still + 1 : 0;
        where = now;
    }
    ASSERT_EQ(still, 20) << "the window never settled";
    EXPECT_EQ(app.PausedPicturesDrawn(), 0u) << "the game opened paused";

    engine::GameObject* start = scene.Find("StartButton", true);
    ASSERT_NE(start, nullptr);
    const engine::Vec2 centre = start->GetComponent<engine::RectTransform>()->ScreenRect().Centre();
    const engine::Letterbox& view = app.View();
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(app.NativeWindow(), &pointsWide, &pointsHigh);
    const float pointsPerPixel =
        static_cast<float>(pointsWide) / static_cast<float>(view.outputWidth);
    const int clickX = static_cast<int>((static_cast<float>(view.x) + centre.x) * pointsPerPixel);
    const int clickY =
        static_cast<int>((static_cast<float>(view.y + view.height) - centre.y) * pointsPerPixel);
    ASSERT_TRUE(Finished(Spawn({"xdotool", "mousemove", "--window", std::to_string(window),
                                std::to_string(clickX), std::to_string(clickY), "click", "1"})));

    bool started = false;
    for (int tick = 0; tick < 300 && !started; ++tick) {
        ASSERT_TRUE(app.Tick());
        SDL_Delay(10);
        started = game::GameManager::Of(app.GetScene()) != nullptr &&
                  game::GameManager::Of(app.GetScene())->Run().gameStarted;
    }
    EXPECT_TRUE(started) << "the click on Play did not start a run";
    EXPECT_FALSE(app.Paused());

    where = Locate(window);
    if (managed) {
        EXPECT_GT(where.frameTop, 0) << "openbox put no title bar on the window";
    }
    EXPECT_GE(where.x - where.frameLeft, 0);
    EXPECT_GE(where.y - where.frameTop, 0) << "the title bar is off the top";
    EXPECT_LE(where.x + where.width + where.frameRight, where.screenWidth);
    EXPECT_LE(where.y + where.height + where.frameBottom, where.screenHeight)
        << "the bottom of the window is off the screen: " << where.y << " + " << where.height
        << " + " << where.frameBottom;
    // Still portrait, 9:16 to the point, and no smaller than the readable floor.
    EXPECT_NEAR(where.width * 16.0, where.height * 9.0, 16.0);
    EXPECT_GE(where.height, 640);

    engine::App::PushQuitEvent();
    for (int tick = 0; tick < 100 && app.Tick(); ++tick) {
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, GameLaunchUnderXvfb, ::testing::Values(false, true),
                         [](const auto& test) {
                             return std::string(test.param ? "WithOpenbox" : "WithoutAManager");
                         });

// Runs this test program again under xvfb-run on a screen of the given size ("1280x1024"), with
// only the tests that filter names, and reports how that copy ended.
::testing::AssertionResult PassesUnderXvfb(const std::string& screen, const std::string& filter) {
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error) {
        return ::testing::AssertionFailure() << error.message();
    }
    // Without -noreset the server resets whenever its last client leaves, and a window opened
    // during the reset finds no display.
    std::vector<std::string> arguments{"xvfb-run", "-a",
                                       "-s",       "-screen 0 " + screen + "x24 -noreset",
                                       self,       "--gtest_filter=" + filter};
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables{std::string(kChildVariable) + "=1",
                                       // X and GL libraries keep allocations until exit.
                                       "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ASAN_OPTIONS=", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
            entry.rfind("DISPLAY=", 0) != 0) {
            variables.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& v : variables) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);

    pid_t pid = -1;
    if (posix_spawnp(&pid, "xvfb-run", nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return ::testing::AssertionFailure() << "xvfb-run could not start";
    }
    int status = 0;
    // A hung window must not hang the suite: give up after two minutes.
    for (int waited = 0; waited < 1200; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                return ::testing::AssertionFailure() << "the copy under xvfb-run failed";
            }
            return ::testing::AssertionSuccess();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return ::testing::AssertionFailure() << "the copy under xvfb-run did not quit";
}

TEST(AppXvfbTest, StartsUnderXvfb) {
    if (std::getenv(kChildVariable) != nullptr) {
        GTEST_SKIP() << "already the copy under xvfb-run";
    }
    if (!Installed("xvfb-run")) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    }
    // A screen tall enough for the portrait window at its own size.
    EXPECT_TRUE(PassesUnderXvfb("1280x1024", "AppUnderXvfb.*"));
}

TEST(AppXvfbTest, LaunchesTheGameOnALaptopScreen) {
    if (std::getenv(kChildVariable) != nullptr) {
        GTEST_SKIP() << "already the copy under xvfb-run";
    }
    if (!Installed("xvfb-run")) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    }
    // Too low for the window at its own size: it is fitted, title bar and all.
    EXPECT_TRUE(PassesUnderXvfb("1024x768", "*/GameLaunchUnderXvfb.*"));
}

}  // namespace
