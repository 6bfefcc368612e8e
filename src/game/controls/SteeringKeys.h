#pragma once

#include "engine/core/Vector.h"

namespace engine {
class Scene;
}

namespace game {

/// Arrow keys and the player's movement keys (engine::KeyBindings: W, A, S, D unless rebound) as
/// a full push of the joystick, for playing on a desktop.
///
/// Keys never fight a finger: they count only while no finger is on the screen, and not while a
/// text field takes the keyboard (typing a level number must not walk the hero).
class SteeringKeys {
public:
    /// The unit direction the held keys point in screen axes (right +x, up +y; a diagonal pair is
    /// a diagonal of length 1), or zero when no key is held, opposite keys cancel, a finger is on
    /// the screen, a text field is focused or the scene has no input service.
    static engine::Vec2 Direction(const engine::Scene& scene);
};

}  // namespace game
