#pragma once

#include "engine/core/Vector.h"

#include <vector>

namespace engine {
class GameObject;
class RigidBody2D;
}  // namespace engine

namespace game {

class FieldInfo;

/// Walking a grid route field centre by field centre, as every walker other than the hero does
/// (enemies on patrol, in a chase and in flight; the dog). Steps start from the move still waiting
/// for the physics step, so a walker keeps its speed at any frame rate: frames without a physics
/// step would otherwise start again from the body's old position and lose the distance of the
/// frames between two steps. The hero's joystick moves start from the same PresentPosition.
///
/// Routes from the searches may step diagonally between two occupied fields. The gap there is
/// (1 − kObstacleBox) × √2 of a field wide, so a walker's solid collider must stay within
/// SqueezeRadius() of its foot point to pass; the enemy template keeps to it.
class RouteWalker {
public:
    /// Where the next step starts (world x, y): the point of a move waiting for the physics step,
    /// else the walker's position. body may be null.
    static engine::Vec2 PresentPosition(const engine::GameObject& walker,
                                        const engine::RigidBody2D* body);

    /// One step along route: towards the centre of its first field by at most maxStep world units
    /// (reaching it when nearer; a negative maxStep counts as 0), handed to body as a move; then,
    /// when the walker stands on that centre (squared distance below 1e-10), the field leaves the
    /// front of the route. Returns false, changing nothing, for an empty route or a null body; a
    /// body that is not active is not moved.
    static bool StepAlong(std::vector<FieldInfo*>& route, engine::GameObject& walker,
                          engine::RigidBody2D* body, float maxStep);

    /// Largest radius (in fields) of a round solid collider, centred on the walker's foot point,
    /// that passes diagonally between two obstacles whose boxes are obstacleBox of a field wide.
    static float SqueezeRadius(float obstacleBox);
};

}  // namespace game
