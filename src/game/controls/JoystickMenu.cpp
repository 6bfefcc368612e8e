/*
 * Lets the player place the on-screen joystick by dragging a circle, and stores the chosen place.
 * DOWN and UP set and clear a flag; while it is set, Update moves the circle and clamps it to the
 * borders that OnStart took from the screen size. The circle's transform is the working copy:
 * saving reads it back, writes both coordinates to the preferences and moves the fixed joystick.
 * The default place is cached in a field, so it must be refreshed when the layout setting changes.
 */
#include "game/controls/JoystickMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/core/Screen.h"
#include "game/controls/FixedStickPlace.h"
#include "game/run/StoredPreferences.h"

#include <string>

namespace game {
namespace {

// Appended piece by piece: on "(" + std::to_string(...) GCC 12 at -O3 sees a copy that may
// overlap (-Wrestrict), a false positive: a new string never shares the literal's bytes.
std::string PointText(engine::Vec3 p) {
    std::string text = "(";
    text += std::to_string(p.x);
    text += ", ";
    text += std::to_string(p.y);
    text += ", ";
    text += std::to_string(p.z);
    text += ")";
    return text;
}

}  // namespace

float JoystickMenu::ScreenWidth() const {
    const engine::Screen* screen = GetScene().Service<engine::Screen>();
    return static_cast<float>(screen != nullptr ? screen->width : engine::Screen::kDefaultWidth);
}

// The layout setting is read from the preferences at each call, so a refresh picks up a change.
float JoystickMenu::JSXPos() const {
    const bool left = FixedStickPlace::LeftHanded(StoredPreferences::Of(GetScene()));
    return FixedStickPlace::Default(ScreenWidth(), left).x;
}

float JoystickMenu::JSYPos() const {
    // Mirroring for the left hand changes x alone, so a constant flag is enough here.
    return FixedStickPlace::Default(ScreenWidth(), false).y;
}

void JoystickMenu::OnCreate() {
    RefreshDefault();
    if (innerCirlce != nullptr) {
        innerCirlce->transform.SetPosition(defaultFJoystickPos);
    }
}

void JoystickMenu::RefreshDefault() {
    // The circle's present depth goes into the cached place, so OnCreate moves it in x and y only.
    const float depth = innerCirlce != nullptr ? innerCirlce->transform.Position().z : 0.0f;
    defaultFJoystickPos = {JSXPos(), JSYPos(), depth};
}

void JoystickMenu::OnStart() {
    const engine::Screen* screen = GetScene().Service<engine::Screen>();
    const float height =
        static_cast<float>(screen != nullptr ? screen->height : engine::Screen::kDefaultHeight);
    const FixedStickPlace::Box box = FixedStickPlace::Allowed(ScreenWidth(), height);
    topBorder = box.top;
    botBorder = box.bottom;
    leftBorder = box.left;
    rightBorder = box.right;
}

void JoystickMenu::Update() {
    if (!isPressed || innerCirlce == nullptr) {
        return;
    }
    engine::Scene& scene = GetScene();
    const engine::Input* input = scene.Service<engine::Input>();
    // A held circle without a touch stays put but still goes through the clamp below.
    if (input != nullptr && input->TouchCount() > 0) {
        innerCirlce->transform.SetPosition({input->GetTouch(0).position, 0.0f});
    }
    // Every frame of a drag: for a developer's eyes only.
    scene.Logger().Debug("placement circle at " + PointText(innerCirlce->transform.Position()));
    // Read back after the move, so the clamp sees the touch: with leftBorder at 200, a finger at x
    // 50 leaves the circle at 200.
    const engine::Vec2 at = innerCirlce->transform.Position().XY();
    const engine::Vec2 kept =
        FixedStickPlace::Clamp(at, {leftBorder, rightBorder, botBorder, topBorder});
    innerCirlce->transform.SetPosition({kept, innerCirlce->transform.Position().z});
}

void JoystickMenu::DOWN() {
    isPressed = true;
    GetScene().Logger().Debug("placement circle pressed");
}

void JoystickMenu::UP() {
    isPressed = false;
    GetScene().Logger().Debug("placement circle released");
}

void JoystickMenu::SaveJoystickPosition() {
    if (innerCirlce == nullptr) {
        return;
    }
    const engine::Vec2 place = innerCirlce->transform.Position().XY();
    engine::Preferences* prefs = StoredPreferences::Of(GetScene());
    StoredPreferences::SetFloat(prefs, StoredPreferences::kJoystickXPos, place.x);
    StoredPreferences::SetFloat(prefs, StoredPreferences::kJoystickYPos, place.y);
    PlaceFixedJoystick(place);
    StoredPreferences::Save(prefs);
}

// Uses the cached place without computing it anew. With no circle the default is still stored and
// applied, whereas saving needs the circle.
void JoystickMenu::BackToDefaultValue() {
    engine::Preferences* prefs = StoredPreferences::Of(GetScene());
    StoredPreferences::SetFloat(prefs, StoredPreferences::kJoystickXPos, defaultFJoystickPos.x);
    StoredPreferences::SetFloat(prefs, StoredPreferences::kJoystickYPos, defaultFJoystickPos.y);
    if (innerCirlce != nullptr) {
        innerCirlce->transform.SetPosition(defaultFJoystickPos);
    }
    PlaceFixedJoystick(defaultFJoystickPos.XY());
    StoredPreferences::Save(prefs);
}

// Without a knob the ring stays too, since it copies the knob's whole position, depth included.
void JoystickMenu::PlaceFixedJoystick(engine::Vec2 place) {
    if (fJSiC == nullptr) {
        return;
    }
    fJSiC->transform.SetPosition({place, fJSiC->transform.Position().z});
    if (fJSoC != nullptr) {
        fJSoC->transform.SetPosition(fJSiC->transform.Position());
    }
}

void JoystickMenu::Back() {
    if (joystickMenu != nullptr) {
        joystickMenu->SetActive(false);
    }
    if (startMenu != nullptr) {
        startMenu->SetActive(true);
    }
}

}  // namespace game
