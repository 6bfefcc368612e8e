#pragma once

#include "SceneZeroFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "game/actors/Dog.h"
#include "game/actors/Enemy.h"
#include "game/actors/FieldProbe.h"
#include "game/actors/OnPlayerCollectingBone.h"
#include "game/actors/OnPlayerEntry.h"
#include "game/actors/Player.h"
#include "game/flow/GameManager.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "game/pathfinding/FieldSearch.h"
#include "game/scene/HeroTemplate.h"
#include "game/ui/UserInterface.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace scene_test {

/// The real scene 0 after the start button, with helpers that play it as a player would: walking
/// the hero with the floating joystick along grid routes around obstacles, and placing objects on
/// free fields next to the hero for the tests that need them there.
class RunFixture : public SceneZeroFixture {
protected:
    explicit RunFixture(float frameSeconds = 1.0f / 60.0f) : SceneZeroFixture(frameSeconds) {}

    game::UserInterface* ui = nullptr;
    game::GameManager* manager = nullptr;
    game::Player* hero = nullptr;
    game::TheTerrain* terrain = nullptr;
    game::Dog* dog = nullptr;

    /// Loads scene 0 with seed, presses the start button and lets the display pop in.
    void StartRun(std::uint64_t seed = 7) {
        Load(seed);
        host.Step(2);
        Tap(Named("StartButton"));
        ui = Scene().FindObjectOfType<game::UserInterface>();
        manager = game::GameManager::Of(Scene());
        hero = Scene().FindObjectOfType<game::Player>();
        terrain = Scene().FindObjectOfType<game::TheTerrain>();
        dog = Scene().FindObjectOfType<game::Dog>();
        ASSERT_TRUE(manager->Run().gameStarted);
        host.Step(30);
    }

    engine::Vec2 HeroAt() const { return hero->Object().transform.Position().XY(); }
    engine::GameObject& Body(int index) { return *hero->Object().Child(index); }
    engine::GameObject& HandItem(int body, int item) {
        return *Body(body).Child(game::HeroTemplate::kHand)->Child(item);
    }
    engine::GameObject& StrikeZone(int body) {
        engine::GameObject& side = Body(body);
        return *side.Child(side.ChildCount() - 1);
    }
    engine::GameObject& ShownBody() { return Body(0).ActiveSelf() ? Body(0) : Body(1); }

    std::vector<game::OnPlayerEntry*> Glasses() {
        return Scene().FindObjectsOfType<game::OnPlayerEntry>();
    }
    std::vector<game::Enemy*> LiveEnemies() {
        std::vector<game::Enemy*> live;
        for (game::Enemy* enemy : Scene().FindObjectsOfType<game::Enemy>()) {
            if (!enemy->dead) {
                live.push_back(enemy);
            }
        }
        return live;
    }
    game::OnPlayerCollectingBone* Bone() {
        return Scene().FindObjectOfType<game::OnPlayerCollectingBone>();
    }
    /// Effects and pick-ups (each carries an animator) of that name in the scene.
    int CountNamed(const std::string& name) {
        int count = 0;
        for (const engine::Animator* animator : Scene().FindObjectsOfType<engine::Animator>()) {
            count += animator->Object().name == name ? 1 : 0;
        }
        return count;
    }

    /// Free fields around the hero's field, nearest first (not the hero's own).
    std::vector<game::FieldInfo*> FreeFieldsNearHero() {
        std::vector<game::FieldInfo*> free;
        const game::FieldInfo* at = hero->currFieldOfPlayer;
        auto& grid = terrain->allFieldInfos;
        for (int ring = 1; ring <= 3; ++ring) {
            for (int row = at->heightIndex - ring; row <= at->heightIndex + ring; ++row) {
                for (int column = at->widthIndex - ring; column <= at->widthIndex + ring;
                     ++column) {
                    const bool onRing = std::abs(row - at->heightIndex) == ring ||
                                        std::abs(column - at->widthIndex) == ring;
                    if (onRing && row >= 0 && column >= 0 && row < grid.Rows() &&
                        column < grid.Columns() && !grid(row, column)->occupied) {
                        free.push_back(grid(row, column));
                    }
                }
            }
        }
        return free;
    }

    /// Moves an object with a body to p at once (its transform; the body follows at the next
    /// physics step).
    static void Place(engine::GameObject& object, engine::Vec2 p) {
        object.transform.SetPosition({p.x, p.y, object.transform.Position().z});
    }

    /// One frame of the floating joystick pushed toward the world point goal along a route of
    /// straight steps between field centres around obstacles, cutting across open ground where
    /// the way is clear (so that the hero never catches an obstacle's corner). The finger stays
    /// down between frames; ReleaseStick lifts it.
    void StickTowards(engine::Vec2 goal) {
        game::FieldInfo* to = game::FieldProbe::FieldAt(Scene(), engine::Vec3(goal, 0.0f));
        std::vector<engine::Vec2> route = RouteTo(to);
        route.push_back(goal);
        // The farthest point of the route in a straight, unobstructed line (pulling the string
        // tight, as a player cuts across open ground); else the route's next point.
        engine::Vec2 aim = route.size() > 1 ? route[1] : goal;
        for (std::size_t i = route.size(); i-- > 0;) {
            if (ClearLine(HeroAt(), route[i])) {
                aim = route[i];
                break;
            }
        }
        engine::Vec2 push = aim - HeroAt();
        const float length = push.Length();
        if (length < 0.02f) {
            ReleaseStick();
            host.Step();
            return;
        }
        push = push * (1.0f / length);
        const engine::Vec2 finger = kStickDown + push * 250.0f;
        host.Step(1, [&] {
            if (!host.Script().IsDown()) {
                host.Script().Press(kStickDown);
            } else {
                host.Script().MoveTo(finger);
            }
        });
    }

    /// True when a body as wide as the hero can walk from a to b without touching an occupied
    /// field (or leaving the grid).
    bool ClearLine(engine::Vec2 a, engine::Vec2 b) {
        auto& grid = terrain->allFieldInfos;
        const engine::Vec2 origin = grid(0, 0)->fieldWorldPos;
        const engine::Vec2 along = b - a;
        const float length = along.Length();
        if (length < 1e-4f) {
            return true;
        }
        const engine::Vec2 side = engine::Vec2{-along.y, along.x} * (0.4f / length);
        const int samples = static_cast<int>(length / 0.1f) + 1;
        for (int i = 0; i <= samples; ++i) {
            const engine::Vec2 centre =
                a + along * (static_cast<float>(i) / static_cast<float>(samples));
            for (const engine::Vec2 p : {centre, centre + side, centre - side}) {
                const int column = static_cast<int>(std::lround(p.x - origin.x));
                const int row = static_cast<int>(std::lround(origin.y - p.y));
                if (row < 0 || column < 0 || row >= grid.Rows() || column >= grid.Columns() ||
                    grid(row, column)->occupied) {
                    return false;
                }
            }
        }
        return true;
    }

    /// Field centres from the hero's field to target by straight steps over free fields (breadth
    /// first), the hero's own field first; just that one when there is no way.
    std::vector<engine::Vec2> RouteTo(const game::FieldInfo* target) {
        auto& grid = terrain->allFieldInfos;
        const game::FieldInfo* from = hero->currFieldOfPlayer;
        std::vector<engine::Vec2> route;
        if (from == nullptr) {
            return route;
        }
        route.push_back(from->fieldWorldPos);
        if (target == nullptr || target == from) {
            return route;
        }
        const int rows = grid.Rows();
        const int columns = grid.Columns();
        std::vector<int> cameFrom(static_cast<std::size_t>(rows * columns), -1);
        const int start = from->heightIndex * columns + from->widthIndex;
        const int goal = target->heightIndex * columns + target->widthIndex;
        std::vector<int> queue{start};
        cameFrom[static_cast<std::size_t>(start)] = start;
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const int cell = queue[next];
            if (cell == goal) {
                break;
            }
            const int row = cell / columns;
            const int column = cell % columns;
            const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const auto& step : steps) {
                const int r = row + step[0];
                const int c = column + step[1];
                const int id = r * columns + c;
                // The goal may stand in an obstacle's margin; every other step must be free.
                if (r < 0 || c < 0 || r >= rows || c >= columns ||
                    cameFrom[static_cast<std::size_t>(id)] >= 0 ||
                    (grid(r, c)->occupied && id != goal)) {
                    continue;
                }
                cameFrom[static_cast<std::size_t>(id)] = cell;
                queue.push_back(id);
            }
        }
        if (cameFrom[static_cast<std::size_t>(goal)] < 0) {
            return route;
        }
        std::vector<engine::Vec2> back;
        for (int cell = goal; cell != start; cell = cameFrom[static_cast<std::size_t>(cell)]) {
            back.push_back(grid(cell / columns, cell % columns)->fieldWorldPos);
        }
        route.insert(route.end(), back.rbegin(), back.rend());
        return route;
    }
    void ReleaseStick() {
        if (host.Script().IsDown()) {
            host.Step(1, [&] { host.Script().Release(); });
        }
    }

    /// Walks toward goal() (re-read every frame) until done() holds or maxFrames have run; returns
    /// whether done() held. The stick is released at the end.
    bool WalkUntil(const std::function<std::optional<engine::Vec2>()>& goal,
                   const std::function<bool()>& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                ReleaseStick();
                return true;
            }
            const std::optional<engine::Vec2> at = goal();
            if (!at) {
                ReleaseStick();
                host.Step();
                continue;
            }
            StickTowards(*at);
        }
        ReleaseStick();
        return done();
    }

    /// Where to stand to strike enemy: beside it, a little lower, so that the hero walks the last
    /// bit sideways and faces it.
    engine::Vec2 StrikeSpotFor(const game::Enemy& enemy) {
        const engine::Vec2 at = enemy.Object().transform.Position().XY();
        const float side = at.x >= HeroAt().x ? -1.0f : 1.0f;
        return {at.x + 0.2f * side, at.y - 0.15f};
    }

    /// Of points, the one nearest the hero; none for an empty list.
    std::optional<engine::Vec2> NearestToHero(const std::vector<engine::Vec2>& points) const {
        std::optional<engine::Vec2> best;
        for (const engine::Vec2 at : points) {
            if (!best || (at - HeroAt()).Length() < (*best - HeroAt()).Length()) {
                best = at;
            }
        }
        return best;
    }
    /// Goals for WalkUntil: the nearest glass, and the strike spot of the nearest live enemy.
    std::optional<engine::Vec2> NearestGlass() {
        std::vector<engine::Vec2> points;
        for (game::OnPlayerEntry* glass : Glasses()) {
            points.push_back(glass->Object().transform.Position().XY());
        }
        return NearestToHero(points);
    }
    std::optional<engine::Vec2> NearestStrikeSpot() {
        std::vector<engine::Vec2> points;
        for (game::Enemy* enemy : LiveEnemies()) {
            points.push_back(StrikeSpotFor(*enemy));
        }
        return NearestToHero(points);
    }

    static constexpr engine::Vec2 kStickDown{540.0f, 700.0f};
};

}  // namespace scene_test
