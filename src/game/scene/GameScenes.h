#pragma once

namespace engine {
class Scene;
}

namespace game {

/// Registers the builders of the game's scenes (scene 0 is the whole game).
void RegisterGameScenes(engine::Scene& scene);

}  // namespace game
