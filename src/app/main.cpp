// The command line of the game: parses the options, opens the preferences, then runs the game
// headless or in a window.
#include "engine/ads/LocalAdService.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/App.h"
#include "engine/platform/BrowserStorage.h"
#include "engine/platform/Headless.h"
#include "engine/platform/Locales.h"
#include "engine/assets/StringTable.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/SpriteDiskCache.h"
#include "game/ads/HouseAdverts.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/HeapInUse.h"
#include "game/flow/GameManager.h"
#include "game/launch/LaunchOptions.h"
#include "game/scene/GameData.h"
#include "game/scene/GameScenes.h"
#include "game/scene/SceneValues.h"
#include "game/run/RunState.h"
#include "game/run/StoredPreferences.h"
#include "game/run/Texts.h"

#include <signal.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <atomic>
#include <csignal>
#include <functional>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) {
    stopRequested = true;
}

// The store reports a failed save itself, through the warning sink it was opened with.
bool SavePreferences(engine::Preferences& prefs) {
    return prefs.Save().ok;
}

// Hands the scene its services and builds scene 0; false when the scene cannot be built.
bool PrepareScene(engine::Scene& scene, const game::LaunchOptions& options,
                  const game::SceneValues& values, engine::Preferences& prefs,
                  engine::AudioBackend& audio, engine::LocalAdService& ads,
                  engine::StringTable& texts) {
    scene.SetService<engine::Preferences>(&prefs);
    texts = game::Texts::Load(
        game::Texts::Choose(options.language, &prefs, engine::PreferredLocales()), scene.Logger());
    scene.SetService<engine::StringTable>(&texts);
    scene.SetService<engine::AudioBackend>(&audio);
    ads.Attach(scene);
    if (options.seed) {
        scene.Rng().Seed(*options.seed);
    }
    game::RegisterGameScenes(scene, values);
    return scene.LoadSceneNow(0);
}

// The bot of --autoplay, printing a line for every run it finishes; null without --autoplay.
std::unique_ptr<game::Autoplay> MakeAutoplay(const game::LaunchOptions& options,
                                             engine::Scene& scene, engine::ScriptedInput& script,
                                             const engine::LocalAdService& ads) {
    if (!options.autoplay) {
        return nullptr;
    }
    game::Autoplay::Settings settings;
    settings.maxRuns = options.autoplayRuns.value_or(0);
    auto bot = std::make_unique<game::Autoplay>(scene, script, &ads, settings);
    bot->onRunFinished = [](const game::AutoplayRun& run) {
        std::printf("%s\n", game::Autoplay::Describe(run).c_str());
        // For soak checks: the heap after run 10 (once the caches are warm), run 100, and every
        // thousandth.
        if (run.number == 10 || run.number == 100 || run.number % 1000 == 0) {
            std::printf("autoplay: heap after run %d: %zu bytes\n", run.number, game::HeapInUse());
        }
        std::fflush(stdout);
    };
    return bot;
}

// The end of an autoplay session: the summary line, and failure when a run got stuck.
int FinishAutoplay(const game::Autoplay* bot, int status) {
    if (bot == nullptr) {
        return status;
    }
    std::printf("%s\n", bot->Summary().c_str());
    std::fflush(stdout);
    return bot->Stuck() > 0 ? kExitFailure : status;
}

#if defined(__EMSCRIPTEN__)
// The browser owns the loop: it calls BrowserFrame once per display refresh, and main never
// returns. The stack main leaves is kept as it was, so the game's objects on it live on.
EM_JS(void, TellPageFirstFrame, (), {
    if (Module.onFirstFrame)
        Module.onFirstFrame();
});
EM_JS(void, TellPageEnded, (int status), {
    if (Module.onGameEnded)
        Module.onGameEnded(status);
});

// The game's host while the browser runs it.
engine::App* browserApp = nullptr;

struct BrowserLoop {
    engine::App* app = nullptr;
    // What the end of the loop leads to, given App::Finish's status; returns the exit status.
    std::function<int(int)> ended;
    bool firstFrameShown = false;
};

void BrowserFrame(void* data) {
    auto* loop = static_cast<BrowserLoop*>(data);
    const bool goesOn = loop->app->Tick();
    if (!loop->firstFrameShown && loop->app->FramesDrawn() > 0) {
        loop->firstFrameShown = true;
        // The page takes its loading screen away.
        TellPageFirstFrame();
    }
    if (goesOn) {
        return;
    }
    emscripten_cancel_main_loop();
    const int status = loop->ended(loop->app->Finish());
    // The page shows that the game has ended (the bot's runs are done, or Ctrl+Q).
    TellPageEnded(status);
}
#endif

// The house adverts as the command line asks for them; no network is ever involved.
engine::LocalAdSettings AdSettings(const game::LaunchOptions& options) {
    engine::LocalAdSettings settings = game::HouseAdverts::Settings();
    settings.fill = options.ads;
    settings.latencySeconds = options.adLatency;
    return settings;
}

int RunHeadless(const game::LaunchOptions& options, const game::SceneValues& values,
                engine::Preferences& prefs) {
    engine::Log audioLog;
    // Declared before the host: the scene's sources must go before their backend.
    const auto audio = engine::AudioBackend::Create(true, audioLog);
    engine::LocalAdService ads(AdSettings(options));
    engine::StringTable texts;
    engine::Headless host;
    if (!PrepareScene(host.GetScene(), options, values, prefs, *audio, ads, texts)) {
        return kExitFailure;
    }
    const std::unique_ptr<game::Autoplay> bot =
        MakeAutoplay(options, host.GetScene(), host.Script(), ads);
    for (int frame = 0; (!options.frames || frame < *options.frames) && !stopRequested; ++frame) {
        if (bot != nullptr) {
            if (bot->Finished()) {
                break;
            }
            bot->BeforeFrame();
        }
        host.Step();
    }
    return FinishAutoplay(bot.get(), SavePreferences(prefs) ? 0 : kExitFailure);
}

int RunWindowed(const game::LaunchOptions& options, const game::SceneValues& values,
                engine::Preferences& prefs) {
    engine::AppOptions appOptions;
    appOptions.windowWidth = options.windowWidth;
    appOptions.windowHeight = options.windowHeight;
    appOptions.fullscreen = options.fullscreen;
    appOptions.mute = options.mute;
    appOptions.softwareRenderer = options.softwareRenderer;
    appOptions.frames = options.frames.value_or(0);
    // The bot has no hand to wake a game paused when the window lost focus: it plays on.
    appOptions.pauseInBackground = !options.autoplay;
    if (options.screenshotPath) {
        appOptions.screenshotPath = *options.screenshotPath;
    }
    appOptions.assetDir = game::GameData::Folder();
    appOptions.title = "Glimmerfield";
    appOptions.iconSprite = "ui/icon_glass";
#if !defined(__EMSCRIPTEN__)
    // A browser keeps the sprite files in its own cache; rasterising them again is quick.
    appOptions.spriteCacheDir = engine::SpriteDiskCache::DefaultFolder();
#endif

    engine::Log audioLog;
    // Declared before the host: the scene's sources must go before their backend.
    std::unique_ptr<engine::AudioBackend> audio;
    engine::LocalAdService ads(AdSettings(options));
    engine::StringTable texts;
    engine::App app(appOptions);
    app.SetStopFlag(&stopRequested);
    bool saved = true;
    app.onQuit = [&] { saved = SavePreferences(prefs); };
    // A phone may end an app in the background without a word.
    app.onLeave = [&] { SavePreferences(prefs); };
    // The display first: without one the game says so and nothing else, no sound device opened.
    if (!app.Open()) {
        return kExitFailure;
    }
    // A screenshot run has no need of a sound device.
    audio =
        engine::AudioBackend::Create(options.mute || options.screenshotPath.has_value(), audioLog);
    if (!PrepareScene(app.GetScene(), options, values, prefs, *audio, ads, texts)) {
        return kExitFailure;
    }
    engine::ScriptedInput script(app.GetInput());
    const std::unique_ptr<game::Autoplay> bot = MakeAutoplay(options, app.GetScene(), script, ads);
    if (bot != nullptr) {
        app.beforeFrame = [&] {
            if (bot->Finished()) {
                app.RequestQuit();
            } else {
                bot->BeforeFrame();
            }
        };
    }
    auto ended = [&](int status) {
        if (status != 0) {
            SavePreferences(prefs);
            return FinishAutoplay(bot.get(), kExitFailure);
        }
        return FinishAutoplay(bot.get(), saved ? 0 : kExitFailure);
    };
#if defined(__EMSCRIPTEN__)
    BrowserLoop loop{&app, ended};
    browserApp = &app;
    emscripten_set_main_loop_arg(BrowserFrame, &loop, 0, true);
#endif
    return ended(app.Run());
}

}  // namespace

#if defined(__EMSCRIPTEN__)
// For the page's tests and tools, read from the page as Module._glimmerfield_game_started() and
// Module._glimmerfield_paused(): whether a run has started (the HUD shows), and whether the game
// stands paused (the page was hidden).
extern "C" EMSCRIPTEN_KEEPALIVE int glimmerfield_game_started() {
    const game::GameManager* manager =
        browserApp != nullptr ? game::GameManager::Of(browserApp->GetScene()) : nullptr;
    return manager != nullptr && manager->Run().gameStarted ? 1 : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int glimmerfield_paused() {
    return browserApp != nullptr && browserApp->Paused() ? 1 : 0;
}

#endif

int main(int argc, char** argv) {
    // First of all: a stop request from now on ends the run through the normal path, which saves
    // --level. A launcher may have started us with both signals blocked; one that is already
    // pending is delivered here and stops the run before its first frame.
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // A closed terminal or a logged-out session ends the game as cleanly as SIGTERM does, unless
    // whoever started us asked for hangups to be ignored (nohup).
    struct sigaction hangup {};
    if (sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler != SIG_IGN) {
        std::signal(SIGHUP, OnStopSignal);
        sigaddset(&stopSignals, SIGHUP);
    }
    sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
    // Past a file-size limit (ulimit -f) a write fails and is reported like a full disk, instead
    // of the signal ending the game with a core dump and its preferences unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const game::LaunchParse parsed = game::ParseLaunchOptions(arguments);
    if (!parsed.ok()) {
        std::fprintf(stderr, "glimmerfield: %s\nTry 'glimmerfield --help'.\n",
                     parsed.error.c_str());
        return kExitUsage;
    }
    const game::LaunchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(game::LaunchUsage("glimmerfield").c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(game::LaunchVersion("glimmerfield", GLIMMERFIELD_VERSION).c_str(), stdout);
        return 0;
    }

    // Without its data the game has nothing to show; it says where it looked.
    if (!game::GameData::Location().ok()) {
        std::fprintf(stderr, "glimmerfield: %s\n", game::GameData::Location().error.c_str());
        return kExitFailure;
    }
    // A faulty scene-values file stops the game before anything opens.
    game::SceneValues values;
    try {
        values = game::SceneValues::Load(game::SceneValues::DefaultPath());
    } catch (const game::SceneValuesError& error) {
        std::fprintf(stderr, "glimmerfield: %s\n", error.what());
        return kExitFailure;
    }

    std::string prefsPath;
    std::shared_ptr<engine::FileOps> prefsFiles;
    if (options.prefsPath) {
        prefsPath = *options.prefsPath;
    } else if (engine::BrowserStorage::Kept()) {
        // The page loaded the folder from IndexedDB; each save is pushed back to it.
        prefsPath = engine::BrowserStorage::Folder() + "/preferences.json";
        prefsFiles = engine::BrowserStorage::Files();
    } else {
        const engine::DefaultPathResult found = engine::Preferences::DefaultPath();
        if (found.path.empty()) {
            std::fprintf(stderr, "glimmerfield: no place for preferences: %s\n",
                         found.error.c_str());
            return kExitFailure;
        }
        prefsPath = found.path;
    }
    engine::Log prefsLog;  // outlives the store, which warns through it
    engine::Preferences prefs = engine::Preferences::Open(prefsPath, &prefsLog, prefsFiles);
    if (options.level) {
        game::StoredPreferences::SetInt(&prefs, game::StoredPreferences::kCurrLevel,
                                        *options.level);
    }

    return options.headless ? RunHeadless(options, values, prefs)
                            : RunWindowed(options, values, prefs);
}
