#pragma once

#include <string>
#include <utility>

namespace engine {

/// What one save did. When ok is false the reason is in error; unless the error says the file was
/// already replaced, the previous file is left exactly as it was.
struct SaveResult {
    bool ok = true;      ///< True when the file holds the values that were in memory at the save.
    bool wrote = false;  ///< True when this call wrote the file; false when nothing had changed.
    int errorCode = 0;   ///< errno value of the failing call (e.g. ENOSPC for a full disk), or 0.
    std::string error;   ///< Reason naming the path and the failing call; empty when ok.

    /// A failed result with errorCode (a positive errno value) and its reason.
    static SaveResult Failure(int errorCode, std::string error) {
        return {false, false, errorCode, std::move(error)};
    }
};

}  // namespace engine
