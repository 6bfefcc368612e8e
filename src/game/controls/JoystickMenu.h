#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"

namespace engine {
class GameObject;
}

namespace game {

/// The joystick placement screen: the player drags a circle inside the allowed box (x 0.2 to
/// 0.8 of the screen width, y 0.1 to 0.5 of its height, screen pixels from the bottom left); save
/// stores its place as "JoystickXPos"/"JoystickYPos" and moves the fixed joystick there at once,
/// reset does the same with the default place, back returns to the start menu storing nothing.
///
/// It sits on the screen's own object. The circle starts at the default place in each scene, not
/// at a stored place, and keeps where it was left between visits within one scene. The default is
/// the fixed joystick's: (0.7 × W, 0.3 × W), mirrored to the left with the left-handed layout.
class JoystickMenu : public engine::Behaviour {
public:
    /// The circle dragged on the screen (scene reference).
    engine::GameObject* innerCirlce = nullptr;
    /// The default place (x, y in pixels, the circle's depth); set on creation.
    engine::Vec3 defaultFJoystickPos{};
    /// The circle is held; set by DOWN, cleared by UP.
    bool isPressed = false;
    /// The placement screen and the start menu (scene references).
    engine::GameObject* joystickMenu = nullptr;
    engine::GameObject* startMenu = nullptr;
    /// Knob and ring of the fixed joystick (scene references).
    engine::GameObject* fJSiC = nullptr;
    engine::GameObject* fJSoC = nullptr;
    /// The allowed box in pixels; set on start.
    float topBorder = 0.0f;
    float botBorder = 0.0f;
    float leftBorder = 0.0f;
    float rightBorder = 0.0f;

    /// The default place's x and y in pixels, both from the screen width.
    float JSXPos() const;
    float JSYPos() const;

    /// Press of the circle: the drag begins.
    void DOWN();
    /// Release of the circle: the drag ends.
    void UP();
    /// Stores the circle's place (with a save) and moves the fixed joystick's knob there, the
    /// ring taking the knob's position.
    void SaveJoystickPosition();
    /// Stores the default place (with a save) and moves the circle and the fixed joystick there,
    /// unclamped.
    void BackToDefaultValue();
    /// Placement screen hidden, then the start menu shown; nothing stored.
    void Back();
    /// Takes the default place anew after the left-handed layout changed; the circle stays.
    void RefreshDefault();

protected:
    /// The default place; the circle goes there.
    void OnCreate() override;
    /// The allowed box of the present screen.
    void OnStart() override;
    /// While held, the circle follows the first touch, kept inside the allowed box.
    void Update() override;

private:
    float ScreenWidth() const;
    void PlaceFixedJoystick(engine::Vec2 place);
};

}  // namespace game
