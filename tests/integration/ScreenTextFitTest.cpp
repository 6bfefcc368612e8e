// Every screen's texts in every language the game ships, and in a pseudo-locale 40 % longer with
// accented letters, set in their boxes at every phone window; and no text a player reads on those
// screens that bypasses the text tables (the pseudo-locale would leave it as it was).
#include "support/RunFixture.h"
#include "support/TextBoxes.h"

#include "engine/assets/StringTable.h"
#include "engine/core/Letterbox.h"
#include "engine/input/KeyBindings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/run/Texts.h"
#include "game/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One screen as a player reaches it from the one before (the states run in this order on one
// scene life), by the name its pictures and messages go under.
struct ScreenState {
    const char* name;
    std::function<void()> enter;
};

// What each shown text says on one screen, by the path of its object.
using ScreenTexts = std::map<std::string, std::string>;

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (const engine::GameObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        path = up->name + "/" + path;
    }
    return path;
}

class ScreenTextFitTest : public scene_test::RunFixture {
protected:
    static constexpr int kSettleFrames = 40;

    void Show(const std::string& name, bool shown) { Named(name).SetActive(shown); }

    // The screens, in the order a player may meet them in one scene life.
    std::vector<ScreenState> States() {
        return {
            {"start-menu", [] {}},
            {"reset-question", [&] { Tap(Named("ResetLevelButton")); }},
            {"level-hint",
             [&] {
                 Tap(Named("ResetNoButton"));
                 Named("levelSetter").GetComponentInChildren<engine::Text>()->text.clear();
                 Tap(Named("SetLevelButton"));
             }},
            {"settings", [&] { Tap(Named("SettingsButton")); }},
            {"settings-camera-info", [&] { Tap(Named("FixCameraInfo")); }},
            {"settings-joystick-info", [&] { Tap(Named("FixJoystickInfo")); }},
            {"settings-left-handed-info", [&] { Tap(Named("LeftHandedInfo")); }},
            {"keys", [&] { Tap(Named("KeysButton")); }},
            {"keys-waiting", [&] { Tap(Named("KeyUp")); }},
            // S is Down's: Up takes it and Down gets W, and the hint says so.
            {"keys-swapped", [&] { host.Step(1, [&] { host.Script().Tap(engine::Key::S); }); }},
            {"joystick-place",
             [&] {
                 Tap(Named("DefaultKeysButton"));
                 Tap(Named("KeysBackButton"));
                 Tap(Named("fixJoystick"));
                 Tap(Named("changeFJSPositionButton"));
             }},
            {"run",
             [&] {
                 Tap(Named("BackButton"));
                 Tap(Named("SettingsBackButton"));
                 Tap(Named("StartButton"));
                 host.Step(30);
             }},
            {"help", [&] { Tap(Named("HelpButton")); }},
            {"home-question",
             [&] {
                 Tap(Named("CloseButton"));
                 Tap(Named("HomeButton"));
             }},
            {"game-over-time",
             [&] {
                 Tap(Named("NoButton"));
                 ui->Run().timer = 0.01f;
                 ui->Run().timerActivated = true;
                 host.StepUntil([&] { return Named("GameOverMenu").ActiveInHierarchy(); }, 60);
             }},
            {"continue",
             [&] {
                 Show("GameOverMenu", false);
                 Show("ContinuMenu", true);
             }},
            {"level-up",
             [&] {
                 Show("ContinuMenu", false);
                 Show("LevelUpMenu", true);
             }},
        };
    }

    // Loads scene 0 in the table's language and runs through every screen: at each, every text
    // at every phone window must lie in its box. Returns what the screens said at the default
    // window.
    std::map<std::string, ScreenTexts> CheckEveryScreen(const std::string& code) {
        texts = game::Texts::Load(code, Scene().Logger());
        Scene().SetService<engine::StringTable>(&texts);
        StartMenuOnly();
        // One picture and renderer per window, kept across the screens: each keeps the sprites
        // it has drawn, as the game's does.
        std::vector<std::unique_ptr<engine::SoftwareTarget>> targets;
        std::vector<std::unique_ptr<engine::Renderer>> renderers;
        for (const scene_test::WindowSize window : scene_test::kPhoneWindows) {
            targets.push_back(
                std::make_unique<engine::SoftwareTarget>(window.width, window.height));
            renderers.push_back(std::make_unique<engine::Renderer>(
                targets.back()->Native(), GLIMMERFIELD_ASSET_DIR, Scene().Logger()));
        }
        std::map<std::string, ScreenTexts> said;
        for (const ScreenState& state : States()) {
            SCOPED_TRACE(code + ", " + state.name);
            state.enter();
            // Long enough for a panel to pop open.
            host.Step(kSettleFrames);
            for (std::size_t w = 0; w < scene_test::kPhoneWindows.size(); ++w) {
                const scene_test::WindowSize window = scene_test::kPhoneWindows[w];
                host.GetScreen().width = window.width;
                host.GetScreen().height = window.height;
                engine::SoftwareTarget& target = *targets[w];
                engine::Renderer& renderer = *renderers[w];
                renderer.Draw(Scene(), engine::Letterbox::Full(window.width, window.height));
                for (const std::string& problem :
                     scene_test::LinesOutsideTheirBoxes(renderer, Named("Canvas"))) {
                    ADD_FAILURE() << window.width << " x " << window.height << ": " << problem;
                }
                if (window.width == 540) {
                    Keep(target, code + "-" + state.name + ".png");
                    ScreenTexts& shown = said[state.name];
                    for (const engine::Text* text :
                         Named("Canvas").GetComponentsInChildren<engine::Text>()) {
                        if (text->IsActiveAndEnabled() && !text->text.empty()) {
                            shown[PathOf(text->Object())] = text->text;
                        }
                    }
                }
            }
        }
        return said;
    }

    void StartMenuOnly() {
        // With adverts, so the game-over screen offers its revive.
        UseAds();
        Load();
        ui = Scene().FindObjectOfType<game::UserInterface>();
        manager = game::GameManager::Of(Scene());
        host.Step(2);
    }

    // Set GLIMMERFIELD_SCREENSHOT_DIR to keep the 540 x 960 pictures.
    static void Keep(engine::SoftwareTarget& target, const std::string& name) {
        if (const char* keep = std::getenv("GLIMMERFIELD_SCREENSHOT_DIR")) {
            std::filesystem::create_directories(keep);
            EXPECT_TRUE(target.SavePng((std::filesystem::path(keep) / name).string()));
        }
    }

    // The caps of the scene's bound keys that are letters, digits or F-keys.
    std::vector<std::string> BoundKeyCaps() {
        std::vector<std::string> caps;
        const auto& bindings = Scene().System<engine::KeyBindings>();
        for (std::size_t i = 0; i < engine::kKeyActionCount; ++i) {
            const std::string cap =
                engine::KeyBindings::Name(bindings.Bound(static_cast<engine::KeyAction>(i)));
            if (cap.size() == 1 || (cap.size() <= 3 && cap[0] == 'F')) {
                caps.push_back(cap);
            }
        }
        return caps;
    }

    engine::StringTable texts;
};

class ScreenTextFitEachLanguage : public ScreenTextFitTest,
                                  public ::testing::WithParamInterface<std::string> {};

TEST_P(ScreenTextFitEachLanguage, EveryTextOfEveryScreenLiesInItsBoxAtEveryPhoneWindow) {
    CheckEveryScreen(GetParam());
    EXPECT_EQ(Scene().Logger().CountContaining("has no text"), 0);
}

// The pseudo-locale accents every letter of every text in the tables: a plain letter left on a
// screen is a text that never went through them (a literal in the code, a key shown for a text
// missing from every table), and the 40 % more letters stand for a long translation.
TEST_F(ScreenTextFitTest, UnderThePseudoLocaleEveryTextOfEveryScreenComesFromTheTablesAndFits) {
    const std::map<std::string, ScreenTexts> said =
        CheckEveryScreen(std::string(game::Texts::kPseudo));
    ASSERT_EQ(said.size(), States().size());
    for (const auto& [screen, shown] : said) {
        EXPECT_FALSE(shown.empty()) << screen;
        for (const auto& [path, words] : shown) {
            // Key caps ("W", "F5") read the same in every language: the help's line about the
            // keys and the keys screen's buttons name them among their words.
            std::string text = words;
            if (path.find("/Keys") != std::string::npos ||
                path.find("keysMenu/") != std::string::npos) {
                for (const std::string& cap : BoundKeyCaps()) {
                    for (auto at = text.find(cap); at != std::string::npos; at = text.find(cap)) {
                        text.erase(at, cap.size());
                    }
                }
            }
            const bool plain = std::any_of(text.begin(), text.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            });
            EXPECT_FALSE(plain) << screen << ": " << path << " says \"" << words
                                << "\", which is not in the text tables";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenTextFitEachLanguage,
                         ::testing::Values("en", "de", "fr", "es"),
                         [](const ::testing::TestParamInfo<std::string>& language) {
                             return language.param;
                         });

}  // namespace
