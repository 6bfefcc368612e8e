// Cost of one headless frame of the real scene 0: on the start menu, and during a run at a high
// level with the hero standing still among its enemies, which chase and spit at it. The hero's
// hearts are topped up every frame (one store) far above three, since the enemies' spits can land
// together, so that the run neither ends nor reloads while it is timed. The
// frames run exactly as `glimmerfield --headless` runs them: input, widgets, then the scene.

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Player.h"
#include "game/flow/GameManager.h"
#include "game/run/RunState.h"
#include "game/run/StoredPreferences.h"
#include "game/scene/GameScenes.h"
#include "game/scene/SceneValues.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Scene 0 on a headless host with silent audio and a preference store that is never saved.
class SceneZero {
public:
    explicit SceneZero(int level) {
        // Unique per process so that parallel runs never share it; nothing writes it, but a
        // stale file from an earlier crash must not change the level.
        path_ = (std::filesystem::temp_directory_path() /
                 ("glimmerfield-framebench-" + std::to_string(::getpid()) + ".json"))
                    .string();
        std::filesystem::remove(path_);
        prefs_ = std::make_unique<engine::Preferences>(engine::Preferences::Open(path_));
        if (level > 0) {
            prefs_->SetInt(std::string(game::StoredPreferences::kCurrLevel), level);
        }
        engine::Scene& scene = host_.GetScene();
        scene.Logger().SetEcho(false);
        scene.SetService<engine::Preferences>(prefs_.get());
        scene.SetService<engine::AudioBackend>(&audio_);
        scene.Rng().Seed(7);
        game::RegisterGameScenes(scene, values_);
        if (!scene.LoadSceneNow(0)) {
            std::fprintf(stderr, "scene 0 could not be built\n");
            std::abort();
        }
        host_.Step(2);
    }
    ~SceneZero() { std::filesystem::remove(path_); }
    SceneZero(const SceneZero&) = delete;
    SceneZero& operator=(const SceneZero&) = delete;

    engine::Headless& Host() { return host_; }

    // Taps the start button and lets the display pop in.
    void StartRun() {
        engine::GameObject* button = host_.GetScene().Find("StartButton", true);
        if (button == nullptr) {
            std::fprintf(stderr, "scene 0 has no start button\n");
            std::abort();
        }
        const engine::Vec2 at =
            button->GetComponent<engine::RectTransform>()->ScreenRect().Centre();
        host_.Step(1, [&] { host_.Script().Press(at); });
        host_.Step(1, [&] { host_.Script().Release(); });
        const game::GameManager* manager = game::GameManager::Of(host_.GetScene());
        if (manager == nullptr || !manager->Run().gameStarted) {
            std::fprintf(stderr, "the start button did not start a run\n");
            std::abort();
        }
        host_.Step(60);
    }

private:
    std::string path_;
    engine::SilentAudioBackend audio_;
    game::SceneValues values_ = game::SceneValues::Load(game::SceneValues::DefaultPath());
    std::unique_ptr<engine::Preferences> prefs_;
    engine::Headless host_;
};

// Out of line so that a profiler can count exactly the timed frames (callgrind --toggle-collect).
constexpr int kBenchHearts = 1000;

[[gnu::noinline]] void TimeFrames(benchmark::State& state, SceneZero& scene,
                                  game::Player* hero = nullptr) {
    engine::Headless& host = scene.Host();
    for (auto _ : state) {
        host.Step();
        if (hero != nullptr) {
            hero->Run().Life = kBenchHearts;
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(host.GetScene().ObjectCount());
    if (const auto* physics = host.GetScene().FindSystem<engine::PhysicsWorld>()) {
        state.counters["ray targets"] = static_cast<double>(physics->RayTargetCount());
        state.counters["touching pairs"] = static_cast<double>(physics->TouchingPairCount());
    }
}

void BM_FrameStartMenu(benchmark::State& state) {
    SceneZero scene(0);
    TimeFrames(state, scene);
}

// Argument: the stored level.
void BM_FrameRun(benchmark::State& state) {
    SceneZero scene(static_cast<int>(state.range(0)));
    scene.StartRun();
    game::Player* hero = scene.Host().GetScene().FindObjectOfType<game::Player>();
    if (hero == nullptr) {
        state.SkipWithError("the run has no hero");
        return;
    }
    TimeFrames(state, scene, hero);
    const game::GameManager* manager = game::GameManager::Of(scene.Host().GetScene());
    if (manager == nullptr || !manager->Run().gameStarted || manager->Run().gameLost) {
        state.SkipWithError(game::RunState::Of(scene.Host().GetScene()).diedThroughTimer
                                ? "the run's countdown ended while it was timed"
                                : "the run ended while it was timed");
    }
}

BENCHMARK(BM_FrameStartMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRun)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
