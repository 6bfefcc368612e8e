#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LevelSystem;

/// The level-up screen's behaviour. It sits on the level-up menu, which the fed dog shows; in the
/// first frame it finds the run won it hides the hero and both joysticks, shows the prestige box
/// of the next level, stores that level and saves it at once (so closing the game during the wait
/// loses nothing), and 4 s later goes back to the start menu, through an interstitial when one is
/// due. It acts once per scene life, however long `gameWon` stays set.
class LevelUp : public engine::Behaviour {
public:
    /// One preview per prestige tier, entry tier − 1 (scene objects; 17 expected).
    std::vector<engine::GameObject*> PrestigePreview;
    /// The hero's root object (scene reference).
    engine::GameObject* player = nullptr;
    /// Knob and ring of the fixed joystick (scene objects).
    engine::GameObject* fJSiC = nullptr;
    engine::GameObject* fJSoC = nullptr;
    /// Where the new level number is written, "Level N" (scene widget; optional).
    engine::Text* newLevelText = nullptr;
    /// Played once with the level-up step, through the manager's audio source (scene clip).
    std::shared_ptr<const engine::AudioClip> levelUpSound;

    /// The level after level: one more, but never past the largest int, which stays itself.
    static int NextLevel(int level);
    /// The index into PrestigePreview for the next level n: tier − 1, where every n below the
    /// second tier's first level (also 0 or less) counts as tier 1.
    static int PreviewIndexOf(int n);

protected:
    /// Finds the scene's level system.
    void OnStart() override;
    /// The level-up step, once, in the first frame with the run won.
    void Update() override;

private:
    /// Waits 4 s of game time, then goes back to the start menu.
    engine::Sequence BackToStartMenu();
    /// Stores n under "currLevel" and saves at once; a failed save is reported, the run goes on.
    void StoreLevel(int n);

    bool levelUpMenuInitialized = false;
    LevelSystem* levelSystem = nullptr;
};

}  // namespace game
