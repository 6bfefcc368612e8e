#include "game/controls/FixedStickPlace.h"

#include "game/run/StoredPreferences.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Vec2 FixedStickPlace::Default(float width, bool leftHanded) {
    return {(leftHanded ? 0.3f : 0.7f) * width, 0.3f * width};
}

FixedStickPlace::Box FixedStickPlace::Allowed(float width, float height) {
    return {0.2f * width, 0.8f * width, 0.1f * height, 0.5f * height};
}

engine::Vec2 FixedStickPlace::Clamp(engine::Vec2 p, const Box& box) {
    // max before min: a box turned inside out by a bad screen size still yields one of its edges.
    return {std::min(std::max(p.x, box.left), box.right),
            std::min(std::max(p.y, box.bottom), box.top)};
}

std::optional<engine::Vec2> FixedStickPlace::Stored(const engine::Preferences* prefs) {
    const std::optional<float> x =
        StoredPreferences::Float(prefs, StoredPreferences::kJoystickXPos);
    const std::optional<float> y =
        StoredPreferences::Float(prefs, StoredPreferences::kJoystickYPos);
    // Infinity or NaN from a hand-edited file would put the stick nowhere.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
        return std::nullopt;
    }
    return engine::Vec2{*x, *y};
}

bool FixedStickPlace::LeftHanded(const engine::Preferences* prefs) {
    return StoredPreferences::Int(prefs, StoredPreferences::kLeftHanded).value_or(0) == 1;
}

}  // namespace game
