#include "game/scene/GameScenes.h"

#include "engine/core/Scene.h"

namespace game {

void RegisterGameScenes(engine::Scene& scene) {
    scene.RegisterSceneBuilder(0, [](engine::Scene& s) { s.CreateObject("Level"); });
}

}  // namespace game
