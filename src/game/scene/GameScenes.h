#pragma once

namespace engine {
class Scene;
}

namespace game {

struct SceneValues;

/// Registers the builders of the game's scenes with scene: scene 0, the whole game, built from a
/// copy of values each time it loads, after saving the preference store (when the scene has one).
/// The sound clips are read once, at the first build.
void RegisterGameScenes(engine::Scene& scene, const SceneValues& values);

}  // namespace game
