/*
 * Turns held keys into a joystick direction: the guards return zero first, then each axis is its
 * positive key minus its negative one, and the pair is normalized.
 */
#include "game/controls/SteeringKeys.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/input/KeyBindings.h"
#include "engine/ui/WidgetEvents.h"

namespace game {

engine::Vec2 SteeringKeys::Direction(const engine::Scene& scene) {
    const engine::Input* input = scene.Service<engine::Input>();
    if (input == nullptr || input->TouchCount() > 0) {
        return {};
    }
    const engine::WidgetEvents* widgets = scene.FindSystem<engine::WidgetEvents>();
    if (widgets != nullptr && widgets->Focused() != nullptr) {
        return {};
    }
    // The arrows always walk; the player's own keys (W, A, S, D unless rebound) too.
    const engine::KeyBindings* bindings = scene.FindSystem<engine::KeyBindings>();
    // Used when the scene has no bindings system, so the default keys still work.
    const engine::KeyBindings defaults;
    const engine::KeyBindings& keys = bindings != nullptr ? *bindings : defaults;
    if (keys.capturing) {
        return {};
    }
    // An arrow and its bound key together count as 1, not 2, so they cannot outweigh the opposite
    // key.
    auto held = [&](engine::Key arrow, engine::KeyAction action) {
        return input->GetKey(arrow) || keys.Held(*input, action) ? 1.0f : 0.0f;
    };
    using engine::KeyAction;
    const engine::Vec2 direction{
        held(engine::Key::Right, KeyAction::Right) - held(engine::Key::Left, KeyAction::Left),
        held(engine::Key::Up, KeyAction::Up) - held(engine::Key::Down, KeyAction::Down)};
    // Right and Up give (1, 1), scaled to about (0.71, 0.71).
    return direction.Normalized();
}

}  // namespace game
