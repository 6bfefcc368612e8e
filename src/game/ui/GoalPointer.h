#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/ui/Rect.h"

#include <optional>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class Dog;
class Player;

/// An arrow at the edge of the screen toward the run's next goal while no goal of the task is on
/// screen: the rainbow glasses, then the live enemies, then the dropped bone, then the dog. A phone
/// shows only part of the meadow, so without it a player can search for the last glass for a long
/// time. It points at the goal nearest the hero. Hidden before the start, once the run is won or
/// lost, while any goal of the task is in view (a fleeing enemy too), and whenever `shown` is
/// false (scene value). A goal is in view when its foot point lies on the screen and not under one
/// of the widgets in `keepClearOf`.
///
/// It moves and turns the widget `pointer` (a picture pointing right at rotation 0, on the
/// in-game display) late in the frame, after the camera has followed the hero. The arrow sits on
/// the line from the screen's centre toward the goal, at the edge or, where a widget of
/// `keepClearOf` stands there, just short of it, so it never covers a button or a panel.
class GoalPointer : public engine::Behaviour {
public:
    /// The arrow widget; shown and hidden here (scene reference).
    engine::GameObject* pointer = nullptr;
    /// False keeps the arrow hidden for the whole run (scene value).
    bool shown = true;
    /// Distance in screen pixels between the screen's edge and the arrow's centre; at most a
    /// quarter of the screen's shorter side is used.
    float edgeMargin = 70.0f;
    /// Widgets the arrow never covers and under which a goal is out of view: the home and help
    /// buttons, the life bar, the task panels, the countdown (scene references, owned by the
    /// scene). Only those active and drawn count, each at its full size even while it pops in or
    /// swells, so the arrow does not twitch with their animations.
    std::vector<engine::GameObject*> keepClearOf;

    /// Runs after the camera follow.
    static constexpr int kExecutionOrder = 50;

    /// The world points (foot points) of the present task's goals; empty before the start, after
    /// the end, and in the moment between the last kill and the bone's drop.
    std::vector<engine::Vec2> Goals();

protected:
    int ExecutionOrder() const override { return kExecutionOrder; }
    void OnStart() override;
    void LateUpdate() override;

private:
    void Show(bool show);
    /// The one of goals nearest the hero, or none.
    std::optional<engine::Vec2> NearestOf(const std::vector<engine::Vec2>& goals) const;
    /// The screen rectangles of the widgets of `keepClearOf` that are shown now.
    std::vector<engine::Rect> CoveredRects() const;

    Player* player_ = nullptr;
    Dog* dog_ = nullptr;
};

}  // namespace game
