#include "game/scene/StartMenu.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/PanelAnimations.h"
#include "game/scene/WidgetKit.h"
#include "game/run/Texts.h"

#include <cstdio>
#include <string>

namespace game {
namespace {

using engine::Vec2;

// Reference-pixel layout, measured from the menu's (the canvas's) centre.
// The hero stands at the centre, between the prestige box and the level plaque.
constexpr float kTitleY = 745.0f;
constexpr float kBoxY = 395.0f;
constexpr float kBoxScale = 1.25f;
constexpr Vec2 kBoxSize{256.0f * kBoxScale, 320.0f * kBoxScale};
constexpr float kPlaqueY = -200.0f;
constexpr float kStartY = -430.0f;
constexpr float kToolsY = -660.0f;
constexpr float kButtonsY = -835.0f;
constexpr float kIcon = 170.0f;
constexpr float kDialogButton = 192.0f;

std::string SpriteOfTier(int tier) {
    char name[32];
    std::snprintf(name, sizeof name, "ui/prestige_%02d", tier);
    return name;
}

// The reset's question, over the whole menu; its backdrop keeps taps from the menu under it.
void BuildResetQuestion(engine::Scene& scene, engine::GameObject& menu, StartMenu::Widgets& w) {
    engine::GameObject& dialog =
        WidgetKit::Group(scene, "resetLevelMenu", &menu, {0.0f, 0.0f}, {1080.0f, 1920.0f}).Object();
    w.resetLevelMenu = &dialog;
    WidgetKit::Backdrop(scene, "Backdrop", &dialog, 0.6f).raycastTarget = true;
    engine::GameObject& panel = WidgetKit::Panel(scene, "Panel", &dialog, "ui/panel_dialog",
                                                 {0.0f, 0.0f}, {900.0f, 640.0f}, 60.0f)
                                    .Object();
    panel.AddComponent<engine::Animator>(PanelAnimations::Dialog());
    WidgetKit::Label(scene, "ResetQuestion", &panel, Texts::Get(scene, "menu.resetQuestion"),
                     {0.0f, 150.0f}, {780.0f, 220.0f}, 72.0f);
    WidgetKit::Label(scene, "Warning", &panel, Texts::Get(scene, "menu.resetWarning"), {0.0f, 0.0f},
                     {780.0f, 110.0f}, 44.0f)
        .color = engine::Color::Hex(0xc9d3de);
    w.resetYesButton = &WidgetKit::SpriteButton(scene, "ResetYesButton", &panel, "ui/btn_yes",
                                                {-170.0f, -160.0f}, {kDialogButton, kDialogButton});
    w.resetNoButton = &WidgetKit::SpriteButton(scene, "ResetNoButton", &panel, "ui/btn_no",
                                               {170.0f, -160.0f}, {kDialogButton, kDialogButton});
    // Enter on a question asked by keys answers no unless the player moves to yes first.
    w.resetNoButton->keyDefault = true;
    dialog.SetActive(false);
}

}  // namespace

StartMenu::Widgets StartMenu::Build(engine::Scene& scene, engine::GameObject& canvas, int level) {
    Widgets w;
    const std::string levelText = std::to_string(level);
    engine::GameObject& menu =
        WidgetKit::Group(scene, "StartMenu", &canvas, {0.0f, 0.0f}, {1080.0f, 1920.0f}).Object();
    w.root = &menu;

    // A light veil over the level sets the menu apart without hiding the meadow.
    WidgetKit::Backdrop(scene, "Veil", &menu, 0.3f);

    engine::GameObject& ribbon = WidgetKit::Picture(scene, "TitleRibbon", &menu, "ui/panel_ribbon",
                                                    {0.0f, kTitleY}, {1000.0f, 244.0f})
                                     .Object();
    engine::Text& title = WidgetKit::Label(scene, "Title", &ribbon, Texts::Get(scene, "menu.title"),
                                           {0.0f, 10.0f}, {800.0f, 160.0f}, 104.0f);
    title.wrap = false;
    title.effectSize = 8.0f;

    // One box per tier in the same place; the level system shows the one of the level's tier.
    for (int tier = 1; tier <= kTiers; ++tier) {
        engine::GameObject& box =
            WidgetKit::Picture(scene, "PrestigeBox" + std::to_string(tier), &menu,
                               SpriteOfTier(tier), {0.0f, kBoxY}, kBoxSize)
                .Object();
        // The plaque of the box spans view-box x 40..216, y 254..308 (from the top).
        WidgetKit::Label(scene, "Level", &box, levelText, {0.0f, -121.0f * kBoxScale},
                         {176.0f * kBoxScale, 54.0f * kBoxScale}, 52.0f);
        box.SetActive(false);
        w.prestigeBoxes[static_cast<std::size_t>(tier - 1)] = &box;
    }

    engine::GameObject& plaque = WidgetKit::Picture(scene, "LevelPlaque", &menu, "ui/panel_level",
                                                    {0.0f, kPlaqueY}, {440.0f, 150.0f})
                                     .Object();
    // The plaque's text area is view-box x 136..420 of 440, right of its star.
    w.prestigeLevelText = &WidgetKit::Label(scene, "prestigeLevelText", &plaque, levelText,
                                            {58.0f, 0.0f}, {284.0f, 130.0f}, 84.0f);
    WidgetKit::Label(scene, "LevelCaption", &plaque, Texts::Get(scene, "menu.levelCaption"),
                     {0.0f, 80.0f}, {440.0f, 60.0f}, 44.0f);

    w.startButton = &WidgetKit::SpriteButton(scene, "StartButton", &menu, "ui/btn_start",
                                             {0.0f, kStartY}, {512.0f * 1.3f, 192.0f * 1.3f});

    // The level tools: a number field with a set and a reset button.
    engine::GameObject& field = WidgetKit::Picture(scene, "levelSetter", &menu, "ui/input_field",
                                                   {-150.0f, kToolsY}, {440.0f, 118.0f})
                                    .Object();
    field.GetComponent<engine::Image>()->raycastTarget = true;
    engine::Text& typed =
        WidgetKit::Label(scene, "Text", &field, "", {0.0f, 0.0f}, {400.0f, 100.0f}, 46.0f);
    // One line inside the border even at the field's eleven characters.
    typed.wrap = false;
    typed.effect = engine::TextEffect::None;
    typed.color = engine::Color::Hex(WidgetKit::kOutlineHex);
    engine::Text& hint =
        WidgetKit::Label(scene, "Placeholder", &field, Texts::Get(scene, "menu.levelHint"),
                         {0.0f, 0.0f}, {400.0f, 100.0f}, 52.0f);
    hint.effect = engine::TextEffect::None;
    hint.bold = false;
    hint.color = engine::Color::Hex(0x8a96a3);
    w.levelSetter = &field.AddComponent<engine::InputField>();
    w.levelSetter->contentType = engine::InputField::ContentType::IntegerNumber;
    w.levelSetter->characterLimit = 11;
    w.levelSetter->textComponent = &typed;
    w.levelSetter->placeholder = &hint;
    w.setLevelButton = &WidgetKit::SpriteButton(scene, "SetLevelButton", &menu, "ui/btn_yes",
                                                {170.0f, kToolsY}, {150.0f, 150.0f});
    w.resetLevelButton = &WidgetKit::SpriteButton(scene, "ResetLevelButton", &menu, "ui/btn_reset",
                                                  {340.0f, kToolsY}, {150.0f, 150.0f});

    w.settingsButton = &WidgetKit::SpriteButton(scene, "SettingsButton", &menu, "ui/btn_settings",
                                                {-400.0f, kButtonsY}, {kIcon, kIcon});
    // Each switch shows the button of its present state; the off ones wait hidden.
    w.soundOnButton = &WidgetKit::SpriteButton(scene, "SoundOnButton", &menu, "ui/btn_sound_on",
                                               {220.0f, kButtonsY}, {kIcon, kIcon});
    w.soundOffButton = &WidgetKit::SpriteButton(scene, "SoundOffButton", &menu, "ui/btn_sound_off",
                                                {220.0f, kButtonsY}, {kIcon, kIcon});
    w.musicOnButton = &WidgetKit::SpriteButton(scene, "MusicOnButton", &menu, "ui/btn_music_on",
                                               {400.0f, kButtonsY}, {kIcon, kIcon});
    w.musicOffButton = &WidgetKit::SpriteButton(scene, "MusicOffButton", &menu, "ui/btn_music_off",
                                                {400.0f, kButtonsY}, {kIcon, kIcon});
    w.soundOffButton->Object().SetActive(false);
    w.musicOffButton->Object().SetActive(false);

    BuildResetQuestion(scene, menu, w);
    return w;
}

}  // namespace game
