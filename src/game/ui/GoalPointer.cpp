/*
 * Steers an arrow along the screen's edge toward the nearest thing the player still has to reach.
 * Each late update asks for the current goal, projects it to screen pixels and either hides the
 * arrow or places and turns it. The goal follows from the player's progress flags, tested in a
 * fixed order, so the arrow moves on by itself when a flag changes.
 */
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
#include "game/flow/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace game {
namespace {

// The nearest of candidates to from, by position; none when there is none.
template <typename T, typename Accept>
std::optional<engine::Vec2> Nearest(const std::vector<T*>& candidates, engine::Vec2 from,
                                    Accept accept) {
    // An empty list, or one where accept refuses everything, leaves this empty. The comparison
    // below is strict, so of two equally near candidates the first in the list wins.
    std::optional<engine::Vec2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (T* candidate : candidates) {
        if (!accept(*candidate)) {
            continue;
        }
        const engine::Vec2 at = candidate->Object().transform.Position().XY();
        const float distance = (at - from).Length();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = at;
        }
    }
    return best;
}

}  // namespace

// Player and dog are looked up once and kept. Without a player there is never a goal; without a
// dog only the last stage has none.
void GoalPointer::OnStart() {
    player_ = GetScene().FindObjectOfType<Player>();
    dog_ = GetScene().FindObjectOfType<Dog>();
    Show(false);
}

std::optional<engine::Vec2> GoalPointer::NextGoal() {
    const GameManager* manager = GameManager::instance;
    if (player_ == nullptr || manager == nullptr || !manager->gameStarted || manager->gameWon ||
        manager->gameLost) {
        return std::nullopt;
    }
    engine::Scene& scene = GetScene();
    const engine::Vec2 hero = player_->Object().transform.Position().XY();
    // Each stage returns even when its search finds nothing, so a later goal is never shown early.
    // The glass and enemy searches run again on each call, so objects created during the run are
    // found too.
    if (!player_->allRainbowGlassesCollected) {
        return Nearest(scene.FindObjectsOfType<OnPlayerEntry>(), hero,
                       [](const OnPlayerEntry&) { return true; });
    }
    if (!player_->allEnemysKilled) {
        return Nearest(scene.FindObjectsOfType<Enemy>(), hero,
                       [](const Enemy& enemy) { return !enemy.dead; });
    }
    if (!player_->boneCollected) {
        // Nothing to point at in the moment between the last kill and the bone's drop.
        return Nearest(scene.FindObjectsOfType<OnPlayerCollectingBone>(), hero,
                       [](const OnPlayerCollectingBone& bone) { return !bone.done; });
    }
    if (dog_ != nullptr && !dog_->done) {
        return dog_->Object().transform.Position().XY();
    }
    return std::nullopt;
}

void GoalPointer::LateUpdate() {
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    auto* rect = pointer != nullptr ? pointer->GetComponent<engine::RectTransform>() : nullptr;
    // With shown false the scene searches in NextGoal are skipped altogether.
    const std::optional<engine::Vec2> goal = shown ? NextGoal() : std::nullopt;
    if (camera == nullptr || rect == nullptr || !goal) {
        Show(false);
        return;
    }
    const auto width = static_cast<float>(camera->PixelWidth());
    const auto height = static_cast<float>(camera->PixelHeight());
    const engine::Vec3 screen = camera->WorldToScreen(engine::Vec3(*goal, 0.0f));
    // The cap at a quarter of the shorter side keeps the inner rectangle from collapsing on a
    // small screen: at 200 by 200 pixels a margin of 70 becomes 50.
    const float margin = std::min(edgeMargin, 0.25f * std::min(width, height));
    if (screen.x >= margin && screen.x <= width - margin && screen.y >= margin &&
        screen.y <= height - margin) {
        Show(false);
        return;
    }
    // From the screen's centre toward the goal, up to the margin's rectangle.
    const engine::Vec2 centre{0.5f * width, 0.5f * height};
    const engine::Vec2 toGoal = screen.XY() - centre;
    const float halfWidth = centre.x - margin;
    const float halfHeight = centre.y - margin;
    // Each reach is the factor that brings toGoal to one pair of sides, and the smaller one meets
    // the rectangle first. At 1000 by 600 with margin 70, a goal at (1500, 800) gives toGoal
    // (1000, 500), reaches 0.43 and 0.46, and the arrow at (930, 515). A zero component can never
    // meet its sides, so it gets the largest float instead of a division by zero.
    const float reachX =
        toGoal.x != 0.0f ? halfWidth / std::abs(toGoal.x) : std::numeric_limits<float>::max();
    const float reachY =
        toGoal.y != 0.0f ? halfHeight / std::abs(toGoal.y) : std::numeric_limits<float>::max();
    const engine::Vec2 at = centre + toGoal * std::min(reachX, reachY);
    rect->SetScreenPosition({at.x, at.y, pointer->transform.Position().z});
    pointer->transform.localRotationZ =
        std::atan2(toGoal.y, toGoal.x) * 180.0f / std::numbers::pi_v<float>;
    // Shown only after it is placed and turned, so it does not appear at its previous spot.
    Show(true);
}

void GoalPointer::Show(bool show) {
    // Called on each late update, so the object is touched only when its state really changes.
    if (pointer != nullptr && pointer->ActiveSelf() != show) {
        pointer->SetActive(show);
    }
}

}  // namespace game
