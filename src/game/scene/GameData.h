#pragma once

#include "engine/assets/Assets.h"

#include <filesystem>
#include <string>

namespace game {

/// The game's data folder (sprites/, fonts/, sounds/, scene-values.json), found once per
/// process: $GLIMMERFIELD_DATA_DIR when set, else share/glimmerfield beside the installed
/// program, else the build tree's assets/ when run from there.
class GameData {
public:
    /// The variable that names the data folder and overrides the search.
    static constexpr const char* kOverrideVariable = "GLIMMERFIELD_DATA_DIR";

    /// Where the data is, or why it was not found.
    static const engine::Assets::Location& Location();
    /// The data folder; empty when none was found.
    static const std::filesystem::path& Folder();
    /// The path of name (relative, such as "sounds") in the data folder.
    static std::filesystem::path Path(const std::string& name);
};

}  // namespace game
