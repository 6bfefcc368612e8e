#pragma once

#include "engine/core/Behaviour.h"
#include "game/run/RunServices.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class CameraFollow;
class FixedJoyStick;
class Joystick;
class JoystickMenu;

/// The settings screen reached from the start menu: the fixed-camera and fixed-joystick switches
/// with their info texts, the button to the joystick placement screen, and the comfort settings
/// (music and effects volume, joystick size and opacity, left-handed layout). Every choice applies
/// at once and is stored; the switches save at once, the sliders when the screen closes (a drag
/// would otherwise write the file every frame) or at the next scene load.
///
/// It sits on the interface object, which is active at load, so its start applies the stored
/// choices in every scene without the screen being opened. The start sets the widgets without
/// running their handlers, so a first launch writes nothing. The camera follow and both joysticks
/// are found on start on the main camera's object; widget and screen references are scene values.
class Settings : public engine::Behaviour, public RunSettings {
public:
    /// "Fixed" means fixed on the hero, which a player easily reads the other way round, as a
    /// camera that stays put: the text says plainly what each state does.
    /// (The info texts' keys in the scene's text table.)
    static constexpr std::string_view kFixCameraInfo = "settings.fixCameraInfo";
    static constexpr std::string_view kFixJoystickInfo = "settings.fixJoystickInfo";
    /// Left-handed only moves the fixed stick's first place: the floating stick has no place of
    /// its own to mirror, and the text says so rather than leave the switch looking dead.
    static constexpr std::string_view kLeftHandedInfo = "settings.leftHandedInfo";

    /// The settings panel.
    engine::GameObject* settingsMenu = nullptr;
    /// The fixed-camera switch.
    engine::Toggle* fixCamera = nullptr;
    /// The fixed-joystick switch; the revive reads it too.
    engine::Toggle* fixJoystick = nullptr;
    /// `fixJoystick`'s state, for the revive; none without the toggle.
    std::optional<bool> FixedJoystickChosen() const override;
    /// The info text box.
    engine::Text* infoBoxText = nullptr;
    /// The start menu.
    engine::GameObject* startMenu = nullptr;
    /// The joystick placement screen.
    engine::GameObject* joystickMenu = nullptr;
    /// Knob and ring of the fixed joystick.
    engine::GameObject* fJSiC = nullptr;
    engine::GameObject* fJSoC = nullptr;
    /// The button to the placement screen, shown only while the fixed joystick is chosen.
    engine::GameObject* changeFJSPositionButton = nullptr;

    /// Music and effects volume, 0 to 1.
    engine::Slider* musicVolume = nullptr;
    engine::Slider* effectsVolume = nullptr;
    /// Joystick size: slider 0 to 1 spans joystickSizeMin to joystickSizeMax times the scene's
    /// size (pictures and the fixed stick's reach).
    engine::Slider* joystickSize = nullptr;
    /// Joystick opacity: slider 0 to 1 spans joystickOpacityMin to 1.
    engine::Slider* joystickOpacity = nullptr;
    /// Left-handed layout: the fixed joystick's default place on the left.
    engine::Toggle* leftHanded = nullptr;
    /// Range of the size scale (scene values; 0 < min <= 1 <= max).
    float joystickSizeMin = 1.0f;
    float joystickSizeMax = 1.0f;
    /// Lowest opacity, so the stick never vanishes (scene value, 0 to 1).
    float joystickOpacityMin = 1.0f;
    /// The placement screen's behaviour, told of a new default place (scene reference).
    JoystickMenu* placement = nullptr;

    /// Shows the panel if hidden, hides it if shown. Closing also empties the info box and saves
    /// what the sliders wrote.
    void OnSettingsMenuButtonClick();
    /// The language row: the next of the game's languages (after the last, the first) is stored
    /// under "Language" and becomes the scene's texts, and the scene is loaded again so every
    /// screen shows it (the row is on the start menu's settings, with no run under way).
    void OnLanguageButtonClick();
    /// Applies and stores (with a save) the fixed-camera toggle's present state.
    void OnFixCameraButtonClick();
    /// Applies and stores (with a save) the fixed-joystick toggle's present state: the floating
    /// stick off and the fixed stick's two pictures and the change-position button shown, or the
    /// reverse.
    void OnFixJoystickButtonClick();
    /// The info box shows the fixed-camera text.
    void OnFixCameraInfoButtonClick();
    /// The info box shows the fixed-joystick text.
    void OnFixJoyStickInfoButtonClick();
    /// The info box shows the left-handed text.
    void OnLeftHandedInfoButtonClick();
    /// Empties the info box.
    void DeselectInfoText();
    /// Start menu hidden, then the placement screen shown.
    void OnChangeJoystickPositionButtonClick();
    /// Apply and store the slider's value (saved when the panel closes).
    void OnMusicVolumeChanged();
    void OnEffectsVolumeChanged();
    void OnJoystickSizeChanged();
    void OnJoystickOpacityChanged();
    /// Applies and stores (with a save) the left-handed toggle: without a stored place the fixed
    /// stick moves to the new default place at once.
    void OnLeftHandedButtonClick();

    /// The size scale for a slider value (joystickSizeMin to joystickSizeMax), and back.
    float SizeOfSlider(float value) const;
    float SliderOfSize(float size) const;

protected:
    void OnStart() override;

private:
    /// The joystick kind: fixed (floating off, its pictures and the button shown) or floating.
    void ChooseFixedJoystick(bool fixed);
    void ApplyJoystickSize(float size);
    void ApplyJoystickOpacity(float opacity);
    void Store(std::string_view key, float value);

    CameraFollow* camera_ = nullptr;
    Joystick* floating_ = nullptr;
    FixedJoyStick* fixed_ = nullptr;
    float baseDistanceCost_ = 0.0f;  // the fixed stick's reach at size 1
};

}  // namespace game
