#include "game/scene/PauseScreens.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/PanelAnimations.h"
#include "game/scene/WidgetKit.h"
#include "game/run/Texts.h"
#include "game/ui/KeysMenu.h"

#include <string>

namespace game {
namespace {

using engine::Vec2;

// Side of the square yes, no and close buttons, in the canvas's layout units.
constexpr float kButton = 192.0f;

// A panel that pops open on unscaled time, as the game stands still behind it.
engine::GameObject& DialogPanel(engine::Scene& scene, engine::GameObject& screen,
                                const std::string& sprite, Vec2 size) {
    // The animator sits on the panel and not on the screen group, so the backdrop stays at full
    // size while the panel and its children grow from 0.8.
    engine::GameObject& panel =
        WidgetKit::Panel(scene, "Panel", &screen, sprite, {0.0f, 0.0f}, size, 60.0f).Object();
    engine::Animator& pop = panel.AddComponent<engine::Animator>(PanelAnimations::Dialog());
    pop.updateMode = engine::AnimatorUpdateMode::Unscaled;
    return panel;
}

// One line of the help screen: an icon and its words.
void HelpLine(engine::Scene& scene, engine::GameObject& panel, float y, const std::string& icon,
              const std::string& words) {
    // Both parts are placed about their centres: the icon covers x from -405 to -255 and the words
    // from -230 to 410, which leaves 25 between them. Widening either one means moving the other.
    WidgetKit::Picture(scene, "Icon", &panel, icon, {-330.0f, y}, {150.0f, 150.0f});
    engine::Text& text =
        WidgetKit::Label(scene, "Line", &panel, words, {90.0f, y}, {640.0f, 220.0f}, 46.0f);
    text.horizontalAlign = engine::HorizontalAlign::Left;
}

}  // namespace

PauseScreens::Widgets PauseScreens::Build(engine::Scene& scene, engine::GameObject& canvas) {
    Widgets w;

    engine::GameObject& home =
        WidgetKit::Group(scene, "backToHomeMenu", &canvas, {0.0f, 0.0f}, {1080.0f, 1920.0f})
            .Object();
    w.homeDialog = &home;
    WidgetKit::Backdrop(scene, "Backdrop", &home, 0.6f);
    engine::GameObject& homePanel = DialogPanel(scene, home, "ui/panel_dialog", {900.0f, 640.0f});
    WidgetKit::Label(scene, "Question", &homePanel, Texts::Get(scene, "home.question"),
                     {0.0f, 150.0f}, {780.0f, 220.0f}, 72.0f);
    WidgetKit::Label(scene, "Warning", &homePanel, Texts::Get(scene, "home.warning"), {0.0f, 0.0f},
                     {780.0f, 110.0f}, 44.0f)
        .color = engine::Color::Hex(0xc9d3de);
    w.yesButton = &WidgetKit::SpriteButton(scene, "YesButton", &homePanel, "ui/btn_yes",
                                           {-170.0f, -160.0f}, {kButton, kButton});
    w.noButton = &WidgetKit::SpriteButton(scene, "NoButton", &homePanel, "ui/btn_no",
                                          {170.0f, -160.0f}, {kButton, kButton});
    // The home dialog opens at Escape; a reflex Enter after it must not throw the run away.
    w.noButton->keyDefault = true;
    home.SetActive(false);

    engine::GameObject& help =
        WidgetKit::Group(scene, "helpMenu", &canvas, {0.0f, 0.0f}, {1080.0f, 1920.0f}).Object();
    w.helpMenu = &help;
    engine::Image& backdrop = WidgetKit::Backdrop(scene, "Backdrop", &help, 0.6f);
    w.helpBackdropButton = &backdrop.Object().AddComponent<engine::Button>();
    // The panel is the backdrop's sibling, so a tap on the panel does not count as beside it.
    engine::GameObject& helpPanel = DialogPanel(scene, help, "ui/panel_help", {960.0f, 1500.0f});
    helpPanel.GetComponent<engine::Image>()->raycastTarget = true;
    WidgetKit::Label(scene, "Title", &helpPanel, Texts::Get(scene, "help.title"), {0.0f, 600.0f},
                     {860.0f, 130.0f}, 90.0f);
    HelpLine(scene, helpPanel, 440.0f, "ui/joystick_knob", Texts::Get(scene, "help.walk"));
    HelpLine(scene, helpPanel, 250.0f, "ui/icon_glass", Texts::Get(scene, "help.glasses"));
    HelpLine(scene, helpPanel, 60.0f, "ui/icon_enemy", Texts::Get(scene, "help.enemies"));
    HelpLine(scene, helpPanel, -130.0f, "ui/icon_dog", Texts::Get(scene, "help.bone"));
    HelpLine(scene, helpPanel, -320.0f, "ui/heart_full", Texts::Get(scene, "help.spit"));
    // The desktop's keys; a gamepad's stick, A and B act as the arrows, Enter and Esc.
    engine::Text& keys = WidgetKit::Label(scene, "Keys", &helpPanel, KeysMenu::HelpText(scene),
                                          {0.0f, -520.0f}, {860.0f, 190.0f}, 34.0f);
    keys.color = engine::Color::Hex(0xc9d3de);
    w.helpKeys = &keys;
    w.closeHelpButton = &WidgetKit::SpriteButton(scene, "CloseButton", &helpPanel, "ui/btn_no",
                                                 {0.0f, -720.0f}, {kButton, kButton});
    help.SetActive(false);
    return w;
}

}  // namespace game
