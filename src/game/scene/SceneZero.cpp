#include "game/scene/SceneZero.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/actors/Player.h"
#include "game/controls/CameraFollow.h"
#include "game/controls/FixedJoyStick.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/scene/SceneSounds.h"
#include "game/scene/SceneValues.h"
#include "game/scene/WidgetKit.h"

namespace game {
namespace {

using engine::Vec2;

constexpr Vec2 kRing{256.0f, 256.0f};
constexpr Vec2 kKnob{136.0f, 136.0f};

// The camera's object carries both joysticks, the floating one first, and the follow.
void SetUpCamera(engine::Scene& scene, const SceneValues& values, SceneZero::Objects& o) {
    engine::Camera& camera = *o.level.camera;
    camera.orthographicSize = values.camera.orthographicSize;
    engine::GameObject& object = camera.Object();
    engine::GameObject& hero = o.level.player->Object();

    Joystick& floating = object.AddComponent<Joystick>();
    floating.player = &hero;
    floating.speed = values.joystick.speed;
    floating.innerCircle = o.floatingKnob;
    floating.outerCircle = o.floatingRing;
    o.joystick = &floating;

    FixedJoyStick& fixed = object.AddComponent<FixedJoyStick>();
    fixed.player = &hero;
    fixed.speed = values.fixedJoystick.speed;
    fixed.distanceCost = values.fixedJoystick.distanceCost;
    fixed.goBackSpeed = values.fixedJoystick.goBackSpeed;
    fixed.innerCircle = o.fixedKnob;
    fixed.outerCircle = o.fixedRing;
    o.fixedJoyStick = &fixed;
    // The stick's control is its ring: holding it steers, letting go anywhere releases it.
    engine::Button& control = *o.fixedRing->GetComponent<engine::Button>();
    control.onPress = [&fixed] { fixed.OnButtonDown(); };
    control.onRelease = [&fixed] { fixed.OnButtonUp(); };

    CameraFollow& follow = object.AddComponent<CameraFollow>();
    follow.followSpeed = values.camera.followSpeed;
    follow.player = &hero;
    o.cameraFollow = &follow;
    (void)scene;
}

// The four joystick images: ring and knob of each stick, placed by the sticks in screen pixels.
void BuildJoystickImages(engine::Scene& scene, engine::GameObject& canvas, SceneZero::Objects& o) {
    // The fixed stick waits hidden until the settings screen chooses it.
    o.fixedRing =
        &WidgetKit::SpriteButton(scene, "fJSoC", &canvas, "ui/joystick_ring", {0.0f, 0.0f}, kRing)
             .Object();
    o.fixedKnob =
        &WidgetKit::Picture(scene, "fJSiC", &canvas, "ui/joystick_knob", {0.0f, 0.0f}, kKnob)
             .Object();
    o.fixedRing->SetActive(false);
    o.fixedKnob->SetActive(false);
    // The floating stick's images stay active; the stick shows them under a finger.
    o.floatingRing =
        &WidgetKit::Picture(scene, "OuterCircle", &canvas, "ui/joystick_ring", {0.0f, 0.0f}, kRing)
             .Object();
    o.floatingKnob =
        &WidgetKit::Picture(scene, "InnerCircle", &canvas, "ui/joystick_knob", {0.0f, 0.0f}, kKnob)
             .Object();
    for (engine::GameObject* image : {o.floatingRing, o.floatingKnob}) {
        image->GetComponent<engine::Image>()->SetEnabled(false);
    }
}

}  // namespace

SceneZero::Objects SceneZero::Build(engine::Scene& scene, const SceneValues& values,
                                    const SceneSounds& sounds) {
    Objects o;
    o.level = LevelScene::Build(scene, values);
    if (auto* steps = o.level.player->Object().GetComponent<engine::AudioSource>()) {
        steps->clip = sounds.walking;
    }

    // Widgets in drawing order: the in-game display, the joysticks over it, then the screens
    // that cover everything.
    o.canvas = &engine::Canvas::Create(scene, "Canvas");
    engine::GameObject& canvas = o.canvas->Object();
    o.hud = GameHud::Build(scene, canvas);
    BuildJoystickImages(scene, canvas, o);
    o.startMenu = StartMenu::Build(scene, canvas, values.levelSystem.level);
    o.pause = PauseScreens::Build(scene, canvas);
    o.ends = EndScreens::Build(scene, canvas);

    SetUpCamera(scene, values, o);

    engine::GameObject& interface = o.level.gameManager->Object();
    o.audioSource = &interface.AddComponent<engine::AudioSource>();
    return o;
}

}  // namespace game
