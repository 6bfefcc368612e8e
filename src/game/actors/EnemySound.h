#pragma once

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

/// The enemy's movement sound, shared by the chase and the flight: one looping source per enemy,
/// started only while the game's sound is on (the effects bus starts nothing while it is off) and
/// stopped whatever the switch, so a loop never outlives the chase or flight that started it.
class EnemySound {
public:
    /// Starts the source's clip when it is not playing; nothing for a null or inactive source.
    static void StartMoving(engine::AudioSource* source);
    /// Stops the source when it plays; nothing for a null source.
    static void StopMoving(engine::AudioSource* source);
};

}  // namespace game
