/*
 * Gathers the game's sound clips into one SceneSounds, opening folder/name.wav for each through a
 * single local helper that passes on the caller's log. Nothing stops at a clip that fails to open:
 * its member stays null and the next one is tried. DefaultFolder gives the folder to pass to Load
 * for the build's own sounds.
 */
#include "game/scene/SceneSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <utility>

namespace game {

SceneSounds SceneSounds::Load(const std::string& folder, engine::Log& log) {
    auto load = [&](const char* name) -> std::shared_ptr<const engine::AudioClip> {
        // Decoded at first play: the silent backend needs only the lengths.
        return engine::AudioClip::OpenWav(folder + "/" + name + ".wav", log);
    };
    SceneSounds sounds;
    sounds.itemCollected = load("item_collected");
    sounds.taskCompleted = load("task_completed");
    sounds.winning = load("winning");
    sounds.die = load("die");
    sounds.walking = load("walking");
    sounds.gameOver = load("game_over");
    sounds.revive = load("revive");
    sounds.levelUp = load("level_up");
    sounds.music = load("music");
    sounds.strike = load("strike");
    // A cry that comes back null is left out, so the list holds no null entries. It may end up
    // with fewer than three clips or none.
    for (const char* cry : {"enemy_dying_1", "enemy_dying_2", "enemy_dying_3"}) {
        if (auto clip = load(cry)) {
            sounds.enemyDying.push_back(std::move(clip));
        }
    }
    sounds.dogYip = load("dog_yip");
    sounds.swordArmed = load("sword_armed");
    sounds.boneDrop = load("bone_drop");
    sounds.enemyMove = load("enemy_move");
    sounds.enemyPatrol = load("enemy_patrol");
    sounds.spit = load("spit");
    sounds.spitHit = load("spit_hit");
    return sounds;
}

std::string SceneSounds::DefaultFolder() {
    return std::string(GLIMMERFIELD_ASSET_DIR) + "/sounds";
}

}  // namespace game
