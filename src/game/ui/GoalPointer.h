#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"

#include <optional>

namespace engine {
class GameObject;
}

namespace game {

class Dog;
class Player;

/// An arrow at the edge of the screen toward the run's next goal while that goal is off screen:
/// the nearest rainbow glass, then the nearest live enemy, then the dropped bone, then the dog. A
/// phone shows only part of the meadow, so without it a player can search for the last glass for
/// a long time. Hidden before the start, once the run is won or lost, while the goal is on screen,
/// and whenever `shown` is false (scene value).
///
/// It moves and turns the widget `pointer` (a picture pointing right at rotation 0, on the
/// in-game display) late in the frame, after the camera has followed the hero.
class GoalPointer : public engine::Behaviour {
public:
    /// The arrow widget; shown and hidden here (scene reference).
    engine::GameObject* pointer = nullptr;
    /// False keeps the arrow hidden for the whole run (scene value).
    bool shown = true;
    /// Distance in screen pixels between the screen's edge and the arrow's centre, and between the
    /// edge and a goal that still counts as on screen.
    float edgeMargin = 70.0f;

    /// Runs after the camera follow.
    static constexpr int kExecutionOrder = 50;

    /// The world point of the next goal, or none when there is nothing to point at.
    std::optional<engine::Vec2> NextGoal();

protected:
    int ExecutionOrder() const override { return kExecutionOrder; }
    void OnStart() override;
    void LateUpdate() override;

private:
    void Show(bool show);

    Player* player_ = nullptr;
    Dog* dog_ = nullptr;
};

}  // namespace game
