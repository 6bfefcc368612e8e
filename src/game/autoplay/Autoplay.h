#pragma once

#include "engine/core/Vector.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class LocalAdService;
class Scene;
class ScriptedInput;
}  // namespace engine

namespace game {

class Dog;
class FieldInfo;
class GameManager;
class RunState;
class Player;
class TheTerrain;

/// How one run of the bot ended.
enum class AutoplayOutcome { Won, Lost, Stuck };

/// What lost a run: the countdown ran out, the last heart went, or the scene was built again with
/// neither seen (a loss the bot did not watch). None for a run that was not lost.
enum class AutoplayLoss { None, TimeUp, OutOfHearts, SceneReloaded };

/// One finished run: its number (from 1), the level it was played at, the seed of the scene's
/// random source when that scene was built (`--seed S --level L` builds the same level), how it
/// ended, the game time from the start button to the end, the hearts left then, the revives the
/// hero came back through and, for a loss, its cause.
struct AutoplayRun {
    int number = 0;
    int level = 0;
    std::uint64_t seed = 0;
    AutoplayOutcome outcome = AutoplayOutcome::Lost;
    double seconds = 0.0;
    int hearts = 0;
    int revives = 0;
    AutoplayLoss loss = AutoplayLoss::None;
};

/// A bot that plays scene 0 as a person would, only through touches on the real widgets and the
/// real joystick: it presses start, walks to every glass along its own route over the level's
/// grid, walks into every enemy with the sword, carries the bone to the dog, waits through the
/// level-up screen and starts the next run. It sidesteps a spit flying at the hero when the ground
/// allows; after a loss it takes the revive when the video is offered and watches the video to its
/// reward; interstitials are closed as soon as they can be.
///
/// A run without progress (a glass, a blow, a heart, the bone, a screen) for `stuckSeconds` of
/// game time is given up as stuck: the bot leaves it through the home dialog (or, when that cannot
/// be reached, loads scene 0 as a restart of the app would). Sooner than that, a stick that has
/// not moved the hero for a few seconds of game time sets the goal aside for a while (another is
/// taken while there is one) and keeps the field ahead off the routes, so that the bot goes round
/// what holds the hero.
///
/// Each scene is built from a seed of its own (RunState::RunSeed), so that every run can be played
/// again alone from its seed and level.
///
/// Call BeforeFrame once before every frame of the host; it reads the scene as the last frame left
/// it and scripts this frame's touches. One finger only (touch 0).
class Autoplay {
public:
    struct Settings {
        /// Stop after this many finished runs; 0 plays on for ever.
        int maxRuns = 0;
        /// Game seconds without progress after which a run is stuck.
        double stuckSeconds = 60.0;
    };

    /// scene and script (the input of the host that runs scene) must outlive the bot; ads, when
    /// given, is the scene's advertising service, whose full-screen cards the bot closes.
    Autoplay(engine::Scene& scene, engine::ScriptedInput& script, const engine::LocalAdService* ads,
             Settings settings);

    /// Called with each finished run as it ends.
    std::function<void(const AutoplayRun&)> onRunFinished;

    /// Reads the scene and scripts the touches of the coming frame.
    void BeforeFrame();
    /// True once maxRuns runs have finished.
    bool Finished() const { return settings_.maxRuns > 0 && finished_ >= settings_.maxRuns; }

    int FinishedRuns() const { return finished_; }
    int Won() const { return won_; }
    int Lost() const { return lost_; }
    int Stuck() const { return stuck_; }
    /// "autoplay: W won, L lost, S stuck of N runs".
    std::string Summary() const;
    /// "run 3 level 12 seed 77: won after 84.2 s, 2 hearts, 1 revive"; a loss names its cause
    /// ("lost (time up) after ..."); the revives are left out when there were none.
    static std::string Describe(const AutoplayRun& run);
    /// Where the hero was sent in the last frame it was steered: a glass, the spot beside an enemy
    /// that the blow is struck from, the bone or the dog; none while there is nowhere to go.
    std::optional<engine::Vec2> CurrentGoal() const { return lastGoal_; }

private:
    struct RunState {
        bool active = false;
        int level = 0;
        std::uint64_t seed = 0;
        double startedAt = 0.0;
        std::optional<double> wonAt;
        std::optional<double> lostAt;
        int heartsAtWin = 0;
        // The cause of the last loss seen and the hearts left then; kept through a revive whose
        // video ends the run after all.
        AutoplayLoss loss = AutoplayLoss::None;
        int heartsAtLoss = 0;
        // The hearts in the last frame of play, for a run that ends unseen.
        int heartsLastSeen = 0;
        int revives = 0;
        bool revived = false;
        bool watchingVideo = false;
        bool stuck = false;
        double stuckAt = 0.0;
    };

    void OnSceneBuilt();
    void Finish(AutoplayOutcome outcome, double seconds, int hearts,
                AutoplayLoss loss = AutoplayLoss::None);
    bool HandleAdvert();
    void Play();
    void GiveUp();
    std::optional<engine::Vec2> Goal();
    engine::Vec2 StickPush(engine::Vec2 goal);
    /// Where the hero can stand to strike the enemy at enemy from the side given (-1 left, 1
    /// right): never in an obstacle's box; none when no such spot is within the blow's reach.
    std::optional<engine::Vec2> StrikeSpot(engine::Vec2 enemy, float side) const;
    /// Watches whether the stick, pushed this frame (or not), still moves the hero; after
    /// kStallSeconds without it the goal is set aside and the field ahead kept off.
    void WatchStall(std::optional<engine::Vec2> push);
    bool SetAside(engine::Vec2 goal) const;
    /// A step off the line of a spit flying at the hero; wanted is where the hero is going.
    std::optional<engine::Vec2> Dodge(std::optional<engine::Vec2> wanted);
    /// True when a spit flies from a to b without meeting an obstacle's box or the fence.
    bool OpenFlight(engine::Vec2 a, engine::Vec2 b) const;
    void Steer(engine::Vec2 direction);
    void LiftFinger();
    /// Presses widget's centre (lifted in the next frame); false when a finger first had to lift.
    bool Tap(const engine::GameObject& widget);
    bool Shown(const char* name) const;
    bool Pressable(const char* name) const;
    engine::GameObject* Widget(const char* name) const;
    long ProgressMark() const;

    // Routes over the grid: straight and diagonal steps between free field centres.
    void MapFrom(const FieldInfo& from);
    bool Blocked(int cell) const;
    /// True for a field at point-blank range of an enemy while collecting.
    bool PointBlank(int cell) const;
    /// True for a field the hero lately could not walk into (see WatchStall).
    bool FieldClosed(int cell) const;
    /// True for a squeeze between the two fields that lately did not let the hero through.
    bool SqueezeClosed(int from, int to) const;
    int CellOf(engine::Vec2 world) const;
    std::vector<engine::Vec2> RouteTo(engine::Vec2 goal);
    bool ClearLine(engine::Vec2 a, engine::Vec2 b) const;
    engine::Vec2 HeroAt() const;
    /// The field the hero stands on, for the routes: never an obstacle's.
    const FieldInfo* HeroField() const;

    engine::Scene& scene_;
    engine::ScriptedInput& script_;
    const engine::LocalAdService* ads_;
    Settings settings_;

    int loadsSeen_ = -1;
    int framesInScene_ = 0;
    std::uint64_t sceneSeed_ = 0;
    bool fingerDown_ = false;
    bool tapPending_ = false;
    int restFrames_ = 0;
    engine::Vec2 stickCentre_;

    GameManager* manager_ = nullptr;
    /// The run's flags; there whenever manager_ is.
    game::RunState* flags_ = nullptr;
    Player* hero_ = nullptr;
    TheTerrain* terrain_ = nullptr;
    Dog* dog_ = nullptr;

    RunState run_;
    long progress_ = -1;
    double progressAt_ = 0.0;
    int finished_ = 0;
    int won_ = 0;
    int lost_ = 0;
    int stuck_ = 0;

    // The cheapest-route map of the last MapFrom: the cell each cell was reached from and at what
    // cost (10 a straight step), -1 if not; the cells in the order they were settled; the fields
    // near enemies (1 in spitting range, 2 at point-blank range), which count as blocked while
    // avoiding_ and cost more while wary_.
    std::vector<int> cameFrom_;
    std::vector<int> steps_;
    std::vector<int> queue_;
    std::vector<int> path_;
    std::vector<char> danger_;
    bool avoiding_ = false;
    // While collecting: the fields near enemies cost more (when not avoided altogether).
    bool wary_ = false;
    // A squeeze between two obstacles under way: the field centre it leads to, frames left.
    int squeezeFrom_ = -1;
    engine::Vec2 squeezeTo_;
    int squeezeFrames_ = 0;
    // Squeezes the hero did not get through (either way), kept off until the game time given.
    struct ClosedSqueeze {
        int from;
        int to;
        double until;
    };
    std::vector<ClosedSqueeze> closedSqueezes_;
    std::optional<engine::Vec2> lastGoal_;
    // The stick's last push that moved the hero: where the hero was then, at what game time, and
    // the frame (of framesInScene_) last watched, so that a pause in the steering starts afresh.
    engine::Vec2 stallFrom_;
    double stallSince_ = 0.0;
    int stallFrame_ = -2;
    // Goals the hero could not get to and fields it could not walk into, kept off until the game
    // time given (per field: 0 when open).
    struct AsideGoal {
        engine::Vec2 at;
        double until;
    };
    std::vector<AsideGoal> asideGoals_;
    std::vector<double> closedUntil_;
};

}  // namespace game
