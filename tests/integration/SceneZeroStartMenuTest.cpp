// The start menu through the real scene 0: the stored level, its prestige box and the stored sound
// and music switches, as the level system's start applies them.
#include "support/SceneZeroFixture.h"

#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSystem.h"
#include "game/run/RunState.h"
#include "game/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scene_test::SceneZeroFixture;

// Checks which saved preferences the start menu shows. The tests write keys into the prefs store,
// load the scene and run one frame, then read the menu objects. The order matters: a key has to be
// stored before Load() and a frame has to follow it before the effect is read. Ui() looks the
// interface up on each call, so it stays valid when a test loads the scene again.
class SceneZeroStartMenuTest : public SceneZeroFixture {
protected:
    game::UserInterface& Ui() { return *Scene().FindObjectOfType<game::UserInterface>(); }
    // The tiers whose boxes are showing.
    std::vector<int> ShownTiers() {
        std::vector<int> shown;
        const auto& boxes = Ui().PrestigeBox;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i]->ActiveSelf()) {
                // Tiers count from 1 and boxes from 0, so the box at index 2 reports tier 3.
                shown.push_back(static_cast<int>(i) + 1);
            }
        }
        return shown;
    }
    std::string BoxLabel(int tier) {
        engine::GameObject* box = Ui().PrestigeBox[static_cast<std::size_t>(tier - 1)];
        engine::Text* label = box->GetComponentInChildren<engine::Text>();
        return label != nullptr ? label->text : "<none>";
    }
};

TEST_F(SceneZeroStartMenuTest, TheStoredLevelShowsWithTheBoxOfItsTierOnly) {
    const struct {
        int level;
        int tier;
    } cases[] = {{12, 3}, {1000, 17}};
    for (const auto& c : cases) {
        prefs.SetInt("currLevel", c.level);
        Load();
        host.Step();
        // BoxLabel(17) reads index 16, so the size is asserted before a label is asked for.
        ASSERT_EQ(Ui().PrestigeBox.size(), 17u);
        EXPECT_EQ(Ui().prestigeLevelText->text, std::to_string(c.level));
        EXPECT_EQ(ShownTiers(), std::vector<int>{c.tier}) << "level " << c.level;
        EXPECT_EQ(BoxLabel(c.tier), std::to_string(c.level));
    }
}

TEST_F(SceneZeroStartMenuTest, AFirstLaunchKeepsTheSceneTextButShowsTheSceneLevelsBox) {
    Load();
    // Read between Load() and the first frame, so this is the text as the scene holds it, before
    // any start logic could replace it.
    const std::string sceneText = Ui().prestigeLevelText->text;
    host.Step();
    const game::LevelSystem& levels = *Scene().FindObjectOfType<game::LevelSystem>();
    EXPECT_EQ(Ui().prestigeLevelText->text, sceneText);
    // Exactly one box is required before front() is used on the list.
    ASSERT_EQ(ShownTiers().size(), 1u);
    EXPECT_EQ(BoxLabel(ShownTiers().front()), std::to_string(levels.level));
}

TEST_F(SceneZeroStartMenuTest, StoredSwitchesSetTheButtonsAndTheSoundFlag) {
    const struct {
        const char* name;
        int sound;  // -1: no key
        int music;
        bool soundOn;
        bool soundOnButtonShown;
        bool musicOnButtonShown;
    } cases[] = {
        {"first launch", -1, -1, true, true, true},
        {"both off", 0, 0, false, false, false},
        {"sound off, music on", 0, 1, false, false, true},
    };
    for (const auto& c : cases) {
        // Each case opens a store in a folder of its own name, so keys written by one case cannot
        // reach the next.
        engine::Preferences fresh = engine::Preferences::Open(folder.Path(std::string(c.name)));
        prefs = std::move(fresh);
        // The sound value decides for both keys: at -1 neither is written, whatever the music
        // value says.
        if (c.sound >= 0) {
            prefs.SetInt("Sound", c.sound);
            prefs.SetInt("Music", c.music);
        }
        Load();
        host.Step();
        EXPECT_EQ(game::RunState::Of(Scene()).SoundOn(), c.soundOn) << c.name;
        EXPECT_EQ(Ui().SoundOnButton->ActiveSelf(), c.soundOnButtonShown) << c.name;
        EXPECT_EQ(Ui().SoundOffButton->ActiveSelf(), !c.soundOnButtonShown) << c.name;
        EXPECT_EQ(Ui().MusicOnButton->ActiveSelf(), c.musicOnButtonShown) << c.name;
        EXPECT_EQ(Ui().MusicOffButton->ActiveSelf(), !c.musicOnButtonShown) << c.name;
    }
}

TEST_F(SceneZeroStartMenuTest, AStoredSwitchOtherThanZeroOrOneLeavesTheSceneState) {
    // This first load, with neither key stored, gives the reference state that the second load has
    // to match.
    Load();
    const bool soundOnShown = Ui().SoundOnButton->ActiveSelf();
    const bool musicOnShown = Ui().MusicOnButton->ActiveSelf();
    prefs.SetInt("Sound", 2);
    prefs.SetInt("Music", 7);
    Load();
    host.Step();
    EXPECT_TRUE(game::RunState::Of(Scene()).SoundOn());
    EXPECT_EQ(Ui().SoundOnButton->ActiveSelf(), soundOnShown);
    EXPECT_EQ(Ui().MusicOnButton->ActiveSelf(), musicOnShown);
}

}  // namespace
