#include "game/actors/RouteWalker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody2D.h"
#include "game/grid/FieldInfo.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// The host's vector equality.
constexpr float kArrivalSquared = 1e-10f;

}  // namespace

engine::Vec2 RouteWalker::PresentPosition(const engine::GameObject& walker,
                                          const engine::RigidBody2D* body) {
    if (body != nullptr) {
        if (const auto waiting = body->PendingMove()) {
            return *waiting;
        }
    }
    return walker.transform.Position().XY();
}

bool RouteWalker::StepAlong(std::vector<FieldInfo*>& route, engine::GameObject& walker,
                            engine::RigidBody2D* body, float maxStep) {
    if (route.empty() || body == nullptr) {
        return false;
    }
    const engine::Vec2 aim = route.front()->fieldWorldPos;
    const engine::Vec2 next =
        engine::MoveTowards(PresentPosition(walker, body), aim, std::max(maxStep, 0.0f));
    if (body->IsActiveAndEnabled()) {
        body->MovePosition(next);
    }
    // The arrival test reads the position the walker will have after the step: the move itself
    // when the body takes it, else where the walker stands.
    const engine::Vec2 now = PresentPosition(walker, body);
    const engine::Vec2 d = now - aim;
    if (d.x * d.x + d.y * d.y < kArrivalSquared) {
        route.erase(route.begin());
    }
    return true;
}

float RouteWalker::SqueezeRadius(float obstacleBox) {
    // The nearest corners of the two boxes stand (1 − box) apart in x and in y; the diagonal
    // passes midway between them.
    return 0.5f * (1.0f - obstacleBox) * std::sqrt(2.0f);
}

}  // namespace game
