#include "game/scene/GameData.h"

namespace game {

const engine::Assets::Location& GameData::Location() {
    // Every data folder holds the scene values; the name is the folder's under share/.
    static const engine::Assets::Location location =
        engine::Assets::Locate({"glimmerfield", kOverrideVariable, "scene-values.json"});
    return location;
}

const std::filesystem::path& GameData::Folder() {
    return Location().folder;
}

std::filesystem::path GameData::Path(const std::string& name) {
    return Folder() / name;
}

}  // namespace game
