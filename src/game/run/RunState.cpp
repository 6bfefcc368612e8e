#include "game/run/RunState.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/run/StoredPreferences.h"

namespace game {

RunState& RunState::Of(engine::Scene& scene) {
    if (RunState* found = Find(scene)) {
        return *found;
    }
    engine::GameObject& object = scene.CreateObject("RunState");
    scene.KeepAcrossLoads(object);
    RunState& made = object.AddComponent<RunState>();
    // Actors ask for it every frame: the scene's list of services finds it without a search of
    // the scene's components.
    scene.SetService<RunState>(&made);
    return made;
}

RunState* RunState::Find(const engine::Scene& scene) {
    return scene.Service<RunState>();
}

void RunState::OnDestroy() {
    if (GetScene().Service<RunState>() == this) {
        GetScene().SetService<RunState>(nullptr);
    }
}

RunState* RunState::WithManager(const engine::Scene& scene) {
    RunState* run = Find(scene);
    return run != nullptr && run->instance != nullptr ? run : nullptr;
}

RunManager* RunState::ManagerOf(const engine::Scene& scene) {
    const RunState* run = Find(scene);
    return run != nullptr ? run->instance : nullptr;
}

bool RunState::SoundOn() const {
    return GetScene().System<engine::AudioSystem>().BusOpen(engine::AudioBus::kEffects);
}

void RunState::SetSoundOn(bool on) {
    GetScene().System<engine::AudioSystem>().SetBusOpen(engine::AudioBus::kEffects, on);
}

std::optional<int> RunState::StoredLevel() const {
    if (!storedLevel_) {
        storedLevel_ = StoredPreferences::Int(StoredPreferences::Of(GetScene()),
                                              StoredPreferences::kCurrLevel);
    }
    return *storedLevel_;
}

void RunState::BeginRun() {
    playerRevived = false;
    diedThroughTimer = false;
    revivePosibility = false;
    gameStarted = false;
    gameWon = false;
    gameLost = false;
    boneDropped = false;
    itemCollected = false;
    Life = 3;
    countOfEnemysKilled = 0;
    countOfRainbowGlassesCollected = 0;
    timer = 0.0f;
    timerActivated = false;
    countdownHeld = false;
    ended = false;
    SetSoundOn(true);
    storedLevel_.reset();

    // A scene built at start-up (outside a frame) keeps the seed the host gave (`--seed`); each
    // one the game loads itself takes the next of a chain that seed starts, so every run has a
    // seed of its own that rebuilds it alone. The stream restarts even at start-up: nothing drawn
    // before the build may shift the level.
    engine::Scene& scene = GetScene();
    engine::Random& random = scene.Rng();
    if (!scene.InFrame()) {
        runSeed_ = random.CurrentSeed();
        seeds_.Seed(runSeed_);
    } else {
        runSeed_ = seeds_.Bits() >> 1;  // kept well inside what --seed and a signed reader take
    }
    random.Seed(runSeed_);
}

}  // namespace game
