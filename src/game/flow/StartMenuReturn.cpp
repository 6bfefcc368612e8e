#include "game/flow/StartMenuReturn.h"

#include "engine/core/Scene.h"

namespace game {

void ReturnToStartMenu(engine::Scene& scene) {
    scene.LoadScene(0);
}

}  // namespace game
