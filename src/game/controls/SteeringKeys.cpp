/*
 * Turns the held keys into one steering direction and gives zero whenever a finger or a focused
 * widget has priority. Joystick uses a non-zero result as the sign to leave the hero to the fixed
 * stick.
 */
#include "game/controls/SteeringKeys.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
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
    auto held = [&](engine::Key arrow, engine::Key letter) {
        return input->GetKey(arrow) || input->GetKey(letter) ? 1.0f : 0.0f;
    };
    // Right with Up gives (1, 1), which is normalized to about (0.71, 0.71), so a diagonal is no
    // stronger a push than a single key; Left with Right cancels to 0.
    const engine::Vec2 direction{
        held(engine::Key::Right, engine::Key::D) - held(engine::Key::Left, engine::Key::A),
        held(engine::Key::Up, engine::Key::W) - held(engine::Key::Down, engine::Key::S)};
    return direction.Normalized();
}

}  // namespace game
