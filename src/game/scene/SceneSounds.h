#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Log;
}  // namespace engine

namespace game {

/// The sound clips scene 0 hands to its behaviours, read once from the build's rendered sounds and
/// shared by every later build of the scene. A clip that cannot be read is reported to the log
/// and stays null: its sound is simply not played.
struct SceneSounds {
    /// The game manager's four clips.
    std::shared_ptr<const engine::AudioClip> itemCollected;
    std::shared_ptr<const engine::AudioClip> taskCompleted;
    std::shared_ptr<const engine::AudioClip> winning;
    std::shared_ptr<const engine::AudioClip> die;
    /// The end of a run: the game-over menu appearing, the revived hero's return, the level-up.
    std::shared_ptr<const engine::AudioClip> gameOver;
    std::shared_ptr<const engine::AudioClip> revive;
    std::shared_ptr<const engine::AudioClip> levelUp;
    /// The hero's walking sound (looped by the hero's audio source).
    std::shared_ptr<const engine::AudioClip> walking;
    /// The music track (looped by the music player).
    std::shared_ptr<const engine::AudioClip> music;
    /// The sword's blow and the enemies' dying cries, one drawn per kill.
    std::shared_ptr<const engine::AudioClip> strike;
    std::vector<std::shared_ptr<const engine::AudioClip>> enemyDying;
    /// The dog's yip while the hero is near.
    std::shared_ptr<const engine::AudioClip> dogYip;
    /// The sword appearing in the hero's hand, and the bone landing.
    std::shared_ptr<const engine::AudioClip> swordArmed;
    std::shared_ptr<const engine::AudioClip> boneDrop;
    /// An enemy's hurried steps in a chase or flight (looped by the enemy's audio source).
    std::shared_ptr<const engine::AudioClip> enemyMove;
    /// An enemy's unhurried steps on patrol (looped, heard only near the hero).
    std::shared_ptr<const engine::AudioClip> enemyPatrol;
    /// A spit leaving the mouth, and a spit hitting the hero.
    std::shared_ptr<const engine::AudioClip> spit;
    std::shared_ptr<const engine::AudioClip> spitHit;

    /// Opens "NAME.ogg" or "NAME.wav" for each clip from folder (AudioClip::LoadSound), reporting
    /// failures to log; the samples are decoded when a clip is first played on a device.
    static SceneSounds Load(const std::string& folder, engine::Log& log);
    /// The folder of the build's sounds.
    static std::string DefaultFolder();
};

}  // namespace game
