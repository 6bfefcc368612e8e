/*
 * Builds the settings panel, the keys screen, the joystick placement screen and the looping music
 * object, and hands back pointers to the parts that other code drives. Build passes one Widgets
 * record through three helpers; each fills its screen from WidgetKit pieces, stores the pointers
 * and hides the screen as its last step. No handler is bound here: switches and bars get starting
 * values, and the info box, key labels and hint start empty. Words are fetched while building, so
 * they follow the language in force at that moment. Positions are plain arithmetic in reference
 * pixels on a 1080 by 1920 screen, origin in the middle, y upwards.
 */
#include "game/scene/SettingsScreens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/assets/StringTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/scene/SceneSounds.h"
#include "game/scene/WidgetKit.h"
#include "game/ui/BackgroundTrack.h"
#include "game/run/Texts.h"

#include <string>

namespace game {
namespace {

using engine::Vec2;

// Reference pixels from the panel's centre. The two switches come first, then the box their
// info buttons fill, then the comfort settings; the way back sits at the top.
//
// The start menu's banner stays up under the open panel, along the bottom of the screen
// (kBannerStrip, 5 % of the reference height): the panel's foot stands kBannerGap above it.
// Windows taller than the reference only add room below, since the canvas is centred.
constexpr float kBannerStrip = 96.0f;
constexpr float kBannerGap = 24.0f;
constexpr Vec2 kPanelSize{1000.0f, 1720.0f};
// The centre that puts the panel's foot above the banner: -960 + 96 + 24 + 860 = 20, so the panel
// runs from -840 to 880. A change of height moves the centre and keeps the foot in place, but the
// top then needs checking against the screen's edge at 960.
constexpr float kPanelY = -960.0f + kBannerStrip + kBannerGap + kPanelSize.y * 0.5f;
constexpr float kTitleY = 770.0f;
// Columns across the 1000-wide panel, which ends at 500 on either side: labels cover -450 to 50,
// switches 90 to 330 and info buttons 358 to 482. Widening one column eats into the narrow gaps
// between them.
constexpr float kLabelX = -200.0f;
constexpr Vec2 kLabelSize{500.0f, 110.0f};
constexpr float kControlX = 210.0f;
constexpr float kInfoX = 420.0f;
constexpr float kFontSize = 50.0f;
constexpr Vec2 kToggleSize{240.0f, 128.0f};
constexpr Vec2 kSliderSize{340.0f, 60.0f};
constexpr float kSliderKnob = 100.0f;
// Just under the 125 between neighbouring bar rows, so the touch areas of two bars stay 1 pixel
// apart. Closer rows or a taller area would make them overlap.
constexpr float kSliderTouchHeight = 124.0f;
constexpr float kIcon = 140.0f;
constexpr float kInfoIcon = 124.0f;  // smaller than the others, still a fingertip
constexpr float kButton = 192.0f;

// The left column of a row. The y is the row's centre and must be the same one given to the
// control beside it, since nothing else ties the two together.
engine::Text& RowLabel(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                       const std::string& words, float y) {
    engine::Text& label =
        WidgetKit::Label(scene, name, &parent, words, {kLabelX, y}, kLabelSize, kFontSize);
    // With left alignment every row's words start at the same edge, -200 - 250 = -450, whatever
    // their length.
    label.horizontalAlign = engine::HorizontalAlign::Left;
    // A row's name may take two lines of smaller letters in a long language.
    label.minFontSize = kFontSize * 0.5f;
    return label;
}

// A switch: the off picture takes the touches, the on picture over it shows while on.
engine::Toggle& Switch(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                       Vec2 at) {
    engine::Image& off = WidgetKit::Picture(scene, name, &parent, "ui/toggle_off", at, kToggleSize);
    off.raycastTarget = true;
    // A child of the off picture at its centre and of the same size, so it covers that picture
    // fully and moves or hides with it.
    engine::Image& on =
        WidgetKit::Picture(scene, "On", &off.Object(), "ui/toggle_on", {0.0f, 0.0f}, kToggleSize);
    engine::Toggle& toggle = off.Object().AddComponent<engine::Toggle>();
    // The graphic is the part that shows the state, the target graphic the part that is always
    // there to be pressed. The toggle sits on the off picture's object because that picture takes
    // the touches.
    toggle.graphic = &on;
    toggle.targetGraphic = &off;
    return toggle;
}

// A bar the finger sets and drags: track, golden fill up to the value, a knob at the value. The
// slider's own rectangle is taller than the track, so the whole row height takes a fingertip.
engine::Slider& Bar(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                    Vec2 at) {
    // The group is the touch area, 340 by 124, while the track and fill inside it are only 60
    // high.
    engine::GameObject& bar =
        WidgetKit::Group(scene, name, &parent, at, {kSliderSize.x, kSliderTouchHeight}).Object();
    engine::Slider& slider = bar.AddComponent<engine::Slider>();
    WidgetKit::Panel(scene, "Track", &bar, "ui/slider_track", {0.0f, 0.0f}, kSliderSize, 36.0f);
    engine::Image& fill =
        WidgetKit::Panel(scene, "Fill", &bar, "ui/slider_fill", {0.0f, 0.0f}, kSliderSize, 36.0f);
    // The slider moves the fill and the knob through these two rectangles, so both are connected
    // before the first value is set below.
    slider.fillRect = fill.Object().GetComponent<engine::RectTransform>();
    engine::Image& knob = WidgetKit::Picture(scene, "Handle", &bar, "ui/settings_knob",
                                             {0.0f, 0.0f}, {kSliderKnob, kSliderKnob});
    slider.handleRect = knob.Object().GetComponent<engine::RectTransform>();
    slider.targetGraphic = &knob;
    // Starts the bar full without calling change listeners, as building is not a choice by the
    // player.
    slider.SetValueWithoutNotify(1.0f);
    return slider;
}

void BuildSettingsPanel(engine::Scene& scene, engine::GameObject& startMenu,
                        SettingsScreens::Widgets& w) {
    engine::GameObject& screen =
        WidgetKit::Group(scene, "settingsMenu", &startMenu, {0.0f, 0.0f}, {1080.0f, 1920.0f})
            .Object();
    w.settingsMenu = &screen;
    // Takes the taps that miss the panel's controls, so they don't reach the start menu
    // underneath.
    WidgetKit::Backdrop(scene, "Backdrop", &screen, 0.6f).raycastTarget = true;
    engine::GameObject& panel = WidgetKit::Panel(scene, "SettingsPanel", &screen, "ui/panel_tall",
                                                 {0.0f, kPanelY}, kPanelSize, 60.0f)
                                    .Object();
    // The title leaves the row's right end to the keys button.
    WidgetKit::Label(scene, "Title", &panel, Texts::Get(scene, "settings.title"), {-30.0f, kTitleY},
                     {500.0f, 130.0f}, 84.0f);
    // The top row is tight: the back button ends at -310, the title covers -280 to 220 and this
    // button 230 to 460.
    w.keysButton = &WidgetKit::SpriteButton(scene, "KeysButton", &panel, "ui/btn_wide_grey",
                                            {345.0f, kTitleY}, {230.0f, kIcon});
    WidgetKit::Label(scene, "Label", &w.keysButton->Object(), Texts::Get(scene, "settings.keys"),
                     {0.0f, 4.0f}, {190.0f, 90.0f}, 46.0f);
    w.closeButton = &WidgetKit::SpriteButton(scene, "SettingsBackButton", &panel, "ui/btn_back",
                                             {-380.0f, kTitleY}, {kIcon, kIcon});

    RowLabel(scene, panel, "FixCameraLabel", Texts::Get(scene, "settings.fixCamera"), 620.0f);
    w.fixCamera = &Switch(scene, panel, "fixCamera", {kControlX, 620.0f});
    w.fixCameraInfoButton = &WidgetKit::SpriteButton(scene, "FixCameraInfo", &panel, "ui/btn_info",
                                                     {kInfoX, 620.0f}, {kInfoIcon, kInfoIcon});
    RowLabel(scene, panel, "FixJoystickLabel", Texts::Get(scene, "settings.fixJoystick"), 470.0f);
    w.fixJoystick = &Switch(scene, panel, "fixJoystick", {kControlX, 470.0f});
    w.fixJoystick->SetIsOnWithoutNotify(false);  // the scene starts with the floating stick
    w.fixJoystickInfoButton = &WidgetKit::SpriteButton(
        scene, "FixJoystickInfo", &panel, "ui/btn_info", {kInfoX, 470.0f}, {kInfoIcon, kInfoIcon});
    // The button carries its own label, so both hide together with the floating stick chosen.
    w.changePositionButton =
        &WidgetKit::SpriteButton(scene, "changeFJSPositionButton", &panel, "ui/btn_joystick",
                                 {kControlX, 320.0f}, {kIcon, kIcon});
    // The label's position counts from the button, not the panel: -200 - 210 = -410, which lands
    // at -200 in the panel, in line with the other rows' labels.
    engine::Text& place = WidgetKit::Label(scene, "Label", &w.changePositionButton->Object(),
                                           Texts::Get(scene, "settings.placeJoystick"),
                                           {kLabelX - kControlX, 0.0f}, kLabelSize, kFontSize);
    place.horizontalAlign = engine::HorizontalAlign::Left;
    // Hidden by its own flag as well as by the screen's, so opening the panel doesn't bring it up
    // while the floating stick is in use.
    w.changePositionButton->Object().SetActive(false);

    // Fills the space between the rows: it covers -15 to 235, below the placement button's foot at
    // 250 and above the music bar's touch area, which starts at -28.
    engine::Image& box = WidgetKit::Panel(scene, "InfoBox", &panel, "ui/panel_info", {0.0f, 110.0f},
                                          {900.0f, 250.0f}, 40.0f);
    // The picture must take touches itself for the button added to it to be pressed.
    box.raycastTarget = true;
    w.infoBoxButton = &box.Object().AddComponent<engine::Button>();
    w.infoBoxText = &WidgetKit::Label(scene, "infoBoxText", &box.Object(), "", {0.0f, 0.0f},
                                      {840.0f, 230.0f}, 38.0f);

    RowLabel(scene, panel, "MusicVolumeLabel", Texts::Get(scene, "settings.musicVolume"), -90.0f);
    // Moved 40 right of the switches' centre, so the 340-wide bar covers 80 to 420, clear of the
    // labels that end at 50.
    w.musicVolume = &Bar(scene, panel, "MusicVolume", {kControlX + 40.0f, -90.0f});
    RowLabel(scene, panel, "EffectsVolumeLabel", Texts::Get(scene, "settings.effectsVolume"),
             -215.0f);
    w.effectsVolume = &Bar(scene, panel, "EffectsVolume", {kControlX + 40.0f, -215.0f});
    RowLabel(scene, panel, "JoystickSizeLabel", Texts::Get(scene, "settings.joystickSize"),
             -340.0f);
    w.joystickSize = &Bar(scene, panel, "JoystickSize", {kControlX + 40.0f, -340.0f});
    RowLabel(scene, panel, "JoystickOpacityLabel", Texts::Get(scene, "settings.joystickOpacity"),
             -465.0f);
    w.joystickOpacity = &Bar(scene, panel, "JoystickOpacity", {kControlX + 40.0f, -465.0f});
    RowLabel(scene, panel, "LeftHandedLabel", Texts::Get(scene, "settings.leftHanded"), -600.0f);
    w.leftHanded = &Switch(scene, panel, "LeftHanded", {kControlX, -600.0f});
    w.leftHanded->SetIsOnWithoutNotify(false);
    w.leftHandedInfoButton = &WidgetKit::SpriteButton(
        scene, "LeftHandedInfo", &panel, "ui/btn_info", {kInfoX, -600.0f}, {kInfoIcon, kInfoIcon});
    RowLabel(scene, panel, "LanguageLabel", Texts::Get(scene, "settings.language"), -740.0f);
    // The 60 added to the centre keeps the left edge in line with the switches: 270 - 180 = 90,
    // the same as 210 - 120.
    w.languageButton = &WidgetKit::SpriteButton(scene, "LanguageButton", &panel, "ui/btn_wide_grey",
                                                {kControlX + 60.0f, -740.0f}, {360.0f, 135.0f});
    // Without a string table, or with one that has no language set, the first entry of kLanguages
    // is named. The code is then part of the text key: "de" would look up "language.de".
    const engine::StringTable* table = scene.Service<engine::StringTable>();
    const std::string language = table != nullptr && !table->Language().empty()
                                     ? table->Language()
                                     : std::string(Texts::kLanguages.front());
    WidgetKit::Label(scene, "Label", &w.languageButton->Object(),
                     Texts::Get(scene, "language." + language), {0.0f, 4.0f}, {310.0f, 95.0f},
                     kFontSize);
    screen.SetActive(false);
}

// Hangs from the canvas, not the start menu, so it doesn't depend on that menu being shown. The
// allowed box drawn here is worked out from screen shares: 0.6 of 1080 is 648 wide and 0.4 of 1920
// is 768 high; its middle, 0.3 of the height, is 576 - 960 = -384. The numbers must change
// together with the limits they picture.
void BuildPlacementScreen(engine::Scene& scene, engine::GameObject& canvas,
                          SettingsScreens::Widgets& w) {
    engine::GameObject& screen =
        WidgetKit::Group(scene, "joystickMenu", &canvas, {0.0f, 0.0f}, {1080.0f, 1920.0f}).Object();
    w.joystickMenu = &screen;
    WidgetKit::Backdrop(scene, "Backdrop", &screen, 0.45f).raycastTarget = true;
    // The allowed box: x 0.2 to 0.8 of the width, y 0.1 to 0.5 of the height.
    WidgetKit::Picture(scene, "AllowedBox", &screen, "ui/placement_area", {0.0f, -384.0f},
                       {648.0f, 768.0f});
    engine::GameObject& ribbon =
        WidgetKit::Picture(scene, "TitleRibbon", &screen, "ui/panel_ribbon", {0.0f, 700.0f},
                           {1000.0f, 244.0f})
            .Object();
    engine::Text& title =
        WidgetKit::Label(scene, "Title", &ribbon, Texts::Get(scene, "place.title"), {0.0f, 10.0f},
                         {800.0f, 150.0f}, 84.0f);
    title.wrap = false;
    WidgetKit::Label(scene, "Hint", &screen, Texts::Get(scene, "place.hint"), {0.0f, 500.0f},
                     {900.0f, 110.0f}, 48.0f);

    // Each row carries the address of a pointer in w, so the loop can store the button it makes in
    // the right field. At 280 apart, the 260-wide captions keep 20 between them.
    const struct {
        const char* name;
        const char* sprite;
        const char* words;
        float x;
        engine::Button** button;
    } buttons[] = {
        {"SaveButton", "ui/btn_save", "place.save", -280.0f, &w.saveButton},
        {"ResetButton", "ui/btn_reset", "place.default", 0.0f, &w.resetButton},
        {"BackButton", "ui/btn_back", "place.back", 280.0f, &w.backButton},
    };
    // The caption is a child of its button and hangs below it: 300 - 135 = 165, so it covers 130
    // to 200, under the button's foot at 204 and above the allowed box's top edge at 0.
    for (const auto& b : buttons) {
        *b.button = &WidgetKit::SpriteButton(scene, b.name, &screen, b.sprite, {b.x, 300.0f},
                                             {kButton, kButton});
        WidgetKit::Label(scene, "Label", &(*b.button)->Object(), Texts::Get(scene, b.words),
                         {0.0f, -135.0f}, {260.0f, 70.0f}, 44.0f);
    }
    // Placed in screen pixels by the placement behaviour.
    w.circle = &WidgetKit::SpriteButton(scene, "innerCirlce", &screen, "ui/placement_circle",
                                        {0.0f, 0.0f}, {200.0f, 200.0f});
    screen.SetActive(false);
}

// The keys screen: a row per action, its name on the left and its key on a button.
void BuildKeysScreen(engine::Scene& scene, engine::GameObject& startMenu,
                     SettingsScreens::Widgets& w) {
    engine::GameObject& screen =
        WidgetKit::Group(scene, "keysMenu", &startMenu, {0.0f, 0.0f}, {1080.0f, 1920.0f}).Object();
    w.keysMenu = &screen;
    WidgetKit::Backdrop(scene, "Backdrop", &screen, 0.6f).raycastTarget = true;
    engine::GameObject& panel = WidgetKit::Panel(scene, "KeysPanel", &screen, "ui/panel_tall",
                                                 {0.0f, kPanelY}, kPanelSize, 60.0f)
                                    .Object();
    WidgetKit::Label(scene, "Title", &panel, Texts::Get(scene, "keys.title"), {0.0f, kTitleY},
                     {600.0f, 130.0f}, 84.0f);
    w.keysBackButton = &WidgetKit::SpriteButton(scene, "KeysBackButton", &panel, "ui/btn_back",
                                                {-380.0f, kTitleY}, {kIcon, kIcon});
    // Both tables are indexed by action and must keep the order of engine::KeyAction. A new action
    // needs an entry in each, since a missing one would be a null pointer that std::string can't
    // take.
    static constexpr const char* kActionKeys[engine::kKeyActionCount] = {
        "keys.up", "keys.down", "keys.left", "keys.right", "keys.confirm", "keys.back"};
    static constexpr const char* kRowNames[engine::kKeyActionCount] = {
        "KeyUp", "KeyDown", "KeyLeft", "KeyRight", "KeyConfirm", "KeyBack"};
    for (std::size_t i = 0; i < engine::kKeyActionCount; ++i) {
        // Rows go down from 590 in steps of 150: 440, 290, 140, -10 and -160 for the sixth. That
        // row's button ends at -227.5 and the hint starts at -285, so a seventh row would run into
        // the hint.
        const float y = 590.0f - 150.0f * static_cast<float>(i);
        RowLabel(scene, panel, std::string(kRowNames[i]) + "Label",
                 Texts::Get(scene, kActionKeys[i]), y);
        // Button and label share the index i, so keyButtons[i] and keyLabels[i] belong to the same
        // action. The label starts empty and is kept in w for the key's name to be written later.
        w.keyButtons[i] = &WidgetKit::SpriteButton(scene, kRowNames[i], &panel, "ui/btn_wide_grey",
                                                   {kControlX + 60.0f, y}, {360.0f, 135.0f});
        engine::Text& key = WidgetKit::Label(scene, "Label", &w.keyButtons[i]->Object(), "",
                                             {0.0f, 4.0f}, {310.0f, 95.0f}, kFontSize);
        key.wrap = false;
        w.keyLabels[i] = &key;
    }
    w.keysHint =
        &WidgetKit::Label(scene, "KeysHint", &panel, "", {0.0f, -370.0f}, {900.0f, 170.0f}, 46.0f);
    w.defaultKeysButton =
        &WidgetKit::SpriteButton(scene, "DefaultKeysButton", &panel, "ui/btn_wide_orange",
                                 {0.0f, -620.0f}, {560.0f, 190.0f});
    WidgetKit::Label(scene, "Label", &w.defaultKeysButton->Object(),
                     Texts::Get(scene, "keys.default"), {0.0f, 6.0f}, {480.0f, 110.0f}, 56.0f);
    screen.SetActive(false);
}

}  // namespace

// The pointers returned don't own anything; they are good only as long as the scene keeps the
// objects. The placement screen lands at the end of the canvas only if the canvas's other children
// were made before this call.
SettingsScreens::Widgets SettingsScreens::Build(engine::Scene& scene, engine::GameObject& canvas,
                                                engine::GameObject& startMenu,
                                                const SceneSounds& sounds) {
    Widgets w;
    BuildSettingsPanel(scene, startMenu, w);
    BuildKeysScreen(scene, startMenu, w);
    BuildPlacementScreen(scene, canvas, w);

    // Made without a parent, so the music doesn't depend on any menu or on the canvas.
    engine::GameObject& music = scene.CreateObject("BackGroundTrack");
    engine::AudioSource& track = music.AddComponent<engine::AudioSource>(sounds.music, 1.0f, true);
    // Puts the track on the music bus, apart from sounds on other buses.
    track.bus = engine::AudioBus::kMusic;
    // Added after the audio source, so the source is already on the object when this component
    // arrives.
    music.AddComponent<BackgroundTrack>();
    w.musicTrack = &music;
    return w;
}

}  // namespace game
