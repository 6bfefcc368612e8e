#include "game/scene/GameScenes.h"

#include "engine/core/Scene.h"
#include "game/scene/SceneSounds.h"
#include "game/scene/SceneValues.h"
#include "game/scene/SceneZero.h"

#include <memory>
#include <optional>

namespace game {

void RegisterGameScenes(engine::Scene& scene, const SceneValues& values) {
    auto sounds = std::make_shared<std::optional<SceneSounds>>();
    scene.RegisterSceneBuilder(0, [values, sounds](engine::Scene& s) {
        if (!sounds->has_value()) {
            *sounds = SceneSounds::Load(SceneSounds::DefaultFolder(), s.Logger());
        }
        SceneZero::Build(s, values, **sounds);
    });
}

}  // namespace game
