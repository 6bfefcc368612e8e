/*
 * Cuts the text at one slash without normalizing, so "a//b" gives "a/" and "b".
 */
#include "engine/prefs/PathParts.h"

namespace engine {

PathParts PathParts::Split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    // The general cut would leave "/a" with an empty folder.
    if (slash == 0) {
        return {"/", path.substr(1)};
    }
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace engine
