#include "game/ui/GoalPointer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Dog.h"
#include "game/actors/Enemy.h"
#include "game/actors/OnPlayerCollectingBone.h"
#include "game/actors/OnPlayerEntry.h"
#include "game/actors/Player.h"
#include "game/run/RunState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace game {
namespace {

// The world points of the accepted candidates.
template <typename T, typename Accept>
std::vector<engine::Vec2> PointsOf(const std::vector<T*>& candidates, Accept accept) {
    std::vector<engine::Vec2> points;
    for (T* candidate : candidates) {
        if (accept(*candidate)) {
            points.push_back(candidate->Object().transform.Position().XY());
        }
    }
    return points;
}

// Strictly inside: an arrow touching a widget's border does not cover it.
bool Inside(const engine::Rect& rect, engine::Vec2 p) {
    return p.x > rect.min.x && p.x < rect.max.x && p.y > rect.min.y && p.y < rect.max.y;
}

// Where the line from + direction × t enters rect, in units of t; the line starts outside it
// unless the result is negative.
float EntryAlong(const engine::Rect& rect, engine::Vec2 from, engine::Vec2 direction) {
    float entry = -std::numeric_limits<float>::max();
    auto axis = [&](float start, float step, float low, float high) {
        if (step != 0.0f) {
            entry = std::max(entry, std::min((low - start) / step, (high - start) / step));
        }
    };
    axis(from.x, direction.x, rect.min.x, rect.max.x);
    axis(from.y, direction.y, rect.min.y, rect.max.y);
    return entry;
}

}  // namespace

// Player and dog are looked up once and kept. Without a player there is never a goal; without a
// dog only the last stage has none.
void GoalPointer::OnStart() {
    player_ = GetScene().FindObjectOfType<Player>();
    dog_ = GetScene().FindObjectOfType<Dog>();
    Show(false);
}

std::vector<engine::Vec2> GoalPointer::Goals() {
    const RunState* run = RunState::WithManager(GetScene());
    if (player_ == nullptr || run == nullptr || !run->gameStarted || run->gameWon ||
        run->gameLost) {
        return {};
    }
    engine::Scene& scene = GetScene();
    if (!player_->allRainbowGlassesCollected) {
        return PointsOf(scene.FindObjectsOfType<OnPlayerEntry>(),
                        [](const OnPlayerEntry&) { return true; });
    }
    if (!player_->allEnemysKilled) {
        // Fleeing or not, every enemy still alive is a goal.
        return PointsOf(scene.FindObjectsOfType<Enemy>(),
                        [](const Enemy& enemy) { return !enemy.dead; });
    }
    if (!player_->boneCollected) {
        // Nothing to point at in the moment between the last kill and the bone's drop.
        return PointsOf(scene.FindObjectsOfType<OnPlayerCollectingBone>(),
                        [](const OnPlayerCollectingBone& bone) { return !bone.done; });
    }
    if (dog_ != nullptr && !dog_->done) {
        return {dog_->Object().transform.Position().XY()};
    }
    return {};
}

std::optional<engine::Vec2> GoalPointer::NearestOf(const std::vector<engine::Vec2>& goals) const {
    if (player_ == nullptr) {
        return std::nullopt;
    }
    const engine::Vec2 hero = player_->Object().transform.Position().XY();
    std::optional<engine::Vec2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const engine::Vec2 goal : goals) {
        const float distance = (goal - hero).Length();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = goal;
        }
    }
    return best;
}

std::vector<engine::Rect> GoalPointer::CoveredRects() const {
    std::vector<engine::Rect> rects;
    for (const engine::GameObject* widget : keepClearOf) {
        const auto* rect =
            widget != nullptr ? widget->GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr || !widget->ActiveInHierarchy()) {
            continue;
        }
        // A widget's own scale is its pop-in and swell; at (nearly) nothing it is not drawn.
        // Dividing it out keeps its full size, so the arrow does not twitch with its animation.
        const engine::Vec3 own = widget->transform.localScale;
        if (std::abs(own.x) < 0.01f || std::abs(own.y) < 0.01f) {
            continue;
        }
        const engine::Rect drawn = rect->ScreenRect();
        const engine::Vec2 pivot = rect->ScreenPosition().XY();
        const engine::Vec2 scale{std::abs(own.x), std::abs(own.y)};
        auto unscale = [&](engine::Vec2 p) {
            return engine::Vec2{pivot.x + (p.x - pivot.x) / scale.x,
                                pivot.y + (p.y - pivot.y) / scale.y};
        };
        rects.push_back({unscale(drawn.min), unscale(drawn.max)});
    }
    return rects;
}

void GoalPointer::LateUpdate() {
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    auto* rect = pointer != nullptr ? pointer->GetComponent<engine::RectTransform>() : nullptr;
    const std::vector<engine::Vec2> goals = shown ? Goals() : std::vector<engine::Vec2>{};
    const std::optional<engine::Vec2> goal = NearestOf(goals);
    if (camera == nullptr || rect == nullptr || !goal) {
        Show(false);
        return;
    }
    const auto width = static_cast<float>(camera->PixelWidth());
    const auto height = static_cast<float>(camera->PixelHeight());
    const std::vector<engine::Rect> covered = CoveredRects();
    // Any goal the player can see is enough: the nearest may lie off screen while another
    // stands in plain view.
    for (const engine::Vec2 each : goals) {
        const engine::Vec2 at = camera->WorldToScreen(engine::Vec3(each, 0.0f)).XY();
        const bool onScreen = at.x >= 0.0f && at.x <= width && at.y >= 0.0f && at.y <= height;
        if (onScreen && std::none_of(covered.begin(), covered.end(),
                                     [&](const engine::Rect& r) { return Inside(r, at); })) {
            Show(false);
            return;
        }
    }
    const engine::Vec3 screen = camera->WorldToScreen(engine::Vec3(*goal, 0.0f));
    const float margin = std::min(edgeMargin, 0.25f * std::min(width, height));
    // From the screen's centre toward the goal, up to the margin's rectangle.
    const engine::Vec2 centre{0.5f * width, 0.5f * height};
    const engine::Vec2 toGoal = screen.XY() - centre;
    const float halfWidth = centre.x - margin;
    const float halfHeight = centre.y - margin;
    const float reachX =
        toGoal.x != 0.0f ? halfWidth / std::abs(toGoal.x) : std::numeric_limits<float>::max();
    const float reachY =
        toGoal.y != 0.0f ? halfHeight / std::abs(toGoal.y) : std::numeric_limits<float>::max();
    float reach = std::min(reachX, reachY);
    // Then back along the same line until the arrow's box clears every widget it must not
    // cover, so it still points the right way. The line leaves a widget for good once it is
    // short of it, so each widget moves the arrow at most once.
    const engine::Vec3 arrowScale = pointer->transform.Scale();
    const float half = 0.5f * std::max(rect->size.x * std::abs(arrowScale.x),
                                       rect->size.y * std::abs(arrowScale.y));
    const float halfPixel = 0.5f / std::max(toGoal.Length(), 1.0f);
    for (std::size_t pass = 0; pass <= covered.size(); ++pass) {
        bool moved = false;
        for (const engine::Rect& widget : covered) {
            const engine::Rect grown{widget.min - engine::Vec2{half, half},
                                     widget.max + engine::Vec2{half, half}};
            if (Inside(grown, centre + toGoal * reach)) {
                reach = EntryAlong(grown, centre, toGoal) - halfPixel;
                moved = true;
            }
        }
        if (!moved) {
            break;
        }
    }
    if (reach <= 0.0f) {
        Show(false);  // the widgets leave no room on this line, however small the screen
        return;
    }
    const engine::Vec2 at = centre + toGoal * reach;
    rect->SetScreenPosition({at.x, at.y, pointer->transform.Position().z});
    pointer->transform.localRotationZ =
        std::atan2(toGoal.y, toGoal.x) * 180.0f / std::numbers::pi_v<float>;
    Show(true);
}

void GoalPointer::Show(bool show) {
    // Called on each late update, so the object is touched only when its state really changes.
    if (pointer != nullptr && pointer->ActiveSelf() != show) {
        pointer->SetActive(show);
    }
}

}  // namespace game
