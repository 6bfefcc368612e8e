#pragma once

#include "engine/core/Vector.h"

#include <optional>

namespace engine {
class Preferences;
}

namespace game {

/// Where the fixed joystick may stand, in screen pixels (bottom-left origin) of a screen width ×
/// height pixels: its default place and the allowed box of the placement screen.
class FixedStickPlace {
public:
    /// The allowed box: x from 0.2 to 0.8 of the width, y from 0.1 to 0.5 of the height.
    struct Box {
        float left;
        float right;
        float bottom;
        float top;
    };

    /// (0.7 × width, 0.3 × width), or mirrored to 0.3 × width for a left hand. Both from the
    /// width, so on a landscape screen the default stands above the allowed box.
    static engine::Vec2 Default(float width, bool leftHanded);
    /// The allowed box of the screen.
    static Box Allowed(float width, float height);
    /// p moved into box, each coordinate on its own.
    static engine::Vec2 Clamp(engine::Vec2 p, const Box& box);
    /// The stored place: only when "JoystickXPos" and "JoystickYPos" are both stored as finite
    /// floats.
    static std::optional<engine::Vec2> Stored(const engine::Preferences* prefs);
    /// The stored left-handed layout ("LeftHanded" = 1); false when absent or of another type.
    static bool LeftHanded(const engine::Preferences* prefs);
};

}  // namespace game
