#include "game/autoplay/Autoplay.h"

#include "engine/ads/LocalAdService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/actors/Dog.h"
#include "game/actors/Enemy.h"
#include "game/actors/OnPlayerCollectingBone.h"
#include "game/actors/OnPlayerEntry.h"
#include "game/actors/Player.h"
#include "game/actors/Spit.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunState.h"
#include "game/pathfinding/FieldSearch.h"
#include "game/scene/HeroTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace game {
namespace {

// Frames the start menu is left to settle before the bot presses start, as a person would look
// before pressing.
constexpr int kFramesBeforeStart = 20;
// Frames without a finger on the screen after each tap.
constexpr int kFramesAfterTap = 10;
// Once a run is given up and the home dialog cannot bring the start menu back, the scene is
// loaded again after this many more seconds, as restarting the app would.
constexpr double kRestartAfterSeconds = 10.0;
// The hero's feet reach 0.12 each side of its point and an obstacle's box keeps 0.1 inside its
// field: a line that keeps this far (world units) from every occupied field passes with room to
// spare, also for the physics' skin round the box.
constexpr float kHalfWidth = 0.3f;
// Frames a squeeze between two obstacles may take, at most: about twice the walk.
constexpr int kSqueezeFrames = 60;
// Game seconds for which the routes keep off a squeeze the hero did not get through.
constexpr double kClosedSqueezeSeconds = 10.0;
// Half the side of an obstacle's box, in fields.
constexpr float kObstacleHalf = 0.4f;
// The least distance along x or y (world units) from an obstacle's centre at which the hero's
// point can stand: half the box, the feet and the physics' skin.
constexpr float kStandOff = kObstacleHalf + HeroTemplate::kFeetRadius + 0.03f;
// Where the hero stands to strike an enemy: this far beside it and this much lower, so that the
// last steps are sideways and the hero faces it when the blow falls.
constexpr float kStrikeBeside = 0.2f;
constexpr float kStrikeBelow = 0.15f;
// How far an enemy may be from the hero's point (world units, ahead of it and above it) for the
// strike zone to reach its body; a spot moved out of a box must still lie within.
constexpr float kStrikeAheadMin = 0.05f;
constexpr float kStrikeAheadMax = 0.6f;
constexpr float kStrikeRiseMin = -0.12f;
constexpr float kStrikeRiseMax = 0.55f;
// A hero the stick has not moved this far (world units) in kStallSeconds of game time is held by
// something the routes do not know of (an actor in the way, a goal it cannot stand on): the goal
// is set aside and the field ahead kept off for kStallAsideSeconds.
constexpr float kStallDistance = 0.2f;
constexpr double kStallSeconds = 3.0;
constexpr double kStallAsideSeconds = 10.0;
// Goals this near (world units) to one set aside count as set aside too.
constexpr float kAsideRadius = 0.35f;
// A spit nearer than this (world units) and passing within kSpitMiss of the hero's centre is
// dodged.
constexpr float kSpitWatch = 5.0f;
constexpr float kSpitMiss = 0.45f;
// While collecting, fields nearer than this to an enemy (world units) are walked round when the
// way allows: about the reach of its spitting.
constexpr float kDangerRadius = 2.7f;
// Nearer than this to an enemy its spits cannot be dodged.
constexpr float kCloseRadius = 1.5f;
// What a step into a field in the spitting range or at point-blank range costs on top of its
// length (10 a straight step), when no way keeps out of the range.
constexpr int kDangerCost = 15;
constexpr int kCloseCost = 60;

float Cross(engine::Vec2 a, engine::Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(engine::Vec2 a, engine::Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

Autoplay::Autoplay(engine::Scene& scene, engine::ScriptedInput& script,
                   const engine::LocalAdService* ads, Settings settings)
    : scene_(scene), script_(script), ads_(ads), settings_(settings) {}

std::string Autoplay::Describe(const AutoplayRun& run) {
    const char* outcome = "stuck";
    if (run.outcome == AutoplayOutcome::Won) {
        outcome = "won";
    } else if (run.outcome == AutoplayOutcome::Lost) {
        switch (run.loss) {
            case AutoplayLoss::TimeUp:
                outcome = "lost (time up)";
                break;
            case AutoplayLoss::OutOfHearts:
                outcome = "lost (out of hearts)";
                break;
            case AutoplayLoss::SceneReloaded:
                outcome = "lost (scene reloaded)";
                break;
            case AutoplayLoss::None:
                outcome = "lost";
                break;
        }
    }
    char text[200];
    const int length =
        std::snprintf(text, sizeof text, "run %d level %d seed %llu: %s after %.1f s, %d heart%s",
                      run.number, run.level, static_cast<unsigned long long>(run.seed), outcome,
                      run.seconds, run.hearts, run.hearts == 1 ? "" : "s");
    // Most runs need no revive: the count is only told when there was one.
    if (run.revives > 0 && length > 0 && static_cast<std::size_t>(length) < sizeof text) {
        std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                      ", %d revive%s", run.revives, run.revives == 1 ? "" : "s");
    }
    return text;
}

std::string Autoplay::Summary() const {
    return "autoplay: " + std::to_string(won_) + " won, " + std::to_string(lost_) + " lost, " +
           std::to_string(stuck_) + " stuck of " + std::to_string(finished_) + " runs";
}

void Autoplay::BeforeFrame() {
    if (scene_.LoadCount() != loadsSeen_) {
        OnSceneBuilt();
    }
    ++framesInScene_;
    if (Finished()) {
        LiftFinger();
        return;
    }
    // A tap is a press in one frame and a lift in the next; then the hand rests a moment, as a
    // person's does, with no finger on the screen (a card lets go of the input only then).
    if (tapPending_) {
        tapPending_ = false;
        LiftFinger();
        restFrames_ = kFramesAfterTap;
        return;
    }
    if (restFrames_ > 0) {
        --restFrames_;
        return;
    }
    const double now = scene_.Clock().UnscaledNow();
    const long mark = ProgressMark();
    if (mark != progress_) {
        progress_ = mark;
        progressAt_ = now;
    }
    if (HandleAdvert()) {
        progressAt_ = now;  // the card's time is held; the game has not had its chance
        return;
    }
    if (manager_ == nullptr || hero_ == nullptr || terrain_ == nullptr) {
        return;
    }
    if (run_.stuck) {
        GiveUp();
        return;
    }
    if (!run_.active) {
        if (!flags_->gameStarted && framesInScene_ > kFramesBeforeStart &&
            Pressable("StartButton")) {
            if (!Tap(*Widget("StartButton"))) {
                return;
            }
            run_ = RunState{};
            run_.active = true;
            run_.seed = sceneSeed_;
            const LevelSystem* levels = scene_.FindObjectOfType<LevelSystem>();
            run_.level = levels != nullptr ? levels->level : 0;
            run_.startedAt = scene_.Clock().Now();
            progressAt_ = now;
        }
        return;
    }
    if (now - progressAt_ > settings_.stuckSeconds) {
        run_.stuck = true;
        run_.stuckAt = now;
        Finish(AutoplayOutcome::Stuck, scene_.Clock().Now() - run_.startedAt, hero_->Run().Life);
        LiftFinger();
        return;
    }
    Play();
}

void Autoplay::OnSceneBuilt() {
    loadsSeen_ = scene_.LoadCount();
    framesInScene_ = 0;
    if (run_.active && !run_.stuck) {
        if (run_.wonAt) {
            Finish(AutoplayOutcome::Won, *run_.wonAt - run_.startedAt, run_.heartsAtWin);
        } else {
            const double end = run_.lostAt.value_or(scene_.Clock().Now());
            const bool seen = run_.loss != AutoplayLoss::None;
            Finish(AutoplayOutcome::Lost, end - run_.startedAt,
                   seen ? run_.heartsAtLoss : run_.heartsLastSeen,
                   seen ? run_.loss : AutoplayLoss::SceneReloaded);
        }
    }
    run_ = RunState{};
    // The scene was built from a seed of its own, which `--seed` with the level builds again.
    sceneSeed_ = game::RunState::Of(scene_).RunSeed();
    manager_ = GameManager::Of(scene_);
    flags_ = game::RunState::Find(scene_);
    hero_ = scene_.FindObjectOfType<Player>();
    terrain_ = scene_.FindObjectOfType<TheTerrain>();
    dog_ = scene_.FindObjectOfType<Dog>();
    // A tap that closed the last scene's advert still lifts in the next frame: a finger left down
    // would keep the new scene's touches from the game.
    fingerDown_ = script_.IsDown();
    lastGoal_.reset();
    progress_ = -1;
    squeezeFrames_ = 0;
    closedSqueezes_.clear();
    stallFrame_ = -2;
    asideGoals_.clear();
    closedUntil_.clear();
}

void Autoplay::Finish(AutoplayOutcome outcome, double seconds, int hearts, AutoplayLoss loss) {
    AutoplayRun done;
    done.number = ++finished_;
    done.level = run_.level;
    done.seed = run_.seed;
    done.outcome = outcome;
    done.seconds = seconds;
    done.hearts = hearts;
    done.revives = run_.revives;
    done.loss = loss;
    (outcome == AutoplayOutcome::Won ? won_ : outcome == AutoplayOutcome::Lost ? lost_ : stuck_)++;
    if (onRunFinished) {
        onRunFinished(done);
    }
}

bool Autoplay::HandleAdvert() {
    if (ads_ == nullptr || !ads_->FullScreenShowing()) {
        return false;
    }
    // An interstitial as soon as it can be closed; the revive's video once it has earned its
    // reward (closed earlier it would cancel the revive).
    const std::optional<engine::Rect> button = ads_->CloseButtonRect();
    const std::string label = ads_->ButtonText();
    const bool due = run_.watchingVideo ? label == "Collect" : !label.empty();
    if (button && due && !script_.IsDown()) {
        script_.Press(button->Centre());
        fingerDown_ = true;
        tapPending_ = true;
    } else if (!due) {
        LiftFinger();
    }
    return true;
}

void Autoplay::Play() {
    const double gameNow = scene_.Clock().Now();
    if (flags_->gameWon) {
        if (!run_.wonAt) {
            run_.wonAt = gameNow;
            run_.heartsAtWin = hero_->Run().Life;
        }
        LiftFinger();
        return;  // the level-up screen goes on by itself
    }
    if (Shown("ContinuMenu") && Pressable("ContinueButton")) {
        run_.watchingVideo = false;
        if (Tap(*Widget("ContinueButton"))) {
            ++run_.revives;  // the video's reward taken: the hero comes back
        }
        return;
    }
    if (flags_->gameLost) {
        if (!run_.lostAt) {
            run_.lostAt = gameNow;
            // The spit that takes the last heart leaves none; the countdown ends with some left.
            run_.loss = hero_->Run().Life <= 0 ? AutoplayLoss::OutOfHearts : AutoplayLoss::TimeUp;
            run_.heartsAtLoss = std::max(hero_->Run().Life, 0);
        }
        if (Shown("GameOverMenu") && !run_.revived && Pressable("reviveButton")) {
            if (!Tap(*Widget("reviveButton"))) {
                return;
            }
            run_.revived = true;
            run_.watchingVideo = true;
            run_.lostAt.reset();
        } else {
            LiftFinger();
        }
        return;  // without a revive the game goes back to the start menu by itself
    }
    if (!hero_->Object().ActiveInHierarchy() || !flags_->gameStarted) {
        LiftFinger();
        return;
    }
    run_.heartsLastSeen = hero_->Run().Life;
    lastGoal_ = Goal();
    std::optional<engine::Vec2> push;
    if (lastGoal_) {
        push = StickPush(*lastGoal_);
    }
    if (const std::optional<engine::Vec2> dodge = Dodge(push)) {
        push = dodge;
    }
    WatchStall(push);
    if (push) {
        Steer(*push);
    } else {
        LiftFinger();
    }
}

void Autoplay::WatchStall(std::optional<engine::Vec2> push) {
    const double now = scene_.Clock().Now();
    const engine::Vec2 at = HeroAt();
    const bool pushed = push && push->Length() >= 0.02f;
    const bool watching = stallFrame_ == framesInScene_ - 1;
    stallFrame_ = pushed ? framesInScene_ : -2;
    if (!pushed || !watching || (at - stallFrom_).Length() > kStallDistance) {
        stallFrom_ = at;
        stallSince_ = now;
        return;
    }
    if (now - stallSince_ < kStallSeconds) {
        return;
    }
    // Something the routes do not know of holds the hero. The goal waits while any other can be
    // had, and the field the hero pushes into is kept off (unless the goal is there or the hero
    // already is), so that the next route goes round it.
    const double until = now + kStallAsideSeconds;
    if (lastGoal_) {
        asideGoals_.push_back({*lastGoal_, until});
    }
    const int ahead = CellOf(at + *push * (0.6f / push->Length()));
    if (ahead >= 0 && ahead != CellOf(at) && (!lastGoal_ || ahead != CellOf(*lastGoal_))) {
        const auto& grid = terrain_->allFieldInfos;
        closedUntil_.resize(static_cast<std::size_t>(grid.Rows() * grid.Columns()), 0.0);
        closedUntil_[static_cast<std::size_t>(ahead)] = until;
    }
    squeezeFrames_ = 0;
    stallFrom_ = at;
    stallSince_ = now;
}

bool Autoplay::SetAside(engine::Vec2 goal) const {
    const double now = scene_.Clock().Now();
    return std::any_of(asideGoals_.begin(), asideGoals_.end(), [&](const AsideGoal& aside) {
        return aside.until > now && (aside.at - goal).Length() < kAsideRadius;
    });
}

bool Autoplay::FieldClosed(int cell) const {
    const auto index = static_cast<std::size_t>(cell);
    return index < closedUntil_.size() && closedUntil_[index] > scene_.Clock().Now();
}

void Autoplay::GiveUp() {
    const double now = scene_.Clock().UnscaledNow();
    if (Pressable("YesButton") && Shown("backToHomeMenu")) {
        Tap(*Widget("YesButton"));
    } else if (Pressable("NoThanksButton")) {
        Tap(*Widget("NoThanksButton"));
    } else if (Pressable("HomeButton")) {
        Tap(*Widget("HomeButton"));
    } else {
        LiftFinger();
    }
    if (now - run_.stuckAt > kRestartAfterSeconds) {
        run_.stuckAt = now;
        scene_.LoadScene(0);
    }
}

std::optional<engine::Vec2> Autoplay::Goal() {
    const engine::Vec2 at = HeroAt();
    const FieldInfo* from = HeroField();
    if (from == nullptr) {
        return std::nullopt;
    }
    // The goal nearest by route; one that cannot be reached only when nothing else can, and one
    // set aside only when there is no other.
    std::optional<engine::Vec2> best;
    int bestSteps = 0;
    bool bestReached = false;
    bool bestAside = false;
    auto consider = [&](engine::Vec2 p) {
        const int cell = CellOf(p);
        const int steps = cell >= 0 ? steps_[static_cast<std::size_t>(cell)] : -1;
        const bool reached = steps >= 0;
        int length = reached ? steps : static_cast<int>((p - at).Length() * 100.0f);
        // Keeping to the goal of the last frame unless another is clearly nearer stops the hero
        // from swinging between two equal ones.
        if (lastGoal_ && (p - *lastGoal_).Length() < 0.75f) {
            length -= 20;
        }
        const bool aside = SetAside(p);
        const bool better =
            (!aside && bestAside) ||
            (aside == bestAside &&
             ((reached && !bestReached) || (reached == bestReached && length < bestSteps)));
        if (!best || better) {
            best = p;
            bestSteps = length;
            bestReached = reached;
            bestAside = aside;
        }
    };
    if (!hero_->allRainbowGlassesCollected) {
        // While the sword is not armed, a way round the enemies' spitting range, when there is
        // one, is worth the longer walk.
        const std::vector<OnPlayerEntry*> glasses = scene_.FindObjectsOfType<OnPlayerEntry>();
        for (const bool avoid : {true, false}) {
            avoiding_ = avoid;
            wary_ = true;
            MapFrom(*from);
            best.reset();
            for (const OnPlayerEntry* glass : glasses) {
                consider(glass->Object().transform.Position().XY());
            }
            if ((bestReached && !bestAside) || !avoid) {
                break;
            }
        }
        return best;  // wary_ stays on for the short cuts of this frame's push
    }
    avoiding_ = false;
    wary_ = false;
    MapFrom(*from);
    if (!hero_->allEnemysKilled) {
        for (const Enemy* enemy : scene_.FindObjectsOfType<Enemy>()) {
            if (enemy->dead) {
                continue;
            }
            const engine::Vec2 p = enemy->Object().transform.Position().XY();
            // From the near side or the far one, wherever the hero comes in over open ground;
            // else from a spot it can at least stand on, or at the enemy itself.
            const float near = p.x >= at.x ? -1.0f : 1.0f;
            bool placed = false;
            std::optional<engine::Vec2> fallback;
            for (const float side : {near, -near}) {
                const std::optional<engine::Vec2> spot = StrikeSpot(p, side);
                if (!spot) {
                    continue;
                }
                const int cell = CellOf(*spot + engine::Vec2{0.4f * side, 0.0f});
                if (cell >= 0 && !Blocked(cell)) {
                    consider(*spot);
                    placed = true;
                } else if (!fallback) {
                    fallback = spot;
                }
            }
            if (!placed) {
                consider(fallback.value_or(p));
            }
        }
        return best;
    }
    if (!hero_->boneCollected) {
        if (const OnPlayerCollectingBone* bone =
                scene_.FindObjectOfType<OnPlayerCollectingBone>()) {
            return bone->Object().transform.Position().XY();
        }
        return std::nullopt;  // not dropped yet
    }
    if (dog_ != nullptr) {
        return dog_->Object().transform.Position().XY();
    }
    return std::nullopt;
}

std::optional<engine::Vec2> Autoplay::StrikeSpot(engine::Vec2 enemy, float side) const {
    // An enemy resting on an obstacle's edge puts the usual spot inside the box, where the hero
    // would push into the box's side for good: the spot moves out of it by the shortest way (up
    // onto the edge, mostly), as often as moving out of one box puts it into the next.
    const auto& grid = terrain_->allFieldInfos;
    engine::Vec2 spot{enemy.x + kStrikeBeside * side, enemy.y - kStrikeBelow};
    for (int pass = 0; pass < 3; ++pass) {
        const int cell = CellOf(spot);
        if (cell < 0) {
            return std::nullopt;  // beyond the fence
        }
        bool moved = false;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = cell / grid.Columns() + dr;
                const int c = cell % grid.Columns() + dc;
                if (r < 0 || c < 0 || r >= grid.Rows() || c >= grid.Columns() ||
                    !grid(r, c)->occupied) {
                    continue;
                }
                const engine::Vec2 off = spot - grid(r, c)->fieldWorldPos;
                const float outX = kStandOff - std::fabs(off.x);
                const float outY = kStandOff - std::fabs(off.y);
                if (outX <= 0.0f || outY <= 0.0f) {
                    continue;
                }
                if (outX < outY) {
                    spot.x += std::copysign(outX + 0.01f, off.x);
                } else {
                    spot.y += std::copysign(outY + 0.01f, off.y);
                }
                moved = true;
            }
        }
        if (!moved) {
            // The hero faces the enemy (away from side) when it strikes.
            const float ahead = (enemy.x - spot.x) * -side;
            const float rise = enemy.y - spot.y;
            if (ahead < kStrikeAheadMin || ahead > kStrikeAheadMax || rise < kStrikeRiseMin ||
                rise > kStrikeRiseMax) {
                return std::nullopt;
            }
            return spot;
        }
    }
    return std::nullopt;  // wedged between boxes: no room for the hero's feet
}

engine::Vec2 Autoplay::StickPush(engine::Vec2 goal) {
    const engine::Vec2 at = HeroAt();
    std::vector<engine::Vec2> route = RouteTo(goal);
    route.push_back(goal);
    // The farthest point of the route in a straight, unobstructed line, as a player cuts across
    // open ground.
    std::optional<std::size_t> seen;
    for (std::size_t i = route.size(); i-- > 0;) {
        if (ClearLine(at, route[i])) {
            seen = i;
            break;
        }
    }
    engine::Vec2 aim = route[seen.value_or(0)];
    const bool centred = (at - route[0]).Length() < 0.1f;
    if (squeezeFrames_ > 0 && CellOf(at) != CellOf(squeezeTo_)) {
        // Through the gap of a squeeze once begun: pulled back to the field's middle halfway, the
        // hero would swing there for ever. One that does not get through in time is blocked (the
        // dog or an enemy stands in the gap): the routes keep off it for a while.
        if (--squeezeFrames_ == 0) {
            closedSqueezes_.push_back(
                {squeezeFrom_, CellOf(squeezeTo_), scene_.Clock().Now() + kClosedSqueezeSeconds});
        }
        aim = squeezeTo_;
    } else if (route.size() == 2 && (!seen || *seen == 0)) {
        squeezeFrames_ = 0;
        // On the last field of the route with no clear line to the goal (it stands by an
        // obstacle or behind a gap between two): straight at it, sliding along what is in the
        // way; the hero touches what it can reach.
        aim = goal;
    } else if (!seen || (*seen == 0 && centred)) {
        squeezeFrames_ = 0;
        // A squeeze between two obstacles (no line clears them) is walked from the middle of the
        // field to the middle of the next, through the middle of the gap.
        aim = centred ? route[1] : route[0];
        if (centred) {
            squeezeFrom_ = CellOf(route[0]);
            squeezeTo_ = route[1];
            squeezeFrames_ = kSqueezeFrames;
        }
    } else {
        squeezeFrames_ = 0;
    }
    return aim - at;
}

std::optional<engine::Vec2> Autoplay::Dodge(std::optional<engine::Vec2> wanted) {
    const engine::Vec2 at = HeroAt();
    avoiding_ = false;  // any open ground will do
    wary_ = false;
    for (const Spit* spit : scene_.FindObjectsOfType<Spit>()) {
        if (spit->rb == nullptr) {
            continue;
        }
        const engine::Vec2 p = spit->Object().transform.Position().XY();
        const engine::Vec2 v = spit->rb->Velocity();
        const float speed = v.Length();
        const engine::Vec2 toHero = at - p;
        if (speed < 0.5f || toHero.Length() > kSpitWatch || Dot(v, toHero) <= 0.0f) {
            continue;
        }
        const engine::Vec2 along = v / speed;
        const float miss = Cross(along, toHero);  // signed distance of the hero from its line
        if (std::fabs(miss) > kSpitMiss) {
            continue;
        }
        // A spit that meets an obstacle on its way bursts there.
        if (!OpenFlight(p, p + along * Dot(along, toHero))) {
            continue;
        }
        const engine::Vec2 left{-along.y, along.x};
        const engine::Vec2 away = miss >= 0.0f ? left : -left;
        // The way the hero is going anyway, when that leaves the spit's line soon enough; else a
        // step off the line, on the side nearer that way when the hero stands on the line itself.
        if (wanted && wanted->Length() > 0.02f) {
            const engine::Vec2 w = *wanted / wanted->Length();
            if (std::fabs(Cross(along, w)) > 0.7f && Dot(w, away) > 0.0f &&
                ClearLine(at, at + w * 0.8f)) {
                return w;
            }
        }
        engine::Vec2 first = away;
        if (wanted && std::fabs(miss) < 0.2f && Dot(*wanted, -away) > Dot(*wanted, away)) {
            first = -away;
        }
        for (const engine::Vec2 side : {first, -first}) {
            if (ClearLine(at, at + side * 0.8f)) {
                return side;
            }
        }
    }
    return std::nullopt;
}

bool Autoplay::OpenFlight(engine::Vec2 a, engine::Vec2 b) const {
    const auto& grid = terrain_->allFieldInfos;
    const engine::Vec2 along = b - a;
    const int samples = static_cast<int>(along.Length() / 0.1f) + 1;
    for (int i = 0; i <= samples; ++i) {
        const engine::Vec2 p = a + along * (static_cast<float>(i) / static_cast<float>(samples));
        const int cell = CellOf(p);
        if (cell < 0) {
            return false;  // the fence
        }
        const FieldInfo* field = grid(cell / grid.Columns(), cell % grid.Columns());
        const engine::Vec2 off = p - field->fieldWorldPos;
        if (field->occupied && std::fabs(off.x) < kObstacleHalf &&
            std::fabs(off.y) < kObstacleHalf) {
            return false;
        }
    }
    return true;
}

void Autoplay::Steer(engine::Vec2 direction) {
    const float length = direction.Length();
    if (length < 0.02f) {
        LiftFinger();
        return;
    }
    const engine::Screen* screen = scene_.Service<engine::Screen>();
    const float width = screen != nullptr ? static_cast<float>(screen->width) : 1080.0f;
    const float height = screen != nullptr ? static_cast<float>(screen->height) : 1920.0f;
    // The floating stick comes up where the finger lands: low in the middle of the screen, clear
    // of the buttons. The fixed one is pressed on its ring.
    const Joystick* floating = scene_.FindObjectOfType<Joystick>();
    const bool fixed = floating == nullptr || !floating->Enabled();
    if (!fingerDown_) {
        stickCentre_ = {width * 0.5f, height * 0.365f};
        if (fixed && manager_->fJSoC != nullptr) {
            if (const auto* ring = manager_->fJSoC->GetComponent<engine::RectTransform>()) {
                stickCentre_ = ring->ScreenRect().Centre();
            }
        }
        script_.Press(stickCentre_);
        fingerDown_ = true;
        return;
    }
    script_.MoveTo(stickCentre_ + direction * (width * 0.23f / length));
}

void Autoplay::LiftFinger() {
    if (fingerDown_ || script_.IsDown()) {
        script_.Release();
    }
    fingerDown_ = false;
}

bool Autoplay::Tap(const engine::GameObject& widget) {
    // A finger still on the stick lifts first; the tap comes in a later frame, so that the press
    // begins a touch of its own.
    if (fingerDown_ || script_.IsDown()) {
        LiftFinger();
        return false;
    }
    const auto* rect = widget.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return false;
    }
    script_.Press(rect->ScreenRect().Centre());
    fingerDown_ = true;
    tapPending_ = true;
    progressAt_ = scene_.Clock().UnscaledNow();
    return true;
}

engine::GameObject* Autoplay::Widget(const char* name) const {
    return scene_.Find(name, true);
}

bool Autoplay::Shown(const char* name) const {
    const engine::GameObject* object = Widget(name);
    return object != nullptr && object->ActiveInHierarchy();
}

bool Autoplay::Pressable(const char* name) const {
    const engine::GameObject* object = Widget(name);
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    const auto* button = object->GetComponent<engine::Selectable>();
    return button != nullptr && button->IsInteractable();
}

long Autoplay::ProgressMark() const {
    if (manager_ == nullptr || hero_ == nullptr) {
        return 0;
    }
    // Every step a run takes toward its end changes this number.
    long mark = hero_->Run().countOfRainbowGlassesCollected;
    mark = mark * 101 + hero_->Run().countOfEnemysKilled;
    mark = mark * 7 + hero_->Run().Life + 1;
    mark = mark * 2 + (hero_->boneCollected ? 1 : 0);
    mark = mark * 2 + (flags_->boneDropped ? 1 : 0);
    mark = mark * 2 + (flags_->gameWon ? 1 : 0);
    mark = mark * 2 + (flags_->gameLost ? 1 : 0);
    mark = mark * 2 + (flags_->gameStarted ? 1 : 0);
    mark = mark * 2 + (run_.revived ? 1 : 0);
    return mark;
}

const FieldInfo* Autoplay::HeroField() const {
    const FieldInfo* field = hero_->currFieldOfPlayer;
    if (field == nullptr || !field->occupied) {
        return field;
    }
    // The hero's point passing close by an obstacle's corner lies in the obstacle's field for a
    // moment: the free field beside it nearest to the point is where the hero stands.
    const auto& grid = terrain_->allFieldInfos;
    const engine::Vec2 at = HeroAt();
    const FieldInfo* best = field;
    float nearest = 0.0f;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            const int r = field->heightIndex + dr;
            const int c = field->widthIndex + dc;
            if (r < 0 || c < 0 || r >= grid.Rows() || c >= grid.Columns() || grid(r, c)->occupied) {
                continue;
            }
            const float distance = (grid(r, c)->fieldWorldPos - at).Length();
            if (best == field || distance < nearest) {
                best = grid(r, c);
                nearest = distance;
            }
        }
    }
    return best;
}

engine::Vec2 Autoplay::HeroAt() const {
    return hero_->Object().transform.Position().XY();
}

int Autoplay::CellOf(engine::Vec2 world) const {
    const auto& grid = terrain_->allFieldInfos;
    if (grid.Rows() == 0 || grid.Columns() == 0) {
        return -1;
    }
    const engine::Vec2 origin = grid(0, 0)->fieldWorldPos;
    const int column = static_cast<int>(std::lround(world.x - origin.x));
    const int row = static_cast<int>(std::lround(origin.y - world.y));
    if (row < 0 || column < 0 || row >= grid.Rows() || column >= grid.Columns()) {
        return -1;
    }
    return row * grid.Columns() + column;
}

bool Autoplay::SqueezeClosed(int from, int to) const {
    const double now = scene_.Clock().Now();
    return std::any_of(closedSqueezes_.begin(), closedSqueezes_.end(),
                       [&](const ClosedSqueeze& closed) {
                           return closed.until > now && ((closed.from == from && closed.to == to) ||
                                                         (closed.from == to && closed.to == from));
                       });
}

bool Autoplay::PointBlank(int cell) const {
    return wary_ && danger_[static_cast<std::size_t>(cell)] == 2;
}

bool Autoplay::Blocked(int cell) const {
    const auto& grid = terrain_->allFieldInfos;
    return grid(cell / grid.Columns(), cell % grid.Columns())->occupied ||
           (avoiding_ && danger_[static_cast<std::size_t>(cell)] != 0) || FieldClosed(cell);
}

void Autoplay::MapFrom(const FieldInfo& from) {
    const double now = scene_.Clock().Now();
    std::erase_if(closedSqueezes_,
                  [now](const ClosedSqueeze& closed) { return closed.until <= now; });
    const auto& grid = terrain_->allFieldInfos;
    const int rows = grid.Rows();
    const int columns = grid.Columns();
    const auto cells = static_cast<std::size_t>(rows * columns);
    danger_.assign(cells, 0);
    if (avoiding_ || wary_) {
        const engine::Vec2 origin = grid(0, 0)->fieldWorldPos;
        for (const Enemy* enemy : scene_.FindObjectsOfType<Enemy>()) {
            if (enemy->dead) {
                continue;
            }
            const engine::Vec2 p = enemy->Object().transform.Position().XY();
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < columns; ++column) {
                    const engine::Vec2 centre{origin.x + static_cast<float>(column),
                                              origin.y - static_cast<float>(row)};
                    const float distance = (centre - p).Length();
                    char& danger = danger_[static_cast<std::size_t>(row * columns + column)];
                    if (distance < kCloseRadius) {
                        danger = 2;
                    } else if (distance < kDangerRadius && danger == 0) {
                        danger = 1;
                    }
                }
            }
        }
    }
    const int start = from.heightIndex * columns + from.widthIndex;
    cameFrom_.assign(cells, -1);
    steps_.assign(cells, -1);
    queue_.clear();
    cameFrom_[static_cast<std::size_t>(start)] = start;
    steps_[static_cast<std::size_t>(start)] = 0;
    // Cheapest routes over free fields, in the searches' costs: a straight step, a diagonal
    // one, and two straight steps for a diagonal squeeze between two obstacles (the hero's feet
    // pass it, but only when it walks through the gap's middle). Blocked fields are reached (a goal
    // may stand in an obstacle's margin) but never left. queue_ keeps the fields in the order they
    // were settled.
    using Entry = std::pair<int, int>;  // cost, cell
    std::vector<Entry> open{{0, start}};
    auto later = [](const Entry& a, const Entry& b) { return a.first > b.first; };
    std::vector<char> settled(cells, 0);
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), later);
        const auto [cost, cell] = open.back();
        open.pop_back();
        if (settled[static_cast<std::size_t>(cell)] != 0) {
            continue;
        }
        settled[static_cast<std::size_t>(cell)] = 1;
        queue_.push_back(cell);
        if (cell != start && Blocked(cell)) {
            continue;
        }
        const int row = cell / columns;
        const int column = cell % columns;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = row + dr;
                const int c = column + dc;
                if ((dr == 0 && dc == 0) || r < 0 || c < 0 || r >= rows || c >= columns) {
                    continue;
                }
                int step = FieldSearch::kMoveStraightCost;
                if (dr != 0 && dc != 0) {
                    // A diagonal step into a blocked field would cut the corner of an obstacle.
                    if (Blocked(r * columns + c)) {
                        continue;
                    }
                    const bool squeeze =
                        Blocked(row * columns + c) || Blocked(r * columns + column);
                    if (squeeze && SqueezeClosed(cell, r * columns + c)) {
                        continue;
                    }
                    step = squeeze ? 2 * FieldSearch::kMoveStraightCost
                                   : FieldSearch::kMoveDiagonalCost;
                }
                const int id = r * columns + c;
                // When no way keeps out of the spitting range, the one that spends the least time
                // in it, and least of all at point-blank range.
                if (wary_ && !avoiding_) {
                    const char danger = danger_[static_cast<std::size_t>(id)];
                    step += danger == 2 ? kCloseCost : danger == 1 ? kDangerCost : 0;
                }
                const int next = cost + step;
                int& known = steps_[static_cast<std::size_t>(id)];
                if (settled[static_cast<std::size_t>(id)] != 0 || (known >= 0 && known <= next)) {
                    continue;
                }
                known = next;
                cameFrom_[static_cast<std::size_t>(id)] = cell;
                open.emplace_back(next, id);
                std::push_heap(open.begin(), open.end(), later);
            }
        }
    }
}

std::vector<engine::Vec2> Autoplay::RouteTo(engine::Vec2 goal) {
    // Over the map the last Goal made from the hero's field.
    std::vector<engine::Vec2> route;
    const FieldInfo* from = HeroField();
    if (from == nullptr) {
        return route;
    }
    route.push_back(from->fieldWorldPos);
    int target = CellOf(goal);
    const auto& grid = terrain_->allFieldInfos;
    const int columns = grid.Columns();
    const int start = from->heightIndex * columns + from->widthIndex;
    if (target < 0 || cameFrom_[static_cast<std::size_t>(target)] < 0) {
        // Out of reach (a dog jammed in a gap between two obstacles, which its body does not
        // pass, or a goal while the way is avoided): to the free field nearest to it that can be
        // reached.
        target = -1;
        float nearest = 0.0f;
        for (const int cell : queue_) {
            if (cell != start && Blocked(cell)) {
                continue;
            }
            const float distance =
                (grid(cell / columns, cell % columns)->fieldWorldPos - goal).Length();
            if (target < 0 || distance < nearest - 1e-3f) {
                target = cell;
                nearest = distance;
            }
        }
    }
    if (target < 0 || target == start) {
        return route;
    }
    path_.clear();
    for (int cell = target; cell != start; cell = cameFrom_[static_cast<std::size_t>(cell)]) {
        path_.push_back(cell);
    }
    for (std::size_t i = path_.size(); i-- > 0;) {
        const int cell = path_[i];
        route.push_back(grid(cell / columns, cell % columns)->fieldWorldPos);
    }
    return route;
}

bool Autoplay::ClearLine(engine::Vec2 a, engine::Vec2 b) const {
    const auto& grid = terrain_->allFieldInfos;
    const engine::Vec2 along = b - a;
    const float length = along.Length();
    if (length < 1e-4f) {
        return CellOf(a) >= 0;
    }
    // The fields near enemies count only between the ends: the hero leaves the one it is in and
    // the goal's is where it means to be. A short cut never passes an enemy at point-blank range
    // where the route goes round it.
    const int first = CellOf(a);
    const int last = CellOf(b);
    const engine::Vec2 side = engine::Vec2{-along.y, along.x} * (kHalfWidth / length);
    const int samples = static_cast<int>(length / 0.1f) + 1;
    for (int i = 0; i <= samples; ++i) {
        const engine::Vec2 centre =
            a + along * (static_cast<float>(i) / static_cast<float>(samples));
        for (const engine::Vec2 p : {centre, centre + side, centre - side}) {
            const int cell = CellOf(p);
            if (cell < 0 || grid(cell / grid.Columns(), cell % grid.Columns())->occupied ||
                (cell != first && cell != last && (Blocked(cell) || PointBlank(cell)))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace game
