#include "game/scene/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "game/scene/SceneSounds.h"
#include "game/scene/SceneValues.h"
#include "game/scene/SceneZero.h"

#include <memory>
#include <optional>

namespace game {

void RegisterGameScenes(engine::Scene& scene, const SceneValues& values) {
    auto sounds = std::make_shared<std::optional<SceneSounds>>();
    scene.RegisterSceneBuilder(0, [values, sounds](engine::Scene& s) {
        // Every load saves what the last scene wrote without a save of its own (switches, level
        // tools), so a crash or a phone ending the app loses at most the present scene's writes.
        // A save with nothing new does nothing; a failed one is logged by the store and retried
        // at the next save.
        if (engine::Preferences* prefs = s.Service<engine::Preferences>()) {
            static_cast<void>(prefs->Save());
        }
        if (!sounds->has_value()) {
            *sounds = SceneSounds::Load(SceneSounds::DefaultFolder(), s.Logger());
        }
        SceneZero::Build(s, values, **sounds);
    });
}

}  // namespace game
