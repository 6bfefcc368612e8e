// The command line of the game: parses the options, opens the preferences, then runs the game
// headless or in a window.
#include "engine/ads/LocalAdService.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/SpriteDiskCache.h"
#include "game/ads/HouseAdverts.h"
#include "game/launch/LaunchOptions.h"
#include "game/scene/GameScenes.h"
#include "game/scene/SceneValues.h"
#include "game/ui/StoredPreferences.h"

#include <signal.h>

#include <atomic>
#include <csignal>
#include <cstdio>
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
                  engine::AudioBackend& audio, engine::LocalAdService& ads) {
    scene.SetService<engine::Preferences>(&prefs);
    scene.SetService<engine::AudioBackend>(&audio);
    ads.Attach(scene);
    if (options.seed) {
        scene.Rng().Seed(*options.seed);
    }
    game::RegisterGameScenes(scene, values);
    return scene.LoadSceneNow(0);
}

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
    engine::Headless host;
    if (!PrepareScene(host.GetScene(), options, values, prefs, *audio, ads)) {
        return kExitFailure;
    }
    for (int frame = 0; frame < *options.frames && !stopRequested; ++frame) {
        host.Step();
    }
    return SavePreferences(prefs) ? 0 : kExitFailure;
}

int RunWindowed(const game::LaunchOptions& options, const game::SceneValues& values,
                engine::Preferences& prefs) {
    engine::AppOptions appOptions;
    appOptions.windowWidth = options.windowWidth;
    appOptions.windowHeight = options.windowHeight;
    appOptions.fullscreen = options.fullscreen;
    appOptions.mute = options.mute;
    appOptions.frames = options.frames.value_or(0);
    if (options.screenshotPath) {
        appOptions.screenshotPath = *options.screenshotPath;
    }
    appOptions.title = "Glimmerfield";
    appOptions.iconSprite = "ui/icon_glass";
    appOptions.spriteCacheDir = engine::SpriteDiskCache::DefaultFolder();

    engine::Log audioLog;
    // A screenshot run has no need of a sound device.
    const auto audio =
        engine::AudioBackend::Create(options.mute || options.screenshotPath.has_value(), audioLog);
    engine::LocalAdService ads(AdSettings(options));
    engine::App app(appOptions);
    app.SetStopFlag(&stopRequested);
    bool saved = true;
    app.onQuit = [&] { saved = SavePreferences(prefs); };
    // A phone may end an app in the background without a word.
    app.onLeave = [&] { SavePreferences(prefs); };
    if (!app.Open()) {
        return kExitFailure;
    }
    if (!PrepareScene(app.GetScene(), options, values, prefs, *audio, ads)) {
        return kExitFailure;
    }
    const int status = app.Run();
    if (status != 0) {
        SavePreferences(prefs);
        return kExitFailure;
    }
    return saved ? 0 : kExitFailure;
}

}  // namespace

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
        std::printf("glimmerfield %s\n", GLIMMERFIELD_VERSION);
        return 0;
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
    if (options.prefsPath) {
        prefsPath = *options.prefsPath;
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
    engine::Preferences prefs = engine::Preferences::Open(prefsPath, &prefsLog);
    if (options.level) {
        game::StoredPreferences::SetInt(&prefs, game::StoredPreferences::kCurrLevel,
                                        *options.level);
    }

    return options.headless ? RunHeadless(options, values, prefs)
                            : RunWindowed(options, values, prefs);
}
