#pragma once

#include "engine/ads/LocalAdService.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/Preferences.h"
#include "engine/core/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/HouseAdverts.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameOver.h"
#include "game/scene/GameScenes.h"
#include "game/scene/SceneValues.h"

#include "engine/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace scene_test {

/// The real scene 0 on a headless 1080 × 1920 host with silent audio and a fresh preference file,
/// built by the game's own scene builder. Tests step frames, script touches and keys, and look
/// objects up by name as the builder names them.
class SceneZeroFixture : public ::testing::Test {
protected:
    /// Frames of frameSeconds each (1/60 s by default).
    explicit SceneZeroFixture(float frameSeconds = 1.0f / 60.0f) : host(frameSeconds) {}

    engine::test::TempFolder folder;
    engine::SilentAudioBackend audio;
    engine::Preferences prefs = engine::Preferences::Open(folder.Path("prefs.json"));
    game::SceneValues values = game::SceneValues::Load(game::SceneValues::DefaultPath());
    /// The house adverts, with loads answered at the next frame; given to the scene by UseAds.
    engine::LocalAdService ads{ImmediateAds()};
    engine::Headless host;

    static engine::LocalAdSettings ImmediateAds() {
        engine::LocalAdSettings settings = game::HouseAdverts::Settings();
        settings.latencySeconds = 0.0;
        return settings;
    }
    /// Makes the house adverts the scene's advertising service; call before Load.
    void UseAds() { ads.Attach(Scene()); }

    engine::Scene& Scene() { return host.GetScene(); }

    /// Hands the scene its services, registers the builders and loads scene 0; call once, after
    /// changing values or prefs if the test needs to.
    void Load(std::uint64_t seed = 7) {
        engine::Scene& scene = Scene();
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
        scene.SetService<engine::Preferences>(&prefs);
        scene.SetService<engine::AudioBackend>(&audio);
        scene.Rng().Seed(seed);
        game::RegisterGameScenes(scene, values);
        ASSERT_TRUE(scene.LoadSceneNow(0));
    }

    /// The object of that name, active or not; throws (failing the test) when there is none.
    engine::GameObject& Named(const std::string& name) {
        engine::GameObject* object = Scene().Find(name, true);
        if (object == nullptr) {
            throw std::runtime_error("no object named " + name);
        }
        return *object;
    }

    /// The screen position (pixels, bottom-left origin) of a widget's centre.
    engine::Vec2 CentreOf(const engine::GameObject& widget) {
        return widget.GetComponent<engine::RectTransform>()->ScreenRect().Centre();
    }

    /// Presses and lifts a finger at the widget's centre over two frames.
    void Tap(const engine::GameObject& widget) {
        const engine::Vec2 at = CentreOf(widget);
        host.Step(1, [&] { host.Script().Press(at); });
        host.Step(1, [&] { host.Script().Release(); });
    }

    /// Draws the scene as it stands with the software renderer into a picture of the screen's
    /// size and saves it as a PNG at path; returns the picture.
    std::unique_ptr<engine::SoftwareTarget> Render(const std::string& path) {
        const engine::Screen& screen = host.GetScreen();
        auto target = std::make_unique<engine::SoftwareTarget>(screen.width, screen.height);
        EXPECT_TRUE(target->Valid()) << target->Error();
        engine::Renderer renderer(target->Native(), GLIMMERFIELD_ASSET_DIR, Scene().Logger());
        renderer.Draw(Scene(), engine::Letterbox::Full(screen.width, screen.height));
        if (!path.empty()) {
            EXPECT_TRUE(target->SavePng(path)) << target->Error();
        }
        return target;
    }
};

}  // namespace scene_test
