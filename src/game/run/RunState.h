#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <optional>

namespace engine {
class Scene;
}  // namespace engine

namespace game {

class BackgroundTrack;
class IntAdTimer;
class RunManager;

/// What the game keeps beyond one behaviour's life, in one place: one RunState on a root object
/// of its own that scene loads keep. Two lifetimes live here, kept apart:
///
/// - What survives a load: the surviving music player and interstitial timer (each scene builds a
///   copy of both, which removes itself when one survives already), the interstitial timer's state
///   (`timeForAd`, the time left) and the chain of run seeds.
/// - What belongs to one run, started afresh by BeginRun when the run's scene is built: the run's
///   flags (`gameStarted`, `gameWon`, `gameLost`, `boneDropped`), the item-sound request, the
///   hero's hearts, the run's counters, its countdown, the revive flags, the sound switch, the
///   stored level, the scene's random stream. A run therefore plays from its seed and level alone,
///   whatever ran before it in the same launch. Actors and controls read these here, so none of
///   them includes the manager.
///
/// `instance` is the manager of the scene that is built now; it comes and goes with that manager.
class RunState : public engine::Behaviour {
public:
    /// The scene's run state: the one kept across loads, made on first call.
    static RunState& Of(engine::Scene& scene);
    /// The scene's run state, or null before the first call of Of (for code that runs while
    /// objects go, which must not make one).
    static RunState* Find(const engine::Scene& scene);

    /// The run state of a scene whose manager is there, or null: the run's flags mean nothing
    /// before a manager is built (and reading them makes no run state).
    static RunState* WithManager(const engine::Scene& scene);

    /// `instance` of the scene's run state, or null while there is none.
    static RunManager* ManagerOf(const engine::Scene& scene);

    /// The manager of the present scene: set on its creation, cleared when it goes.
    RunManager* instance = nullptr;

    /// The start button was pressed: enemies and the dog act from then on. False when a run's
    /// scene is built.
    bool gameStarted = false;
    /// The run is won; set by the dog when fed. False when a run's scene is built.
    bool gameWon = false;
    /// The run is lost; set when the hero's last heart goes and by the countdown, cleared by a
    /// revive. False when a run's scene is built.
    bool gameLost = false;
    /// The bone has been dropped. False when a run's scene is built.
    bool boneDropped = false;
    /// The hero's hearts left; 3 when a run's scene is built, set to 3 again by a revive.
    int Life = 3;
    /// Enemies killed and rainbow glasses picked up in this run; 0 when a run's scene is built.
    int countOfEnemysKilled = 0;
    int countOfRainbowGlassesCollected = 0;
    /// The run's countdown: seconds left, the level's time from the interface's start on. 0 when
    /// a run's scene is built.
    float timer = 0.0f;
    /// True while the countdown runs; set by the task switches and the revive. False when a run's
    /// scene is built.
    bool timerActivated = false;
    /// Holds the countdown from a revive press until the revived hero is back: it neither counts
    /// nor ends the run meanwhile, so the video and the continue menu cannot lose the run again.
    /// False when a run's scene is built.
    bool countdownHeld = false;
    /// The countdown has ended the run; cleared by a revive after a countdown loss. False when a
    /// run's scene is built.
    bool ended = false;
    /// Request to play the item-collected sound; raised by the pick-ups and by the hero when it
    /// takes the bone. The manager clears it on its next frame, played or not.
    bool itemCollected = false;
    /// A revive has just happened; set by the revive, read and cleared by the enemies (their 3 s
    /// reaction). False when a run's scene is built.
    bool playerRevived = false;
    /// The last loss came from the countdown; set by the countdown, cleared by a revive after it.
    /// False when a run's scene is built.
    bool diedThroughTimer = false;
    /// A revive is still possible in this scene life: set when the game-over screen starts,
    /// cleared when the revive time runs out or a revive is chosen. False when a run's scene is
    /// built.
    bool revivePosibility = false;
    /// The music player that survives every scene load; null before the first one.
    engine::Handle<BackgroundTrack> backgroundTrackPlayer;
    /// The interstitial timer that survives every scene load; null before the first one.
    engine::Handle<IntAdTimer> intAdTimer;
    /// An interstitial may be shown: raised by that timer at the end of each interval, lowered
    /// when an interstitial closes. Survives loads; false until the first timer is made.
    bool timeForAd = false;
    /// Seconds left of the timer's interval, counted in scaled time. Survives loads; the first
    /// timer's start sets it to its whole interval.
    float intAdTimeLeft = 0.0f;

    /// The sound-effects switch of the whole game: on when a run's scene is built, then set from
    /// the stored switch at start and by the sound buttons. It is the effects bus's switch
    /// (engine::AudioSystem::SetBusOpen): while it is off no effect starts anywhere, without any
    /// caller asking first; what plays goes on.
    bool SoundOn() const;
    void SetSoundOn(bool on);

    /// The level number stored under "currLevel", read once per run: the first call after the
    /// run's scene was built reads the store, later ones give the same value. None when the store
    /// holds none (a first launch: the scene's own level holds) or the host gave no store.
    std::optional<int> StoredLevel() const;

    /// The seed the scene's random stream started from for this run: the host's seed for a scene
    /// built at start-up, then one drawn for each scene the game loads itself from a chain started
    /// by that seed. `--seed S` with the run's level plays this run again alone.
    std::uint64_t RunSeed() const { return runSeed_; }

    /// A run's scene is being built (call before anything of it is made): what belongs to one run
    /// starts afresh and the random stream restarts from the run's seed.
    void BeginRun();

protected:
    /// Leaves the scene's list of services (only as the whole scene goes).
    void OnDestroy() override;

private:
    mutable std::optional<std::optional<int>> storedLevel_;
    std::uint64_t runSeed_ = 0;
    engine::Random seeds_;  // the chain of the runs' seeds, a stream apart from the scene's
};

}  // namespace game
