// Speed of the camera ray cast (the field probe every actor makes twice a frame) and of a physics
// step with the level's bodies, obstacles and zones.

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayTarget.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Headless.h"
#include "engine/render/Camera.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::PhysicsWorld;
using engine::RayTarget;
using engine::Vec2;
using engine::Vec3;

// A grid of unit fields, row 0 on top, with an obstacle nearer the camera on every seventh field.
struct FieldGrid {
    // The camera and target pointers below refer to components in this host's scene and are good
    // only as long as it lives.
    engine::Headless host;
    engine::Camera* camera = nullptr;
    std::vector<RayTarget*> targets;
    std::vector<Vec2> screenPoints;

    FieldGrid(int rows, int columns) {
        engine::Scene& scene = host.GetScene();
        GameObject& eye = scene.CreateObject("camera");
        // Over the middle of the grid, at (12.5, -7.5, -10) for 15 × 25. The fields lie at z 0, so
        // a smaller z is nearer the camera.
        eye.transform.localPosition = {static_cast<float>(columns) * 0.5f,
                                       -static_cast<float>(rows) * 0.5f, -10.0f};
        camera = &eye.AddComponent<engine::Camera>();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const Vec3 at{static_cast<float>(column), -static_cast<float>(row), 0.0f};
                targets.push_back(&Add("Feld", at, 1.0f));
                // Counts fields in row-major order: on 15 × 25 they are 0, 7, ... 371, 54
                // obstacles in all. At 0.8 wide, an obstacle leaves a rim of 0.1 on each side
                // where a probe reaches the field behind it.
                if ((row * columns + column) % 7 == 0) {
                    targets.push_back(&Add("Obstacle", {at.x, at.y, -0.5f}, 0.8f));
                }
            }
        }
        std::mt19937 rng(7);
        // Fields are centred on whole numbers, so the area reaches half a field further out: x
        // from -0.5 to 24.5 and y from -14.5 to 0.5 on 15 × 25. The probes thus fall on the grid.
        std::uniform_real_distribution<float> x(-0.5f, static_cast<float>(columns) - 0.5f);
        std::uniform_real_distribution<float> y(-static_cast<float>(rows) + 0.5f, 0.5f);
        // The points are prepared here so that neither the random draws nor the projection enter
        // the timed loops. The fixed seed gives the indexed cast and the full scan the same
        // probes.
        for (int i = 0; i < 4096; ++i) {
            const Vec3 screen = camera->WorldToScreen({x(rng), y(rng), 0.0f});
            screenPoints.push_back({screen.x, screen.y});
        }
        host.Step();  // index everything
    }

    RayTarget& Add(const char* tag, Vec3 at, float size) {
        GameObject& object = host.GetScene().CreateObject(tag);
        object.tag = tag;
        object.transform.localPosition = at;
        auto& target = object.AddComponent<RayTarget>();
        target.size = {size, size};
        return target;
    }
};

void Dimensions(benchmark::internal::Benchmark* bench) {
    // The game's size and a large one: 375 fields with 54 obstacles make 429 targets, 40000 with
    // 5715 make 45715.
    bench->Args({15, 25})->Args({200, 200});
}

void BM_RayCastFromCamera(benchmark::State& state) {
    FieldGrid grid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    PhysicsWorld& physics = grid.host.GetScene().System<PhysicsWorld>();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto hit = physics.RayCastFromCamera(*grid.camera, grid.screenPoints[i]);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
        // Walks through the 4096 points and starts over, so successive casts look at different
        // places and not at one spot again and again.
        i = (i + 1) % grid.screenPoints.size();
    }
    state.counters["targets"] = static_cast<double>(grid.targets.size());
    // The share of casts that found a target, which shows whether the time is that of hits or of
    // misses.
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayCastFromCamera)->Apply(Dimensions);

// What the index saves: the same probe by looking at every target.
void BM_RayCastFullScanForComparison(benchmark::State& state) {
    FieldGrid grid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t i = 0;
    for (auto _ : state) {
        // The conversion to world space is timed on purpose, since the indexed cast is also given
        // a screen point.
        const Vec3 p = grid.camera->ScreenToWorld({grid.screenPoints[i].x, grid.screenPoints[i].y});
        const RayTarget* best = nullptr;
        float bestZ = 0.0f;
        for (const RayTarget* target : grid.targets) {
            const Vec3 c = target->Object().transform.Position();
            const Vec2 half = target->size * 0.5f;
            // Borders count as inside. Among the targets that contain the point, the smallest z
            // wins: over an obstacle, its -0.5 beats the field's 0. At equal z the earlier target
            // stays.
            if (p.x >= c.x - half.x && p.x <= c.x + half.x && p.y >= c.y - half.y &&
                p.y <= c.y + half.y && (best == nullptr || c.z < bestZ)) {
                best = target;
                bestZ = c.z;
            }
        }
        benchmark::DoNotOptimize(best);
        i = (i + 1) % grid.screenPoints.size();
    }
}
BENCHMARK(BM_RayCastFullScanForComparison)->Apply(Dimensions);

// The once-a-frame pass that picks up moved targets, paid by the frame's first probe.
void BM_RayTargetRefreshPerFrame(benchmark::State& state) {
    FieldGrid grid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    PhysicsWorld& physics = grid.host.GetScene().System<PhysicsWorld>();
    for (auto _ : state) {
        // Nothing moves between the calls, so this is the cost of going over targets that have all
        // stayed in place.
        physics.RefreshRayTargets();
    }
    state.counters["targets"] = static_cast<double>(grid.targets.size());
}
BENCHMARK(BM_RayTargetRefreshPerFrame)->Apply(Dimensions);

// One fixed step of a level: movers walking with MovePosition, each with a child trigger zone,
// among static obstacles and pick-up zones.
void BM_PhysicsStep(benchmark::State& state) {
    const int movers = static_cast<int>(state.range(0));
    engine::Headless host(0.02f);
    engine::Scene& scene = host.GetScene();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(0.0f, 25.0f);
    std::uniform_real_distribution<float> y(-15.0f, 0.0f);
    for (int i = 0; i < 150; ++i) {
        GameObject& obstacle = scene.CreateObject("obstacle");
        // Rounding down puts obstacles on whole coordinates, x 0 to 24 and y -15 to -1. At 0.9
        // wide, neighbours keep a gap of 0.1, though two draws may choose the same place.
        obstacle.transform.localPosition = {std::floor(x(rng)), std::floor(y(rng)), 0.0f};
        obstacle.AddComponent<engine::BoxCollider2D>().size = {0.9f, 0.9f};
    }
    for (int i = 0; i < 30; ++i) {
        GameObject& glass = scene.CreateObject("glass");
        glass.transform.localPosition = {x(rng), y(rng), 0.0f};
        auto& zone = glass.AddComponent<engine::CircleCollider2D>();
        zone.radius = 0.3f;
        zone.isTrigger = true;
    }
    std::vector<engine::RigidBody2D*> bodies;
    for (int i = 0; i < movers; ++i) {
        GameObject& mover = scene.CreateObject("mover");
        mover.transform.localPosition = {x(rng), y(rng), 0.0f};
        bodies.push_back(&mover.AddComponent<engine::RigidBody2D>());
        mover.AddComponent<engine::BoxCollider2D>().size = {0.4f, 0.4f};
        // The zone sits on a child object, so it travels with the mover without a body of its own.
        GameObject& area = scene.CreateObject("area", &mover);
        auto& zone = area.AddComponent<engine::CircleCollider2D>();
        zone.radius = 2.0f;
        zone.isTrigger = true;
    }
    // The steps average to zero, so movers jitter around their places instead of marching out of
    // the level.
    std::uniform_real_distribution<float> turn(-0.05f, 0.05f);
    for (auto _ : state) {
        for (engine::RigidBody2D* body : bodies) {
            // Each target is relative to the body's present position, so the steps add up. The
            // braces draw x before y, which keeps the walk repeatable for a given seed.
            body->MovePosition(body->Position() + Vec2{turn(rng), turn(rng)});
        }
        host.Step();
    }
    // A snapshot after the last step, not an average over the run.
    state.counters["touchingPairs"] = scene.System<PhysicsWorld>().TouchingPairCount();
}
BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(40);

}  // namespace
