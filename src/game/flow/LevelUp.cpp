/*
 * Runs the step from a won run to the next level. Update polls until a game manager exists and
 * gameWon is set, then hides the controls, works out level and preview, stores the level, plays
 * the sound and starts the timed return. OnStart must have looked up the level system by then,
 * since the next number comes from its level field. Missing scene objects cost only their own part
 * of the step: the return to the start menu starts regardless.
 */
#include "game/flow/LevelUp.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSystem.h"
#include "game/flow/StartMenuReturn.h"
#include "game/grid/LevelTable.h"
#include "game/run/RunState.h"
#include "game/run/StoredPreferences.h"
#include "game/run/Texts.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {
namespace {

constexpr float kBackToStartWait = 4.0f;

void Hide(engine::GameObject* object) {
    if (object != nullptr) {
        object->SetActive(false);
    }
}

}  // namespace

int LevelUp::NextLevel(int level) {
    // The largest int is returned unchanged because adding 1 to it would be signed overflow, which
    // is undefined behaviour.
    return level == std::numeric_limits<int>::max() ? level : level + 1;
}

int LevelUp::PreviewIndexOf(int n) {
    // The max keeps the index from going negative: a tier of 0 would count as 1 and give index 0,
    // while tier 3 gives index 2.
    return std::max(1, LevelTable::PrestigeTierOf(n)) - 1;
}

void LevelUp::OnStart() {
    levelSystem = GetScene().FindObjectOfType<LevelSystem>();
}

void LevelUp::Update() {
    const GameManager* manager = GameManager::Of(GetScene());
    if (manager == nullptr || !RunState::Of(GetScene()).gameWon || levelUpMenuInitialized) {
        return;
    }
    // Marked first: whatever is missing below, the step must not run again next frame.
    levelUpMenuInitialized = true;
    engine::Scene& scene = GetScene();

    Hide(player);
    if (fJSiC != nullptr && fJSiC->ActiveSelf()) {
        fJSiC->SetActive(false);
        Hide(fJSoC);
    }
    if (engine::Camera* camera = engine::Camera::Main(scene)) {
        if (const Joystick* floating = camera->Object().GetComponent<Joystick>()) {
            Hide(floating->outerCircle);
            Hide(floating->innerCircle);
        }
    }

    if (levelSystem == nullptr) {
        scene.Logger().Error("the level-up screen found no level system: the level stays as it is");
    } else {
        const int n = NextLevel(levelSystem->level);
        const int index = PreviewIndexOf(n);
        // Only the upper bound needs a check, as PreviewIndexOf never returns less than 0. A short
        // list or a null entry ends in the warning, and the level is still shown and stored.
        if (index < static_cast<int>(PrestigePreview.size()) &&
            PrestigePreview[static_cast<std::size_t>(index)] != nullptr) {
            PrestigePreview[static_cast<std::size_t>(index)]->SetActive(true);
        } else {
            scene.Logger().Warning("the level-up screen has no preview for tier " +
                                   std::to_string(index + 1));
        }
        if (newLevelText != nullptr) {
            newLevelText->text = Texts::Get(scene, "levelUp.level", std::to_string(n));
        }
        StoreLevel(n);
    }

    // The manager itself was checked for null at the top of this method; only its audio source can
    // still be missing.
    if (manager->audioSource != nullptr) {
        manager->audioSource->PlayOneShot(levelUpSound);
    }
    StartSequence(BackToStartMenu());
}

void LevelUp::StoreLevel(int n) {
    engine::Preferences* prefs = GetScene().Service<engine::Preferences>();
    if (prefs == nullptr) {
        GetScene().Logger().Warning("no preference store: level " + std::to_string(n) +
                                    " is not kept");
        return;
    }
    prefs->SetInt(std::string(StoredPreferences::kCurrLevel), n);
    // SetInt comes first so that this save includes the new number.
    const engine::SaveResult saved = prefs->Save();
    if (!saved.ok) {
        GetScene().Logger().Error("level " + std::to_string(n) + " was not saved: " + saved.error);
    }
}

engine::Sequence LevelUp::BackToStartMenu() {
    co_await engine::Wait(kBackToStartWait);
    ReturnToStartMenu(GetScene());
}

}  // namespace game
