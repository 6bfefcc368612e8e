/*
 * Connects the settings widgets to the preference store, the audio buses, the camera follow and
 * the two joysticks. On start the stored values are read, brought into range and pushed to the
 * sticks, the buses and the widgets; later the switch and slider handlers read their widget, apply
 * its state and write it back. Joystick size and opacity are stored as the resulting scale and
 * alpha, not as slider positions, so they are converted in both directions. A language switch
 * stores the choice, replaces the texts, leaves a note in a small scene system and reloads the
 * scene.
 */
#include "game/ui/Settings.h"

#include "engine/assets/StringTable.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/render/Camera.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/controls/CameraFollow.h"
#include "game/controls/FixedJoyStick.h"
#include "game/controls/FixedStickPlace.h"
#include "game/controls/Joystick.h"
#include "game/controls/JoystickMenu.h"
#include "game/run/StoredPreferences.h"
#include "game/run/Texts.h"
#include "game/run/Texts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace game {
namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// A stored fraction from 0 to 1; absent, of another type or not a number counts as full.
float StoredFraction(const engine::Preferences* prefs, std::string_view key) {
    // Float gives nothing for a missing key or one holding an int, so one default covers both.
    const float value = StoredPreferences::Float(prefs, key).value_or(1.0f);
    // The test for not-a-number comes first because clamp only compares, and comparisons with such
    // a value are false: it would pass through unchanged. A stored 1.7 becomes 1, and -0.2 becomes
    // 0.
    return std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
}

// The pictures of both sticks, whichever exist.
std::vector<engine::GameObject*> StickPictures(const Joystick* floating, engine::GameObject* knob,
                                               engine::GameObject* ring) {
    std::vector<engine::GameObject*> pictures{knob, ring};
    if (floating != nullptr) {
        pictures.push_back(floating->innerCircle);
        pictures.push_back(floating->outerCircle);
    }
    // Knob, ring and the floating stick's circles may each be null; dropping the nulls here lets
    // callers dereference every entry.
    std::erase(pictures, nullptr);
    return pictures;
}

// Carried across the scene load a language switch makes (a system lives as long as the scene).
struct LanguageSwitch : engine::SceneSystem {
    explicit LanguageSwitch(engine::Scene& /*scene*/) {}
    // Set just before the reload and cleared by the next OnStart that sees it, so one switch
    // reopens the panel once.
    bool reopenSettings = false;
};

}  // namespace

void Settings::OnLanguageButtonClick() {
    engine::Scene& scene = GetScene();
    engine::StringTable* table = scene.Service<engine::StringTable>();
    // Without a text table the language counts as "en", so the row still moves on from there.
    const std::optional<int> shown = Texts::IndexOf(table != nullptr ? table->Language() : "en");
    const auto count = static_cast<int>(Texts::kLanguages.size());
    // The pseudo-locale of a layout check is no language of the row: the row starts over.
    const int next = shown ? (*shown + 1) % count : 0;
    engine::Preferences* prefs = StoredPreferences::Of(scene);
    StoredPreferences::SetInt(prefs, StoredPreferences::kLanguage, next);
    // A language switch saves at once, unlike the sliders, so the file already names the new
    // language when the scene comes up again.
    StoredPreferences::Save(prefs);
    if (table != nullptr) {
        *table = Texts::Load(Texts::kLanguages[static_cast<std::size_t>(next)], scene.Logger());
    }
    // The settings panel opens again in the new scene life, where the player pressed the row.
    scene.System<LanguageSwitch>().reopenSettings = true;
    // Comes last, so that the stored index, the new texts and the reopen flag are all in place
    // whenever the load takes effect.
    scene.LoadScene(0);
}

// The order matters: the components are looked up first, because ChooseFixedJoystick and the two
// Apply methods work on floating_ and fixed_ and quietly skip whichever is null.
void Settings::OnStart() {
    engine::Scene& scene = GetScene();
    if (engine::Camera* camera = engine::Camera::Main(scene)) {
        engine::GameObject& object = camera->Object();
        camera_ = object.GetComponent<CameraFollow>();
        floating_ = object.GetComponent<Joystick>();
        fixed_ = object.GetComponent<FixedJoyStick>();
    }
    if (fixed_ != nullptr) {
        // Must be read before ApplyJoystickSize overwrites distanceCost. Later sizes divide this
        // base rather than the current value, so repeated slider moves do not compound.
        baseDistanceCost_ = fixed_->distanceCost;
    }
    const engine::Preferences* prefs = StoredPreferences::Of(scene);

    // The widgets take the stored state without their handlers: those write and save, and a
    // first launch must leave the store as it found it.
    if (fixCamera != nullptr) {
        // On is the default when nothing is stored; a stored value other than 1 turns the switch
        // off.
        fixCamera->SetIsOnWithoutNotify(true);
        if (const auto stored = StoredPreferences::Int(prefs, StoredPreferences::kFixCamera)) {
            fixCamera->SetIsOnWithoutNotify(*stored == 1);
        }
    }
    // With no stored choice neither the toggle nor the sticks are touched, and the scene's own
    // setup stands.
    if (const auto stored = StoredPreferences::Int(prefs, StoredPreferences::kFixJoystick)) {
        if (fixJoystick != nullptr) {
            fixJoystick->SetIsOnWithoutNotify(*stored == 1);
        }
        // Outside the toggle's null test, so the stored stick is applied even in a scene without
        // the widget.
        ChooseFixedJoystick(*stored == 1);
    }

    engine::AudioSystem& audio = scene.System<engine::AudioSystem>();
    const float music = StoredFraction(prefs, StoredPreferences::kMusicVolume);
    const float effects = StoredFraction(prefs, StoredPreferences::kEffectsVolume);
    // The buses get their volume whether or not the sliders exist.
    audio.SetBusVolume(engine::AudioBus::kMusic, music);
    audio.SetBusVolume(engine::AudioBus::kEffects, effects);
    if (musicVolume != nullptr) {
        musicVolume->SetValueWithoutNotify(music);
    }
    if (effectsVolume != nullptr) {
        effectsVolume->SetValueWithoutNotify(effects);
    }

    float size = StoredPreferences::Float(prefs, StoredPreferences::kJoystickSize).value_or(1.0f);
    // Going to the slider and back clamps the size. With a range of 0.5 to 1.5, a stored 3 gives
    // slider 1 and size 1.5; a value that is not a number gives slider 0.5 and size 1.
    size = SizeOfSlider(SliderOfSize(size));  // into the range
    ApplyJoystickSize(size);
    if (joystickSize != nullptr) {
        joystickSize->SetValueWithoutNotify(SliderOfSize(size));
    }
    // An opacity stored below the scene's minimum is raised to it: with a minimum of 0.3, a stored
    // 0.1 becomes 0.3.
    const float opacity = std::max(StoredFraction(prefs, StoredPreferences::kJoystickOpacity),
                                   std::clamp(joystickOpacityMin, 0.0f, 1.0f));
    ApplyJoystickOpacity(opacity);
    if (joystickOpacity != nullptr) {
        // The inverse of the formula in OnJoystickOpacityChanged: with a minimum of 0.2, opacity
        // 0.6 puts the slider at 0.4 / 0.8 = 0.5. A minimum of 1 leaves no span to divide by, so
        // the slider then rests at its end.
        const float span = 1.0f - joystickOpacityMin;
        joystickOpacity->SetValueWithoutNotify(span > 0.0f ? (opacity - joystickOpacityMin) / span
                                                           : 1.0f);
    }
    if (leftHanded != nullptr) {
        leftHanded->SetIsOnWithoutNotify(FixedStickPlace::LeftHanded(prefs));
    }
    if (LanguageSwitch* language = scene.FindSystem<LanguageSwitch>();
        language != nullptr && language->reopenSettings) {
        // Cleared on reading, or a later load for another reason would open the panel too.
        language->reopenSettings = false;
        if (settingsMenu != nullptr) {
            settingsMenu->SetActive(true);
        }
    }
}

void Settings::OnSettingsMenuButtonClick() {
    if (settingsMenu == nullptr) {
        return;
    }
    const bool open = !settingsMenu->ActiveSelf();
    settingsMenu->SetActive(open);
    if (!open) {
        DeselectInfoText();
        StoredPreferences::Save(StoredPreferences::Of(GetScene()));
    }
}

void Settings::OnFixCameraButtonClick() {
    if (fixCamera == nullptr) {
        return;
    }
    const bool on = fixCamera->IsOn();
    if (camera_ != nullptr) {
        camera_->fixedCamera = on;
    }
    engine::Preferences* prefs = StoredPreferences::Of(GetScene());
    StoredPreferences::SetInt(prefs, StoredPreferences::kFixCamera, on ? 1 : 0);
    StoredPreferences::Save(prefs);
}

void Settings::OnFixJoystickButtonClick() {
    if (fixJoystick == nullptr) {
        return;
    }
    const bool on = fixJoystick->IsOn();
    ChooseFixedJoystick(on);
    engine::Preferences* prefs = StoredPreferences::Of(GetScene());
    StoredPreferences::SetInt(prefs, StoredPreferences::kFixJoystick, on ? 1 : 0);
    StoredPreferences::Save(prefs);
}

// Neither stores nor saves, so OnStart can use it for the stored choice and the click handler for
// a new one. Only the floating stick's component is switched; the fixed stick is shown or hidden
// through its two pictures.
void Settings::ChooseFixedJoystick(bool fixed) {
    if (floating_ != nullptr) {
        floating_->SetEnabled(!fixed);
    }
    SetActive(fJSiC, fixed);
    SetActive(fJSoC, fixed);
    SetActive(changeFJSPositionButton, fixed);
}

// The three info handlers share one box, so the latest press replaces the text before it.
void Settings::OnFixCameraInfoButtonClick() {
    if (infoBoxText != nullptr) {
        infoBoxText->text = Texts::Get(GetScene(), kFixCameraInfo);
    }
}

void Settings::OnFixJoyStickInfoButtonClick() {
    if (infoBoxText != nullptr) {
        infoBoxText->text = Texts::Get(GetScene(), kFixJoystickInfo);
    }
}

void Settings::OnLeftHandedInfoButtonClick() {
    if (infoBoxText != nullptr) {
        infoBoxText->text = Texts::Get(GetScene(), kLeftHandedInfo);
    }
}

void Settings::DeselectInfoText() {
    if (infoBoxText != nullptr) {
        infoBoxText->text.clear();
    }
}

void Settings::OnChangeJoystickPositionButtonClick() {
    SetActive(startMenu, false);
    SetActive(joystickMenu, true);
}

// The slider's value is the bus volume itself, without conversion; StoredFraction clamps it when
// it is read back.
void Settings::OnMusicVolumeChanged() {
    if (musicVolume == nullptr) {
        return;
    }
    GetScene().System<engine::AudioSystem>().SetBusVolume(engine::AudioBus::kMusic,
                                                          musicVolume->Value());
    Store(StoredPreferences::kMusicVolume, musicVolume->Value());
}

void Settings::OnEffectsVolumeChanged() {
    if (effectsVolume == nullptr) {
        return;
    }
    GetScene().System<engine::AudioSystem>().SetBusVolume(engine::AudioBus::kEffects,
                                                          effectsVolume->Value());
    Store(StoredPreferences::kEffectsVolume, effectsVolume->Value());
}

void Settings::OnJoystickSizeChanged() {
    if (joystickSize == nullptr) {
        return;
    }
    const float size = SizeOfSlider(joystickSize->Value());
    ApplyJoystickSize(size);
    // The scale is stored, not the slider position, so a stored 1.2 still means 1.2 if the scene's
    // range changes, as long as it fits.
    Store(StoredPreferences::kJoystickSize, size);
}

void Settings::OnJoystickOpacityChanged() {
    if (joystickOpacity == nullptr) {
        return;
    }
    const float low = std::clamp(joystickOpacityMin, 0.0f, 1.0f);
    const float opacity = low + (1.0f - low) * joystickOpacity->Value();
    ApplyJoystickOpacity(opacity);
    Store(StoredPreferences::kJoystickOpacity, opacity);
}

void Settings::OnLeftHandedButtonClick() {
    if (leftHanded == nullptr) {
        return;
    }
    const bool on = leftHanded->IsOn();
    engine::Preferences* prefs = StoredPreferences::Of(GetScene());
    StoredPreferences::SetInt(prefs, StoredPreferences::kLeftHanded, on ? 1 : 0);
    StoredPreferences::Save(prefs);
    // Told only after the new hand is stored, so whatever it reads from the preferences is
    // current.
    if (placement != nullptr) {
        placement->RefreshDefault();
    }
    // A place the player chose stays; only the default moves.
    if (!FixedStickPlace::Stored(prefs) && fJSiC != nullptr && fJSoC != nullptr) {
        const engine::Screen* screen = GetScene().Service<engine::Screen>();
        const float width =
            static_cast<float>(screen != nullptr ? screen->width : engine::Screen::kDefaultWidth);
        const engine::Vec2 place = FixedStickPlace::Default(width, on);
        // Only x and y move; knob and ring each keep their own z, and with it their depth in the
        // scene.
        fJSiC->transform.SetPosition({place, fJSiC->transform.Position().z});
        fJSoC->transform.SetPosition({place, fJSoC->transform.Position().z});
    }
}

float Settings::SizeOfSlider(float value) const {
    const float low = std::min(joystickSizeMin, joystickSizeMax);
    const float high = std::max(joystickSizeMin, joystickSizeMax);
    return low + (high - low) * std::clamp(std::isnan(value) ? 0.5f : value, 0.0f, 1.0f);
}

float Settings::SliderOfSize(float size) const {
    const float low = std::min(joystickSizeMin, joystickSizeMax);
    const float high = std::max(joystickSizeMin, joystickSizeMax);
    // The negated test also catches bounds that are not numbers, which must not reach the
    // division. An empty range gives 0.5, and SizeOfSlider then returns its single size for any
    // slider value. A size that is not a number gives the slider position of scale 1.
    if (!(high > low) || std::isnan(size)) {
        return (high > low) ? (1.0f - low) / (high - low) : 0.5f;
    }
    return std::clamp((size - low) / (high - low), 0.0f, 1.0f);
}

void Settings::ApplyJoystickSize(float size) {
    for (engine::GameObject* picture : StickPictures(floating_, fJSiC, fJSoC)) {
        // The scale is replaced, not multiplied, so applying the same size twice changes nothing.
        picture->transform.localScale = {size, size, 1.0f};
    }
    // The knob's reach grows with the ring, so a push feels the same at any size.
    if (fixed_ != nullptr && baseDistanceCost_ > 0.0f && size > 0.0f) {
        // The cost is divided, so it falls as the picture grows: a base of 3 at size 1.5 becomes
        // 2, and size 1 gives back the scene's value.
        fixed_->distanceCost = baseDistanceCost_ / size;
    }
    if (floating_ != nullptr) {
        floating_->sizeScale = size;
    }
}

void Settings::ApplyJoystickOpacity(float opacity) {
    for (engine::GameObject* picture : StickPictures(floating_, fJSiC, fJSoC)) {
        if (auto* image = picture->GetComponent<engine::Image>()) {
            // Only alpha changes, so each picture keeps its tint; pictures without an image are
            // passed over.
            image->color.a = opacity;
        }
    }
}

void Settings::Store(std::string_view key, float value) {
    // Written now, saved when the panel closes: a drag changes the value every frame.
    StoredPreferences::SetFloat(StoredPreferences::Of(GetScene()), key, value);
}

std::optional<bool> Settings::FixedJoystickChosen() const {
    if (fixJoystick == nullptr) {
        return std::nullopt;
    }
    return fixJoystick->IsOn();
}

}  // namespace game
