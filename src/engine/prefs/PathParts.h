#pragma once

#include <string>

namespace engine {

/// A file path split into its folder and its last component, without touching the disk.
struct PathParts {
    std::string folder;    ///< "." for a bare name, "/" for a file in the root folder.
    std::string fileName;  ///< Empty when the path is empty or ends with '/'.

    /// Splits at the last '/'; the folder is kept as given (relative stays relative).
    static PathParts Split(const std::string& path);
};

}  // namespace engine
