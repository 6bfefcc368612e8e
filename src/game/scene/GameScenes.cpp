#include "game/scene/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/assets/StringTable.h"
#include "engine/prefs/Preferences.h"
#include "game/scene/SceneSounds.h"
#include "game/scene/SceneValues.h"
#include "game/scene/SceneZero.h"
#include "game/run/Texts.h"

#include <memory>
#include <optional>

namespace game {
namespace {

// The text table of a scene whose host gave none.
struct OwnTexts : engine::SceneSystem {
    explicit OwnTexts(engine::Scene& /*scene*/) {}
    engine::StringTable table;
};

}  // namespace

void RegisterGameScenes(engine::Scene& scene, const SceneValues& values) {
    auto sounds = std::make_shared<std::optional<SceneSounds>>();
    scene.RegisterSceneBuilder(0, [values, sounds](engine::Scene& s) {
        // A host that gives no text table (a test's) gets English, owned by the scene so the
        // settings' language row can still switch it.
        if (s.Service<engine::StringTable>() == nullptr) {
            OwnTexts& own = s.System<OwnTexts>();
            own.table = Texts::Load("en", s.Logger());
            s.SetService<engine::StringTable>(&own.table);
        }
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
