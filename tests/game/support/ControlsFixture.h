#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/HeroTemplate.h"
#include "game/actors/Player.h"
#include "game/controls/CameraFollow.h"
#include "game/controls/FixedJoyStick.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

/// A headless scene with what the sticks need: the real hero at the origin, a game manager, the
/// main camera 10 units in front carrying both sticks and the camera follow, and a canvas with
/// the sticks' rings and knobs. On the default 1080 × 1920 screen one world unit is 192 pixels
/// and the hero starts at the screen centre (540, 960). Nothing runs until the first Step, so a
/// test may change values, choose a stick or hand in preferences first.
class ControlsFixture {
public:
    static constexpr float kPixelsPerUnit = 192.0f;
    static constexpr float kSpeed = 3.0f;
    static constexpr float kDistanceCost = 5.0f;  // reach 216 px on a 1080 px wide screen
    static constexpr float kGoBackSpeed = 20.0f;

    // The store outlives the scene, whose objects may read it while being destroyed.
    std::optional<engine::Preferences> prefs;
    engine::Headless host;
    game::GameManager* manager = nullptr;
    game::Player* hero = nullptr;
    engine::RigidBody2D* heroBody = nullptr;
    engine::AudioSource* steps = nullptr;
    engine::Camera* camera = nullptr;
    game::Joystick* joystick = nullptr;
    game::FixedJoyStick* fixedStick = nullptr;
    game::CameraFollow* follow = nullptr;
    engine::GameObject* floatingKnob = nullptr;
    engine::GameObject* floatingRing = nullptr;
    engine::GameObject* fixedKnob = nullptr;
    engine::GameObject* fixedRing = nullptr;

    explicit ControlsFixture(float frameSeconds = 1.0f / 60.0f) : host(frameSeconds) {
        engine::Scene& scene = host.GetScene();
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
        // The hero comes first, so only the sticks' execution order puts them before it.
        engine::GameObject& heroObject = scene.Spawn(game::HeroTemplate::Hero(), {});
        hero = heroObject.GetComponent<game::Player>();
        heroBody = heroObject.GetComponent<engine::RigidBody2D>();
        steps = heroObject.GetComponent<engine::AudioSource>();
        steps->clip =
            engine::AudioClip::FromSamples("steps", std::vector<float>(4000, 0.1f), 1, 8000);

        engine::GameObject& interface = scene.CreateObject("Interface");
        manager = &interface.AddComponent<game::GameManager>();

        engine::Canvas& canvas = engine::Canvas::Create(scene);
        floatingRing = &Image(canvas, "FloatingRing", "ui/joystick_ring", false);
        floatingKnob = &Image(canvas, "FloatingKnob", "ui/joystick_knob", false);
        fixedRing = &Image(canvas, "FixedRing", "ui/joystick_ring", true);
        fixedKnob = &Image(canvas, "FixedKnob", "ui/joystick_knob", true);

        engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform.localPosition = {0.0f, 0.0f, -10.0f};
        camera = &cameraObject.AddComponent<engine::Camera>();
        joystick = &cameraObject.AddComponent<game::Joystick>();
        joystick->player = &heroObject;
        joystick->speed = kSpeed;
        joystick->innerCircle = floatingKnob;
        joystick->outerCircle = floatingRing;
        fixedStick = &cameraObject.AddComponent<game::FixedJoyStick>();
        fixedStick->player = &heroObject;
        fixedStick->speed = kSpeed;
        fixedStick->innerCircle = fixedKnob;
        fixedStick->outerCircle = fixedRing;
        fixedStick->distanceCost = kDistanceCost;
        fixedStick->goBackSpeed = kGoBackSpeed;
        follow = &cameraObject.AddComponent<game::CameraFollow>();
        follow->player = &heroObject;
        follow->followSpeed = 2.0f;
    }

    engine::Scene& GetScene() { return host.GetScene(); }
    engine::ScriptedInput& Script() { return host.Script(); }
    void Step(int frames = 1) { host.Step(frames); }

    /// Hands the scene an empty store (never saved) to fill before the first frame.
    engine::Preferences& UsePreferences() {
        prefs.emplace(engine::Preferences::Open(::testing::TempDir() +
                                                "glimmerfield-no-such-folder/preferences.json"));
        GetScene().SetService<engine::Preferences>(&*prefs);
        return *prefs;
    }
    /// The run has begun (the start button).
    void StartGame() { manager->Run().gameStarted = true; }
    /// The fixed stick is the chosen one, as the settings make it.
    void ChooseFixedStick() { joystick->SetEnabled(false); }

    /// The hero's position (x, y).
    engine::Vec2 HeroAt() const { return hero->Object().transform.Position().XY(); }
    /// Where the hero's moves so far take it: a move still waiting for the physics step included.
    engine::Vec2 HeroBound() const { return heroBody->PendingMove().value_or(HeroAt()); }
    /// Screen pixels of a world point (x, y) with the camera where it is now.
    engine::Vec2 ScreenOf(engine::Vec2 world) const {
        return camera->WorldToScreen({world, 0.0f}).XY();
    }
    engine::Vec2 ScreenAt(const engine::GameObject* widget) const {
        return widget->transform.Position().XY();
    }
    static bool Drawn(const engine::GameObject* widget) {
        return widget->GetComponent<engine::Image>()->Enabled();
    }
    bool FacingLeft() const {
        return hero->playerLeft->ActiveSelf() && !hero->playerRight->ActiveSelf();
    }
    /// How many times the walking sound was started.
    int StepsStarted() {
        return GetScene().System<engine::AudioSystem>().InternalBackend().CountStarted("steps");
    }

private:
    static engine::GameObject& Image(engine::Canvas& canvas, const char* name, const char* sprite,
                                     bool drawn) {
        engine::RectTransform& rect = engine::RectTransform::Create(
            canvas.GetScene(), name, &canvas.Object(), {}, {180.0f, 180.0f});
        // As in the real scene: the sticks' pictures take no touches of their own.
        engine::Image& image = rect.Object().AddComponent<engine::Image>(sprite);
        image.raycastTarget = false;
        image.SetEnabled(drawn);
        return rect.Object();
    }
};

/// True when a and b are closer than tolerance.
inline ::testing::AssertionResult Near(engine::Vec2 a, engine::Vec2 b, float tolerance = 1e-4f) {
    if (engine::Distance(a, b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not within "
                                         << tolerance << " of (" << b.x << ", " << b.y << ")";
}

}  // namespace testsupport
