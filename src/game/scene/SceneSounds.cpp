#include "game/scene/SceneSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace game {

SceneSounds SceneSounds::Load(const std::string& folder, engine::Log& log) {
    auto load = [&](const char* name) -> std::shared_ptr<const engine::AudioClip> {
        return engine::AudioClip::LoadWav(folder + "/" + name + ".wav", log);
    };
    SceneSounds sounds;
    sounds.itemCollected = load("item_collected");
    sounds.taskCompleted = load("task_completed");
    sounds.winning = load("winning");
    sounds.die = load("die");
    sounds.walking = load("walking");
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
